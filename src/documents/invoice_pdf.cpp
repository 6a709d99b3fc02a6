/*
 * Lays an invoice out as measured blocks of text and paints them on A4 pages of a PDF held in
 * memory. buildInvoicePdf sets up the writer and hands the document to InvoicePainter, which lays
 * out every block before it draws. From the measured heights it then picks one of three ways:
 * normal rows on one page, smaller rows on one page, or rows running over several pages. TextBlock
 * measures and draws a single text, and ItemColumns places a row's cells. The height methods and
 * the paint methods walk the same blocks and gaps, so a change to one needs the same change in the
 * other.
 */
#include "documents/invoice_pdf.h"

#include "documents/document_error.h"
#include "documents/document_font.h"
#include "documents/invoice_content.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextLayout>

#include <algorithm>
#include <memory>
#include <numeric>
#include <vector>

namespace orvanta {

namespace {

// Points throughout: the writer runs at 72 dots per inch. Qt writes the A4
// media box in whole points (595 x 842), so the margins are measured from that.
constexpr int kResolution = 72;
constexpr double kPageWidth = 595;
constexpr double kPageHeight = 842;
constexpr double kMargin = 36;
// 595 - 2 * 36 = 523 points, which puts the right edge at 559 and the bottom edge at 806.
constexpr double kContentWidth = kPageWidth - 2 * kMargin;
constexpr double kContentRight = kMargin + kContentWidth;
constexpr double kContentBottom = kPageHeight - kMargin;

// These gaps are counted when the table's place is worked out and again when the parts are
// painted.
constexpr double kGapAfterHeader = 24;
constexpr double kGapAfterParty = 15;
constexpr double kGapAfterTable = 10;
constexpr double kGapAfterSummary = 10;
constexpr double kGapAfterTerms = 15;
// At the sides of a cell this applies to every row; above and below it is only the default, which
// compact rows replace.
constexpr double kCellPadding = 4;
constexpr double kBoxPadding = 8;
constexpr double kHeaderColumnGap = 16;
constexpr double kPartyDetailsGap = 2;
// The floor for a shrinking text and also the last size tried for compact rows.
constexpr double kSmallestFontSize = 5;

const QColor kTitleBlue(0x15, 0x65, 0xC0);
const QColor kLightBlue(0xDD, 0xEB, 0xF7);
const QColor kLightGrey(0xCC, 0xCC, 0xCC);
const QColor kMediumGrey(0x9E, 0x9E, 0x9E);
const QColor kLightGreyFill(0xF2, 0xF2, 0xF2);
const QColor kTableGrey(0x9E, 0x9E, 0x9E);
const QColor kFooterGrey(0x75, 0x75, 0x75);

enum class Align { Left, Center, Right };

// Filled by position as size, bold, colour. Parts left out keep their defaults, so Style{9} is 9
// points, regular and black.
struct Style {
    double size = 10;
    bool bold = false;
    QColor color = Qt::black;
};

// TextBlock passes sizes already multiplied by kTextScale. Hinting is off so that glyph widths
// follow the size smoothly and are not fitted to whole pixels.
QFont fontOf(double size, bool bold) {
    QFont font = documentFont(bold);
    font.setPointSizeF(size);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// Text is laid out magnified and drawn scaled back: fonts come in whole
// device pixels, and at this scale that is a twentieth of a point, fine enough
// for a figure to shrink until it fits its column.
constexpr double kTextScale = 20;

// A text laid out in a given width. Its font shrinks (down to 5 points) until
// the widest word fits, then it wraps at word boundaries, anywhere as a last
// resort, so nothing is cut off or runs into the next column.
class TextBlock {
public:
    TextBlock(const QString& text, const Style& style, double width, Align align,
              QPaintDevice* device)
        : m_color(style.color) {
        // Width and font size are magnified alike, so the two can be compared; results are divided
        // by kTextScale again before they leave the class.
        const double scaledWidth = width * kTextScale;
        double size = style.size;
        QFont font = fontOf(size * kTextScale, style.bold);
        for (double widest = widestWord(text, font, device);
             widest > scaledWidth && size > kSmallestFontSize;
             widest = widestWord(text, font, device)) {
            // Scales by how far the widest word overshoots, but by at least 0.05 so that the loop
            // ends. A 10-point word measuring 1200 in a width of 1000 goes to min(9.95, 8.33) =
            // 8.33 and is measured again.
            size = std::max(kSmallestFontSize, std::min(size - 0.05, size * scaledWidth / widest));
            font = fontOf(size * kTextScale, style.bold);
        }
        QString laidOut = text;
        // QTextLayout does not break at a newline character, only at a line separator, so joined
        // lines such as the party details need this exchange.
        laidOut.replace(QLatin1Char('\n'), QChar::LineSeparator);
        m_layout = std::make_unique<QTextLayout>(laidOut, font, device);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        option.setUseDesignMetrics(true);
        m_layout->setTextOption(option);
        m_layout->beginLayout();
        double y = 0;
        for (QTextLine line = m_layout->createLine(); line.isValid();
             line = m_layout->createLine()) {
            // The width decides where the line breaks, so it must be set before the natural width
            // and height are read.
            line.setLineWidth(scaledWidth);
            const double natural = line.naturalTextWidth();
            double x = 0;
            // Shifts each line by the room it leaves: in a width of 1000, a line of 400 starts at
            // 300 when centred and at 600 when right-aligned.
            if (align == Align::Center)
                x = (scaledWidth - natural) / 2;
            else if (align == Align::Right)
                x = scaledWidth - natural;
            line.setPosition(QPointF(x, y));
            y += line.height();
            // The widest line counts, in points. Callers use it to place neighbours beside the
            // text and not beside the whole block.
            m_naturalWidth = std::max(m_naturalWidth, natural / kTextScale);
        }
        m_layout->endLayout();
        m_height = y / kTextScale;
    }

    double height() const { return m_height; }
    double naturalWidth() const { return m_naturalWidth; }

    // `x` and `y` are the block's top left corner in points, not a baseline. Saving and restoring
    // keeps the scale and the pen from leaking into the frames drawn next.
    void draw(QPainter& painter, double x, double y) const {
        painter.save();
        painter.translate(x, y);
        painter.scale(1 / kTextScale, 1 / kTextScale);
        painter.setPen(m_color);
        m_layout->draw(&painter, QPointF(0, 0));
        painter.restore();
    }

private:
    // Measured the way the layout measures (design metrics), so a word found
    // to fit is never broken.
    static double widestWord(const QString& text, const QFont& font, QPaintDevice* device) {
        // Line breaks count as blanks too, so a text of several lines is measured word by word.
        static const QRegularExpression blanks(QStringLiteral("\\s+"));
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        option.setUseDesignMetrics(true);
        // Stays 0 for a text without words.
        double widest = 0;
        for (const QString& word : text.split(blanks, Qt::SkipEmptyParts)) {
            QTextLayout layout(word, font, device);
            layout.setTextOption(option);
            layout.beginLayout();
            QTextLine line = layout.createLine();
            // Puts the whole word on one line with no width limit, so the natural width is its
            // full length.
            line.setNumColumns(static_cast<int>(word.size()));
            widest = std::max(widest, line.naturalTextWidth());
            layout.endLayout();
        }
        return widest;
    }

    // A QTextLayout cannot be copied or moved; behind a pointer it lets a TextBlock move into and
    // within vectors.
    std::unique_ptr<QTextLayout> m_layout;
    QColor m_color;
    double m_height = 0;
    double m_naturalWidth = 0;
};

// One row of the item table, each cell laid out in its column.
struct TableRow {
    // One block for each column, in column order; drawCells indexes them by column.
    std::vector<TextBlock> cells;
    double height = 0;
};

// The item columns, their widths kept in proportion across the content width.
class ItemColumns {
public:
    // Only the ratio of the given widths matters. Two columns of 1 and 3 get 130.75 and 392.25 of
    // the 523 points and start at 36 and 166.75.
    explicit ItemColumns(const QList<ItemColumn>& columns) {
        double total = 0;
        for (const ItemColumn& column : columns)
            total += column.width;
        double x = kMargin;
        for (const ItemColumn& column : columns) {
            m_x.push_back(x);
            m_width.push_back(column.width * kContentWidth / total);
            x += m_width.back();
        }
    }

    int count() const { return static_cast<int>(m_x.size()); }

    // Texts missing from the list become empty cells, so an empty list gives a blank row. The row
    // is as tall as its tallest cell plus the padding above and below.
    TableRow row(const QStringList& texts, const Style& style, QPaintDevice* device,
                 double verticalPadding = kCellPadding) const {
        TableRow row;
        row.cells.reserve(m_x.size());
        for (int i = 0; i < count(); ++i) {
            // Only the description is left-aligned; figures and headings of the other columns are
            // centred.
            const Align align = i == kDescriptionColumn ? Align::Left : Align::Center;
            row.cells.emplace_back(texts.value(i), style, m_width[i] - 2 * kCellPadding, align,
                                   device);
            row.height = std::max(row.height, row.cells.back().height());
        }
        row.height += 2 * verticalPadding;
        return row;
    }

    // Centres each cell in the row's height: a cell 12 high in a row of 20 starts 4 below `top`.
    // The row must have been made by the same columns.
    void drawCells(QPainter& painter, const TableRow& row, double top) const {
        for (int i = 0; i < count(); ++i) {
            const TextBlock& cell = row.cells[i];
            cell.draw(painter, m_x[i] + kCellPadding, top + (row.height - cell.height()) / 2);
        }
    }

    // The grey outline and the lines between the columns, none between rows.
    void drawFrame(QPainter& painter, double top, double height) const {
        painter.setPen(QPen(kTableGrey, 0.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(kMargin, top, kContentWidth, height));
        // Starts at 1 because the outline already draws the left edge of the first column.
        for (int i = 1; i < count(); ++i)
            painter.drawLine(QPointF(m_x[i], top), QPointF(m_x[i], top + height));
    }

private:
    std::vector<double> m_x;
    std::vector<double> m_width;
};

// Must be painted before the cells that stand on it, or it would cover their text.
void fillBand(QPainter& painter, double top, double height, const QColor& color) {
    painter.fillRect(QRectF(kMargin, top, kContentWidth, height), color);
}

// Where the rows of lines go: the first page's table area, and further pages
// only when the lines do not fit it.
struct TablePage {
    // An index into m_rows; with rowCount it marks a run, so 3 and 5 mean the rows at 3 to 7.
    int firstRow = 0;
    int rowCount = 0;
};

// Serves one document and one paint() call: layOut() appends to the header and summary lists
// without clearing them. The document and the writer are held by reference and must outlive it.
class InvoicePainter {
public:
    InvoicePainter(const InvoiceDocument& document, QPdfWriter& writer)
        : m_document(document), m_writer(writer), m_device(&writer),
          m_columns(itemColumns(document)) {}

    void paint(QPainter& painter) {
        layOut();
        // The table starts below the top margin, the header and the padded party box, each
        // followed by its gap.
        const double top = headerHeight() + kGapAfterHeader + partyHeight() + 2 * kBoxPadding +
                           kGapAfterParty + kMargin;
        const double rowsHeight = linesHeight();
        // The kind's fixed height, cut down when the tail would otherwise pass the bottom margin.
        // With `top` at 250 and a tail of 200, at most 806 - 250 - 200 = 356 points remain.
        const double area =
            std::min(itemTableAreaHeight(m_document.kind), kContentBottom - top - tailHeight());
        // The compact try runs only when the normal rows overflow, and it replaces m_rows. When it
        // fails too, the rows keep the smallest size and are painted that way over several pages.
        if (m_heading.height + rowsHeight <= area || fitLinesCompactly(area)) {
            paintOnePage(painter, top, area);
            return;
        }
        paintContinued(painter, top);
    }

private:
    QPaintDevice* device() const { return m_device; }

    void layOut() {
        const InvoiceDocument& d = m_document;
        const bool purchaseReprint = d.kind == DocumentKind::PurchaseReprint;
        // A purchase reprint has a wider box with larger gaps; paintHeaderAndParty also gives it a
        // fill and rounder corners.
        m_boxWidth = purchaseReprint ? 180 : 150;
        m_boxGap = purchaseReprint ? 6 : 4;

        m_title = std::make_unique<TextBlock>(documentTitle(d), Style{18, true, kTitleBlue},
                                              kContentWidth / 2, Align::Left, device());
        // The title is laid out first because its real width helps set the right column, and the
        // company gets the rest. With a title 120 wide and a box of 150, that is 523 - 150 - 16 =
        // 357.
        m_rightWidth = std::max(m_title->naturalWidth(), m_boxWidth);
        const double leftWidth = kContentWidth - m_rightWidth - kHeaderColumnGap;
        m_companyName = std::make_unique<TextBlock>(d.company.name, Style{20, true}, leftWidth,
                                                    Align::Left, device());
        for (const QString& line : companyLines(d))
            m_companyLines.emplace_back(line, Style{10}, leftWidth, Align::Left, device());

        const double inner = m_boxWidth - 2 * kBoxPadding;
        for (const LabelledValue& row : invoiceBoxRows(d)) {
            TextBlock label(row.label, Style{10}, inner, Align::Left, device());
            // The value gets what the label leaves less 6 points, but at least a third. In an
            // inner width of 134, a label of 50 leaves 78, while one of 100 would leave 28 and the
            // value gets 44.67.
            const double valueWidth = std::max(inner - label.naturalWidth() - 6, inner / 3);
            m_boxLabels.push_back(std::move(label));
            m_boxValueWidths.push_back(valueWidth);
            m_boxValues.emplace_back(row.value, Style{10, true}, valueWidth, Align::Right,
                                     device());
        }

        m_party = std::make_unique<TextBlock>(
            partyText(d), Style{11, true}, kContentWidth - 2 * kBoxPadding, Align::Left, device());
        const QStringList partyLines = partyDetailLines(d);
        // Without detail lines the pointer stays null, and both partyHeight and the painting test
        // for that.
        if (!partyLines.isEmpty())
            m_partyDetails =
                std::make_unique<TextBlock>(partyLines.join(QLatin1Char('\n')), Style{10},
                                            kContentWidth - 2 * kBoxPadding, Align::Left, device());

        QStringList headings;
        for (const ItemColumn& column : itemColumns(d))
            headings.append(column.heading);
        m_heading = m_columns.row(headings, Style{9, true}, device());
        // The normal size, tried first; fitLinesCompactly lays the rows out again if they are too
        // tall.
        layOutLines(8, kCellPadding);
        m_totalRow = m_columns.row(totalRowCells(d), Style{10, true}, device());

        // Two thirds of 523 is 348.67 for the words, which leaves 174.33 for the figures.
        // paintTail works out the same split to place them.
        const double wordsWidth = kContentWidth * 2 / 3;
        const double figuresWidth = kContentWidth - wordsWidth;
        m_words = std::make_unique<TextBlock>(amountInWordsText(d), Style{10},
                                              wordsWidth - kHeaderColumnGap, Align::Left, device());
        const QList<SummaryRow> summary = summaryRows(d);
        for (qsizetype i = 0; i < summary.size(); ++i) {
            // The last summary row is taken as the grand total. summaryHeight and paintTail rely
            // on the same position for the extra gap above it.
            const bool grand = i == summary.size() - 1;
            m_summary.emplace_back(summary.at(i).text(), grand ? Style{14, true} : Style{10},
                                   figuresWidth, Align::Right, device());
        }

        m_termsHeading = std::make_unique<TextBlock>(termsHeading(), Style{10, true}, kContentWidth,
                                                     Align::Left, device());
        m_terms = std::make_unique<TextBlock>(termsText(d.kind), Style{9}, kContentWidth,
                                              Align::Left, device());

        const SignatureCaptions captions = signatureCaptions(d);
        // 523 / 2 - 16 = 245.5 points. paintSignature repeats this sum to centre the caption, so
        // both must stay equal.
        const double signatureWidth = kContentWidth / 2 - kHeaderColumnGap;
        m_leftSignature = std::make_unique<TextBlock>(captions.left, Style{10}, signatureWidth,
                                                      Align::Center, device());
        m_rightSignature = std::make_unique<TextBlock>(captions.right, Style{10}, signatureWidth,
                                                       Align::Center, device());
    }

    // Padding at both ends, a gap between neighbouring rows but none after the last, and for each
    // row the taller of label and value. Four rows with a gap of 4 add 16 + 12 = 28 to the row
    // heights.
    double boxHeight() const {
        double height = 2 * kBoxPadding + m_boxGap * static_cast<double>(m_boxLabels.size() - 1);
        for (size_t i = 0; i < m_boxLabels.size(); ++i)
            height += std::max(m_boxLabels[i].height(), m_boxValues[i].height());
        return height;
    }

    // The taller of the two columns: company name and lines on the left, title and box on the
    // right. The 4 and the 8 are the gaps that paintHeaderAndParty leaves.
    double headerHeight() const {
        double left = m_companyName->height() + 4;
        for (const TextBlock& line : m_companyLines)
            left += line.height();
        return std::max(left, m_title->height() + 8 + boxHeight());
    }

    // The party's name and, for a party with a GSTIN, its details below.
    double partyHeight() const {
        return m_party->height() +
               (m_partyDetails ? kPartyDetailsGap + m_partyDetails->height() : 0);
    }

    double summaryHeight() const {
        // The gap that paintTail leaves above the grand total.
        double figures = 16;
        for (const TextBlock& row : m_summary)
            figures += row.height();
        return std::max(m_words->height(), figures);
    }

    double signatureHeight() const {
        // 20 points of room to sign, 1 for the line and 5 down to the caption, as paintSignature
        // draws them.
        return 20 + 1 + 5 + std::max(m_leftSignature->height(), m_rightSignature->height());
    }

    // Everything under the item table: total row, summary, terms, signatures.
    double tailHeight() const {
        // Follows paintTail step by step. paint() and paintContinued both decide from this sum
        // whether the tail fits, so a part added only to the painting could run past the bottom
        // margin.
        return m_totalRow.height + kGapAfterTable + summaryHeight() + kGapAfterSummary +
               m_termsHeading->height() + 4 + m_terms->height() + kGapAfterTerms +
               signatureHeight();
    }

    double linesHeight() const {
        // The start value 0.0 makes the sum a double; with a plain 0 each partial sum would be cut
        // to a whole number.
        return std::accumulate(m_rows.begin(), m_rows.end(), 0.0,
                               [](double sum, const TableRow& row) { return sum + row.height; });
    }

    // Replaces all the rows, so it can be called again with another size. The number passed to
    // lineCells counts from 1.
    void layOutLines(double fontSize, double verticalPadding) {
        m_rows.clear();
        for (qsizetype i = 0; i < m_document.lines.size(); ++i)
            m_rows.push_back(m_columns.row(
                lineCells(m_document, m_document.lines.at(i), static_cast<int>(i + 1)),
                Style{fontSize}, device(), verticalPadding));
        // Measured with the same size and padding as the filled rows, so blank rows keep in step
        // with them.
        m_emptyRowHeight =
            m_columns.row(QStringList(), Style{fontSize}, device(), verticalPadding).height;
    }

    // A long bill stays on its one page with smaller, tighter rows as long as
    // they remain readable; only beyond that do the lines run on to further pages.
    bool fitLinesCompactly(double area) {
        // The heading keeps its size; only the rows change. Cutting the padding from 4 to 0.5
        // alone saves 7 points a row, before the smaller font counts.
        for (const double fontSize : {7.0, 6.5, 6.0, 5.5, kSmallestFontSize}) {
            layOutLines(fontSize, 0.5);
            if (m_heading.height + linesHeight() <= area)
                return true;
        }
        return false;
    }

    // `area` is the height from the heading's top down to the tail, so the tail starts at the same
    // place however few rows there are.
    void paintOnePage(QPainter& painter, double top, double area) {
        paintHeaderAndParty(painter);
        fillBand(painter, top, m_heading.height, kLightBlue);
        m_columns.drawCells(painter, m_heading, top);
        double rowTop = top + m_heading.height;
        for (const TableRow& row : m_rows) {
            m_columns.drawCells(painter, row, rowTop);
            rowTop += row.height;
        }
        // Empty rows take the table to 45 rows or to the bottom of its area,
        // whichever comes first.
        const int emptyRows = std::max(0, kItemTableRows - static_cast<int>(m_rows.size()));
        // With 10 rows of 18 under a heading of 20, the rows end 200 below `top`. 35 blank rows
        // would add 630, so an area of 400 stops the frame at 400.
        const double bottom = std::min(top + area, rowTop + emptyRows * m_emptyRowHeight);
        m_columns.drawFrame(painter, top, bottom - top);
        paintTail(painter, top + area);
    }

    // Lines that do not fit the first page's table area run on over further
    // pages, each repeating the heading; the tail follows the last line.
    void paintContinued(QPainter& painter, double top) {
        // Measured before any page is planned, since every page after the first starts its table
        // this far below the margin.
        const double captionHeight = continuationCaption().height() + 8;
        std::vector<TablePage> pages;
        std::vector<double> pageTops;
        double limitTop = top;
        int row = 0;
        const int rowCount = static_cast<int>(m_rows.size());
        // At least one row per page, and one page even without rows (a header
        // taller than the page).
        do {
            TablePage page{row, 0};
            // The heading is repeated on each page, so its height is taken off before any row is
            // placed.
            double used = limitTop + m_heading.height;
            // The first row of a page is accepted even if it is too tall. Otherwise `row` would
            // not advance and the outer loop would not end.
            while (row < rowCount &&
                   (page.rowCount == 0 || used + m_rows[row].height <= kContentBottom)) {
                used += m_rows[row].height;
                ++page.rowCount;
                ++row;
            }
            pages.push_back(page);
            pageTops.push_back(limitTop);
            // Only the first page starts at `top`, below the header and the party; later ones
            // start under the caption.
            limitTop = kMargin + captionHeight;
        } while (row < rowCount);
        double lastBottom = pageTops.back() + m_heading.height;
        for (int i = 0; i < pages.back().rowCount; ++i)
            lastBottom += m_rows[pages.back().firstRow + i].height;
        // The tail is kept whole: if it does not fit under the last row, all of it moves to a page
        // of its own.
        const bool tailOnOwnPage = lastBottom + tailHeight() > kContentBottom;
        // All pages are planned before the first is painted, because every one of them prints the
        // total count.
        const int pageCount = static_cast<int>(pages.size()) + (tailOnOwnPage ? 1 : 0);

        for (size_t p = 0; p < pages.size(); ++p) {
            if (p == 0) {
                paintHeaderAndParty(painter);
            } else {
                // The writer already stands on its first page when painting starts, so a new page
                // is asked for only from the second on.
                m_writer.newPage();
                continuationCaption().draw(painter, kMargin, kMargin);
            }
            const double tableTop = pageTops[p];
            fillBand(painter, tableTop, m_heading.height, kLightBlue);
            m_columns.drawCells(painter, m_heading, tableTop);
            double rowTop = tableTop + m_heading.height;
            for (int i = 0; i < pages[p].rowCount; ++i) {
                const TableRow& r = m_rows[pages[p].firstRow + i];
                m_columns.drawCells(painter, r, rowTop);
                rowTop += r.height;
            }
            // Ends right at the last row; continued tables are not filled up with blank rows.
            m_columns.drawFrame(painter, tableTop, rowTop - tableTop);
            paintPageNumber(painter, static_cast<int>(p) + 1, pageCount);
        }
        if (tailOnOwnPage) {
            m_writer.newPage();
            continuationCaption().draw(painter, kMargin, kMargin);
            paintTail(painter, kMargin + captionHeight);
            paintPageNumber(painter, pageCount, pageCount);
        } else {
            // The loop leaves the painter on the last table page, so the tail can follow there
            // directly.
            paintTail(painter, lastBottom);
        }
    }

    // Laid out afresh at each call from the same document, so the height measured for planning
    // matches each caption drawn.
    TextBlock continuationCaption() const {
        const QString number =
            m_document.invoiceNumber.isEmpty() ? QStringLiteral("N/A") : m_document.invoiceNumber;
        return TextBlock(documentTitle(m_document) + QLatin1Char(' ') + number +
                             QStringLiteral(" (continued)"),
                         Style{10, true}, kContentWidth, Align::Left, m_device);
    }

    void paintPageNumber(QPainter& painter, int page, int pageCount) const {
        const TextBlock number(QStringLiteral("Page %1 of %2").arg(page).arg(pageCount),
                               Style{8, false, kFooterGrey}, kContentWidth, Align::Right, m_device);
        // Drawn at 806 + 12 = 818, inside the bottom margin and below the space given to rows.
        number.draw(painter, kMargin, kContentBottom + 12);
    }

    // The header, and the party block below it.
    void paintHeaderAndParty(QPainter& painter) {
        double y = kMargin;
        m_companyName->draw(painter, kMargin, y);
        y += m_companyName->height() + 4;
        for (const TextBlock& line : m_companyLines) {
            line.draw(painter, kMargin, y);
            y += line.height();
        }

        // Title and box are each centred in the right column. With a title 180 wide and a box of
        // 150, the column starts at 559 - 180 = 379 and the box at 394.
        const double rightLeft = kContentRight - m_rightWidth;
        m_title->draw(painter, rightLeft + (m_rightWidth - m_title->naturalWidth()) / 2, kMargin);
        const QRectF box(rightLeft + (m_rightWidth - m_boxWidth) / 2,
                         kMargin + m_title->height() + 8, m_boxWidth, boxHeight());
        const bool purchaseReprint = m_document.kind == DocumentKind::PurchaseReprint;
        painter.setPen(QPen(purchaseReprint ? kMediumGrey : kLightGrey, 1));
        painter.setBrush(purchaseReprint ? QBrush(kLightGreyFill) : QBrush(Qt::NoBrush));
        const double radius = purchaseReprint ? 6 : 4;
        painter.drawRoundedRect(box, radius, radius);
        // Clears the purchase reprint's fill, which would otherwise also fill the party's frame.
        painter.setBrush(Qt::NoBrush);
        double rowTop = box.top() + kBoxPadding;
        for (size_t i = 0; i < m_boxLabels.size(); ++i) {
            const TextBlock& label = m_boxLabels[i];
            const TextBlock& value = m_boxValues[i];
            const double rowHeight = std::max(label.height(), value.height());
            label.draw(painter, box.left() + kBoxPadding,
                       rowTop + (rowHeight - label.height()) / 2);
            // The value's block ends at the inner edge of the box and its text is right-aligned
            // within it, so values of any length line up on the right.
            value.draw(painter, box.right() - kBoxPadding - m_boxValueWidths[i],
                       rowTop + (rowHeight - value.height()) / 2);
            rowTop += rowHeight + m_boxGap;
        }

        // Starts again from headerHeight(), since the right column may reach lower than the
        // company lines just drawn.
        y = kMargin + headerHeight() + kGapAfterHeader;
        const QRectF party(kMargin, y, kContentWidth, partyHeight() + 2 * kBoxPadding);
        painter.setPen(QPen(kLightGrey, 1));
        painter.drawRoundedRect(party, 4, 4);
        m_party->draw(painter, kMargin + kBoxPadding, y + kBoxPadding);
        if (m_partyDetails)
            m_partyDetails->draw(painter, kMargin + kBoxPadding,
                                 y + kBoxPadding + m_party->height() + kPartyDetailsGap);
    }

    // Total row, summary, terms and signatures, from `top` down.
    void paintTail(QPainter& painter, double top) {
        double y = top;
        fillBand(painter, y, m_totalRow.height, kLightBlue);
        m_columns.drawCells(painter, m_totalRow, y);
        m_columns.drawFrame(painter, y, m_totalRow.height);
        y += m_totalRow.height + kGapAfterTable;

        m_words->draw(painter, kMargin, y);
        const double figuresLeft = kMargin + kContentWidth * 2 / 3;
        double figureTop = y;
        for (size_t i = 0; i < m_summary.size(); ++i) {
            // Sets the grand total apart from the rows above it.
            if (i == m_summary.size() - 1)
                figureTop += 16;
            m_summary[i].draw(painter, figuresLeft, figureTop);
            figureTop += m_summary[i].height();
        }
        // Moves on by the taller of the words and the figures, so the terms clear both.
        y += summaryHeight() + kGapAfterSummary;

        m_termsHeading->draw(painter, kMargin, y);
        y += m_termsHeading->height() + 4;
        m_terms->draw(painter, kMargin, y);
        y += m_terms->height() + kGapAfterTerms;

        paintSignature(painter, *m_leftSignature, kMargin, y);
        // Uses the same width as paintSignature, so the block ends at the right edge. A caption
        // 180 wide starts at 559 - 180 = 379 and its line at 394.
        const double rightWidth = std::max(150.0, m_rightSignature->naturalWidth());
        paintSignature(painter, *m_rightSignature, kContentRight - rightWidth, y);
    }

    // A centred 150-point line over the caption, 20 points below `top`.
    void paintSignature(QPainter& painter, const TextBlock& caption, double left, double top) {
        const double width = std::max(150.0, caption.naturalWidth());
        const double lineLeft = left + (width - 150) / 2;
        const double lineY = top + 20 + 0.5;
        painter.setPen(QPen(Qt::black, 1));
        painter.drawLine(QPointF(lineLeft, lineY), QPointF(lineLeft + 150, lineY));
        // The caption block is laid out centred in its own (wider) width.
        const double blockWidth = kContentWidth / 2 - kHeaderColumnGap;
        // Sets the wide block's middle on the line's middle. With `left` at 36 and a width of 150
        // the middle is 111 and the block starts at 111 - 122.75 = -11.75; the centred text still
        // lands under the line.
        caption.draw(painter, left + width / 2 - blockWidth / 2, top + 20 + 1 + 5);
    }

    const InvoiceDocument& m_document;
    QPdfWriter& m_writer;
    QPaintDevice* m_device;
    ItemColumns m_columns;

    double m_boxWidth = 150;
    double m_boxGap = 4;
    double m_rightWidth = 150;
    std::unique_ptr<TextBlock> m_title;
    std::unique_ptr<TextBlock> m_companyName;
    std::vector<TextBlock> m_companyLines;
    std::vector<TextBlock> m_boxLabels;
    std::vector<TextBlock> m_boxValues;
    std::vector<double> m_boxValueWidths; // each value is right-aligned in its own width
    std::unique_ptr<TextBlock> m_party;
    std::unique_ptr<TextBlock> m_partyDetails; // null without a GSTIN
    TableRow m_heading;
    // Laid out again for each compact size tried, always together with m_emptyRowHeight.
    std::vector<TableRow> m_rows;
    double m_emptyRowHeight = 0;
    TableRow m_totalRow;
    std::unique_ptr<TextBlock> m_words;
    std::vector<TextBlock> m_summary;
    std::unique_ptr<TextBlock> m_termsHeading;
    std::unique_ptr<TextBlock> m_terms;
    std::unique_ptr<TextBlock> m_leftSignature;
    std::unique_ptr<TextBlock> m_rightSignature;
};

} // namespace

// Gives back a finished, non-empty file or throws; errors from the document's texts pass through
// to the caller.
QByteArray buildInvoicePdf(const InvoiceDocument& document) {
    // Spelled first: a total without words stops the document before any drawing.
    amountInWordsText(document);

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block ends the writer's life before the buffer it writes to is closed and the
        // bytes are checked.
        QPdfWriter writer(&buffer);
        // Makes one device unit one point. The text blocks are measured against this writer, so it
        // must be set before any layout.
        writer.setResolution(kResolution);
        // The page itself has no margins, which puts the painter's origin at the corner of the
        // sheet; kMargin supplies the border.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0), QPageLayout::Point));
        writer.setTitle(document.invoiceNumber.isEmpty()
                            ? documentTitle(document)
                            : documentTitle(document) + QLatin1Char(' ') + document.invoiceNumber);
        writer.setCreator(QStringLiteral("Orvanta"));
        // Declared after the writer, so it is destroyed first even when painting throws.
        QPainter painter;
        if (!painter.begin(&writer))
            throw DocumentError(QStringLiteral("Unable to start the PDF document"));
        painter.setRenderHint(QPainter::Antialiasing);
        InvoicePainter(document, writer).paint(painter);
        painter.end();
    }
    buffer.close();
    // Catches a writer that ended without putting anything into the buffer.
    if (bytes.isEmpty())
        throw DocumentError(QStringLiteral("Unable to write the PDF document"));
    return bytes;
}

} // namespace orvanta

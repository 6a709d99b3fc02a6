/*
 * Draws a report on a paged device in two passes. The ReportPainter constructor measures the texts
 * and decides which rows go on which page; paint then draws those pages in order. Both passes use
 * the same fonts, widths and gaps, so a change to a distance in layOut or titleBlockHeight needs
 * the same change in paintPage. paintReport sets the page format first, because the measuring
 * depends on the device.
 */
#include "documents/report_document.h"

#include "documents/document_error.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <memory>
#include <vector>

namespace orvanta {

namespace {

// Everything is measured in points; the painter maps them onto the device.
constexpr double kMargin = 56.69;
// Kept free on all four sides of a cell, so widths and heights both count it twice.
constexpr double kCellPadding = 4;
constexpr double kGap = 10;

const QColor kBlueGrey(0x60, 0x7D, 0x8B);
const QColor kGrey(0x75, 0x75, 0x75);
const QColor kDarkGrey(0x61, 0x61, 0x61);
const QColor kLine(0xE0, 0xE0, 0xE0);
const QColor kBox(0xF5, 0xF5, 0xF5);

// The styles below are written as brace lists in this member order, so a new member belongs at the
// end.
struct Style {
    double size = 10;
    bool bold = false;
    QColor color = Qt::black;
    Qt::Alignment alignment = Qt::AlignLeft;
};
const Style kRowStyle{9, false, Qt::black};

// A text wrapped into a width, at word boundaries and anywhere as a last resort.
class Text {
public:
    Text(const QString& text, const Style& style, double width, QPaintDevice* device)
        : m_color(style.color) {
        // For 10 points at 1200 dpi the font is set to 10 * 72 / 1200 = 0.6 points, which the
        // device turns into 10 units. The painter's scale of 1200 / 72 then makes these about 167
        // dots, which is 10 points on paper.
        QFont font(QStringLiteral("Liberation Sans"));
        font.setStyleHint(QFont::Helvetica);
        // Point sizes are converted with the device's resolution, which the
        // painter's scale already applies once.
        font.setPointSizeF(style.size * 72.0 / device->logicalDpiY());
        font.setBold(style.bold);
        QString laidOut = text;
        // QTextLayout does not break a line at a newline character, but it does at a line
        // separator.
        laidOut.replace(QLatin1Char('\n'), QChar::LineSeparator);
        m_layout = std::make_unique<QTextLayout>(laidOut, font, device);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        option.setAlignment(style.alignment);
        // Design metrics keep the text widths free of rounding to whole units, which would show
        // once the painter scales them up.
        option.setUseDesignMetrics(true);
        m_layout->setTextOption(option);
        m_layout->beginLayout();
        for (QTextLine line = m_layout->createLine(); line.isValid();
             line = m_layout->createLine()) {
            // The width comes first: setting it fills the line with text, and only then are its
            // height and natural width known.
            line.setLineWidth(width);
            line.setPosition(QPointF(0, m_height));
            m_height += line.height();
            // Keeps the widest line as it really is, not the width allowed. paintPage needs this
            // to push the total and the page number against the right margin.
            m_width = std::max(m_width, line.naturalTextWidth());
        }
        m_layout->endLayout();
    }
    double height() const { return m_height; }
    double width() const { return m_width; }
    void draw(QPainter& painter, double x, double y) const {
        // This leaves the painter's pen changed, so code that draws lines sets its own pen first.
        painter.setPen(m_color);
        m_layout->draw(&painter, QPointF(x, y));
    }

private:
    QColor m_color;
    std::unique_ptr<QTextLayout> m_layout;
    double m_height = 0;
    double m_width = 0;
};

using TextRow = std::vector<std::unique_ptr<Text>>;

// Keeps references to the device and the printout, so both have to outlive it. The page plan is
// complete when the constructor returns, and paint only reads it.
class ReportPainter {
public:
    ReportPainter(QPagedPaintDevice& device, const ReportPrintout& printout)
        : m_device(device), m_printout(printout) {
        const QSizeF page = QPageSize(QPageSize::A4).size(QPageSize::Point);
        m_pageWidth = page.width();
        m_pageHeight = page.height();
        // A4 is 595 points wide, which leaves 595 - 2 * 56.69 = 481.62 points for the content.
        m_contentWidth = m_pageWidth - 2 * kMargin;
        layOut();
    }

    void paint() {
        QPainter painter;
        if (!painter.begin(&m_device))
            throw DocumentError(QStringLiteral("The printer could not be opened"));
        // From here on one unit is one point: at 1200 dpi the scale is 16.67, and the 595 points
        // of the page width become about 9917 dots.
        const double scale = m_device.logicalDpiX() / 72.0;
        painter.scale(scale, scale);
        for (size_t page = 0; page < m_pages.size(); ++page) {
            // The painter starts on an open first page, so newPage is called only from the second
            // page on; calling it earlier would leave a blank sheet in front.
            if (page > 0 && !m_device.newPage())
                throw DocumentError(QStringLiteral("The printer refused a new page"));
            paintPage(painter, page);
        }
        if (!painter.end())
            throw DocumentError(QStringLiteral("The printout could not be finished"));
    }

private:
    // The rows run from firstRow up to but not including endRow, so equal values mean a page
    // without rows.
    struct Page {
        bool title = false;
        size_t firstRow = 0;
        size_t endRow = 0;
        bool total = false;
    };

    // m_texts owns the text and the caller gets a plain pointer. The pointer stays good while the
    // vector grows, since each Text has its own place on the heap.
    Text* text(const QString& content, const Style& style, double width) {
        m_texts.push_back(std::make_unique<Text>(content, style, width, &m_device));
        return m_texts.back().get();
    }

    // Past eight columns the table's texts shrink with the room in a cell (to
    // 5 points at least), so the headings of a wide report (GST Summary with
    // its returns) stay words.
    TextRow cells(const QStringList& values, Style style) const {
        constexpr qsizetype kFullSizeColumns = 8;
        constexpr double kSmallestSize = 5;
        // With 12 columns a cell has 481.62 / 12 - 8 = 32.1 points for text, against 52.2 with
        // eight columns. A 9 point row then shrinks to 9 * 32.1 / 52.2 = 5.5 points. With 16
        // columns the result would be 3.8, so the limit of 5 applies.
        const double width = columnWidth() - 2 * kCellPadding;
        const double fullWidth = m_contentWidth / kFullSizeColumns - 2 * kCellPadding;
        if (m_printout.columns.size() > kFullSizeColumns)
            style.size = std::max(kSmallestSize, style.size * width / fullWidth);
        TextRow row;
        for (qsizetype column = 0; column < values.size(); ++column) {
            Style aligned = style;
            // A column without an entry counts as false and stays aligned to the left.
            if (m_printout.figureColumns.value(column))
                aligned.alignment = Qt::AlignRight;
            row.push_back(std::make_unique<Text>(values[column], aligned, width, &m_device));
        }
        return row;
    }

    // All columns are equally wide. Counting at least one avoids a division by zero for a report
    // without columns.
    double columnWidth() const {
        return m_contentWidth / std::max<qsizetype>(1, m_printout.columns.size());
    }

    // The cell with the most wrapped lines sets the height of the whole row.
    static double rowHeight(const TextRow& row) {
        double height = 0;
        for (const auto& cell : row)
            height = std::max(height, cell->height());
        return height + 2 * kCellPadding;
    }

    void layOut() {
        // Header: company lines above a rule.
        if (const auto& company = m_printout.company) {
            // Null becomes an empty text, so the checks below need to test only for empty.
            const auto field = [&](const char* column) {
                const QVariant value = company->value(QString::fromLatin1(column));
                return value.isNull() ? QString() : value.toString();
            };
            QString name = field("companyName");
            if (name.isEmpty())
                name = QStringLiteral("COMPANY NAME");
            m_header.push_back(text(name.toUpper(), {20, true, kBlueGrey}, m_contentWidth));
            if (!field("companyAddress").isEmpty())
                m_header.push_back(
                    text(field("companyAddress"), {12, false, kGrey}, m_contentWidth));
            QStringList contact;
            if (!field("contactNumber").isEmpty())
                contact.append(QStringLiteral("Phone: ") + field("contactNumber"));
            if (!field("companyEmail").isEmpty())
                contact.append(QStringLiteral("Email: ") + field("companyEmail"));
            if (!contact.isEmpty())
                m_header.push_back(
                    text(contact.join(QStringLiteral("    ")), {10, false, kGrey}, m_contentWidth));
            if (!field("companyGST").isEmpty())
                m_header.push_back(text(QStringLiteral("GST: ") + field("companyGST"),
                                        {10, false, kGrey}, m_contentWidth));
        }
        double headerHeight = 0;
        // The 2 points after each line are the same step paintPage takes between header lines.
        for (const Text* line : m_header)
            headerHeight += line->height() + 2;
        // Without a company the header height is 0 and the body starts at 56.69 + 10 = 66.69
        // points.
        m_bodyTop = kMargin + headerHeight + kGap;
        // Measured for its height only and never drawn. The real page number can be written only
        // after the page count is known.
        m_footerText = text(QStringLiteral("Page 999 of 999"), {10, false, kGrey}, m_contentWidth);
        m_bodyBottom = m_pageHeight - kMargin - m_footerText->height() - kGap;

        m_title = text(m_printout.reportName, {16, true, kBlueGrey}, m_contentWidth);
        // Narrower than the other texts because it stands inside a filled box with padding on both
        // sides.
        if (!m_printout.filterInfo.isEmpty())
            m_filter = text(m_printout.filterInfo, {10, false, kDarkGrey},
                            m_contentWidth - 2 * kCellPadding);
        QStringList headings;
        for (const QString& column : m_printout.columns)
            headings.append(column.toUpper());
        m_tableHeader = cells(headings, {10, true, Qt::white});
        // Only the heights are kept: a row is laid out again when its page is drawn.
        for (const QStringList& values : m_printout.rows)
            m_rowHeights.push_back(rowHeight(cells(values, kRowStyle)));
        m_total = text(QStringLiteral("Total Records: %1").arg(m_printout.rows.size()),
                       {10, true, kBlueGrey}, m_contentWidth);

        // Pages: the title block on the first, rows while they fit, the total last.
        Page page{true, 0, 0, false};
        // y follows the position paintPage will reach, starting below the title block and the
        // table header of the first page.
        double y = m_bodyTop + titleBlockHeight() + rowHeight(m_tableHeader);
        for (size_t row = 0; row < m_rowHeights.size(); ++row) {
            const double height = m_rowHeights[row];
            // With y at 690, a row of 20 points and the body ending at 700, 710 is too far and the
            // row opens a new page. The second condition keeps a row taller than a whole page from
            // being moved on for ever: a page that has no row yet takes it in any case.
            if (y + height > m_bodyBottom && page.endRow > page.firstRow) {
                m_pages.push_back(page);
                page = {false, row, row, false};
                y = m_bodyTop + rowHeight(m_tableHeader);
            }
            y += height;
            page.endRow = row + 1;
        }
        // If the total no longer fits, it gets a page of its own. Its row range is empty and it
        // has no title, so paintPage leaves out the table header there.
        if (y + kGap + m_total->height() > m_bodyBottom) {
            m_pages.push_back(page);
            page = {false, m_rowHeights.size(), m_rowHeights.size(), false};
        }
        page.total = true;
        // The last page is added even when there are no rows, so the printout has at least one
        // page.
        m_pages.push_back(page);
    }

    // Adds up the same steps that paintPage takes for the title and the filter box; if the two
    // differ, rows run into the footer or leave a gap.
    double titleBlockHeight() const {
        double height = m_title->height() + kGap;
        if (m_filter)
            height += m_filter->height() + 2 * kCellPadding + kGap;
        return height;
    }

    void rule(QPainter& painter, double y) const {
        painter.setPen(QPen(kLine, 0.5));
        painter.drawLine(QPointF(kMargin, y), QPointF(kMargin + m_contentWidth, y));
    }

    // Returns the y below the row, which is where the next one starts. A null `fill` leaves the
    // background as it is.
    double paintRow(QPainter& painter, const TextRow& row, double y, const QColor* fill) const {
        const double height = rowHeight(row);
        const double width = columnWidth();
        // The background goes first, or it would cover the texts.
        if (fill)
            painter.fillRect(QRectF(kMargin, y, m_contentWidth, height), *fill);
        for (size_t column = 0; column < row.size(); ++column)
            row[column]->draw(painter, kMargin + column * width + kCellPadding, y + kCellPadding);
        painter.setPen(QPen(kLine, 0.5));
        painter.drawRect(QRectF(kMargin, y, m_contentWidth, height));
        // Starts at 1 because the rectangle has already drawn the left edge of the first column.
        for (size_t column = 1; column < row.size(); ++column)
            painter.drawLine(QPointF(kMargin + column * width, y),
                             QPointF(kMargin + column * width, y + height));
        return y + height;
    }

    void paintPage(QPainter& painter, size_t index) {
        const Page& page = m_pages[index];
        double y = kMargin;
        for (const Text* line : m_header) {
            line->draw(painter, kMargin, y);
            y += line->height() + 2;
        }
        // The line lies in the middle of the gap that layOut leaves between the header and the
        // body.
        rule(painter, m_bodyTop - kGap / 2);

        y = m_bodyTop;
        if (page.title) {
            m_title->draw(painter, kMargin, y);
            y += m_title->height() + kGap;
            if (m_filter) {
                const double height = m_filter->height() + 2 * kCellPadding;
                painter.fillRect(QRectF(kMargin, y, m_contentWidth, height), kBox);
                m_filter->draw(painter, kMargin + kCellPadding, y + kCellPadding);
                y += height + kGap;
            }
        }
        // The first page shows the column headings even when the report has no rows.
        if (page.endRow > page.firstRow || page.title) {
            y = paintRow(painter, m_tableHeader, y, &kBlueGrey);
            // Each row is laid out with the style used for measuring, so it takes exactly the
            // height planned for it. Its texts are freed once it is drawn, which keeps a long
            // report from holding them all in memory.
            for (size_t row = page.firstRow; row < page.endRow; ++row)
                y = paintRow(painter, cells(m_printout.rows[int(row)], kRowStyle), y, nullptr);
        }
        if (page.total) {
            y += kGap;
            m_total->draw(painter, kMargin + m_contentWidth - m_total->width(), y);
        }

        const double footerTop = m_pageHeight - kMargin - m_footerText->height();
        rule(painter, footerTop - kGap / 2);
        Text printed(QStringLiteral("Printed on: ") +
                         m_printout.printedOn.toString(QStringLiteral("yyyy-MM-dd HH:mm")),
                     {10, false, kGrey}, m_contentWidth, &m_device);
        printed.draw(painter, kMargin, footerTop);
        Text number(QStringLiteral("Page %1 of %2").arg(index + 1).arg(m_pages.size()),
                    {10, false, kGrey}, m_contentWidth, &m_device);
        number.draw(painter, kMargin + m_contentWidth - number.width(), footerTop);
    }

    QPagedPaintDevice& m_device;
    const ReportPrintout& m_printout;
    double m_pageWidth = 0;
    double m_pageHeight = 0;
    double m_contentWidth = 0;
    double m_bodyTop = 0;
    double m_bodyBottom = 0;
    // Owns the texts that m_header and the four pointers below refer to; m_filter stays null when
    // there is no filter text.
    std::vector<std::unique_ptr<Text>> m_texts;
    std::vector<Text*> m_header;
    Text* m_title = nullptr;
    Text* m_filter = nullptr;
    Text* m_total = nullptr;
    Text* m_footerText = nullptr;
    TextRow m_tableHeader;
    std::vector<double> m_rowHeights;
    std::vector<Page> m_pages;
};

} // namespace

void paintReport(QPagedPaintDevice& device, const ReportPrintout& printout) {
    // The device margins are zero because kMargin is already part of each coordinate. This has to
    // come before ReportPainter starts the painter, as a page that is already open keeps its
    // layout.
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0), QPageLayout::Point));
    ReportPainter(device, printout).paint();
}

} // namespace orvanta

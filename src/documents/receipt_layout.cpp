/*
 * Stacks the parts of a bill from top to bottom for a roll of a given dot width and renders the
 * stack as one-bit images. The constructor does all the measuring: the adders it calls in print
 * order each build an item of final height and hand it to add, which places it at the running
 * height m_height. After that the stack no longer changes, and band, image and texts just read it.
 * The first two share one path: draw paints what crosses a vertical window onto a 32-bit canvas,
 * then toOneBit thresholds it. The totals rows are worked out separately, from the document alone.
 */
#include "documents/receipt_layout.h"

#include "billing/money.h"
#include "billing/payment_method.h"
#include "documents/amount_in_words.h"
#include "documents/document_font.h"
#include "documents/invoice_content.h"
#include "documents/invoice_figures.h"

#include <QLocale>
#include <QMap>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace orvanta {

namespace {

const QString kRupee = QStringLiteral("₹");

// The names a bill carries when no customer was chosen: the receipt leaves them out.
bool isWalkIn(const QString& party) {
    return party.isEmpty() || party == QLatin1String("Walk-in Customer") ||
           party == QLatin1String("Customer Name");
}

// Shortest digits that read back as the same number: 3 prints "3" and 2.5 prints "2.5". The
// comparison with zero also catches negative zero, which would otherwise print with a minus sign.
QString quantityText(double quantity) {
    return QString::number(quantity == 0 ? 0.0 : quantity, 'f', QLocale::FloatingPointShortest);
}

// Sized in pixels because one canvas pixel becomes one printed dot, so text height does not depend
// on a screen's resolution.
QFont receiptFont(int pixelSize, bool bold) {
    QFont font = documentFont(bold);
    font.setPixelSize(pixelSize);
    return font;
}

// Text laid out in a width, wrapped at word boundaries and anywhere as a last
// resort, so a long name in any script stays inside the paper.
std::unique_ptr<QTextLayout> layoutText(const QString& text, const QFont& font, int width,
                                        Qt::Alignment align, int* height, double* natural) {
    QString laidOut = text;
    // A QTextLayout holds one paragraph and breaks at line separators, not at newlines, so a
    // multi-line address needs this swap.
    laidOut.replace(QLatin1Char('\n'), QChar::LineSeparator);
    auto layout = std::make_unique<QTextLayout>(laidOut, font);
    QTextOption option(align);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout->setTextOption(option);
    // Keeps the shaped glyphs after layout, as an item that crosses a band edge is drawn once for
    // each band it touches.
    layout->setCacheEnabled(true);
    layout->beginLayout();
    double y = 0;
    double widest = 0;
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        // The width has to be set before the height and natural width are read, since it decides
        // which text falls on this line.
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
        widest = std::max(widest, line.naturalTextWidth());
    }
    // Height is rounded up to whole dots so the next item cannot overlap the last line. The widest
    // natural width ignores alignment and spare room, which lets addPair measure a figure.
    layout->endLayout();
    *height = static_cast<int>(std::ceil(y));
    if (natural)
        *natural = widest;
    return layout;
}

} // namespace

int receiptDotsFor(int millimetres) {
    return millimetres == 58 ? kReceiptDots58 : kReceiptDots80;
}

QList<ReceiptFigure> receiptTaxRows(const InvoiceDocument& document) {
    // Per whole GST rate, the sum of the lines' rounded halves, as the item
    // table of the A4 invoice adds them.
    QMap<double, double> halves;
    // Keyed by the full rate, so lines at 18 share one entry and its label later shows half of
    // that, 9. The map iterates in key order, so the rows come out from the lowest rate to the
    // highest.
    for (const LineFigures& line : document.lines)
        halves[line.taxPercentage] += line.halfTaxAmount;
    QList<ReceiptFigure> rows;
    for (auto it = halves.cbegin(); it != halves.cend(); ++it) {
        // Tested after summing, so a rate whose halves cancel out or round to nothing is dropped
        // along with untaxed lines.
        if (roundMoney(it.value()) == 0)
            continue;
        const QString rate = percentText(it.key() / 2);
        rows.append({QStringLiteral("CGST ") + rate, formatMoney(it.value())});
        rows.append({QStringLiteral("SGST ") + rate, formatMoney(it.value())});
    }
    return rows;
}

QList<ReceiptFigure> receiptTotalRows(const InvoiceDocument& document) {
    const SummaryFigures& s = document.summary;
    QList<ReceiptFigure> rows{{QStringLiteral("Sub Total"), formatMoney(s.netAmount)}};
    // Line and flat discounts are joined before rounding, and the rounded sum decides whether the
    // row appears. It is shown negated: 10 off the lines and 5 off the bill give one row of minus
    // 15.
    const double discount = roundMoney(s.discount + s.flatDiscount);
    if (discount != 0)
        rows.append({QStringLiteral("Discount"), formatMoney(-discount)});
    rows.append(
        {QStringLiteral("Taxable Value"), formatMoney(tableTotals(document.lines).taxableValue)});
    rows.append(receiptTaxRows(document));
    if (s.roundOff != 0)
        rows.append({QStringLiteral("Round Off"), formatMoney(s.roundOff)});
    rows.append({QStringLiteral("Grand Total"), kRupee + formatMoney(s.grandTotal), true});
    return rows;
}

// ---- the items of the receipt, each drawn at its own top ----

namespace receipt_items {

// Base of everything on the paper. Builders set the height and add sets the top. The virtual
// destructor is needed because items are owned and deleted through this type. Items without words
// keep the empty text, which texts skips.
struct Item {
    int top = 0;
    int height = 0;
    virtual ~Item() = default;
    virtual void draw(QPainter& painter) const = 0;
    virtual QString text() const { return {}; }
};

} // namespace receipt_items

namespace {

using receipt_items::Item;

// The content keeps the caller's newlines for text, while the layout holds the copy with line
// separators.
struct TextItem : Item {
    QString content;
    std::unique_ptr<QTextLayout> layout;
    int x = 0;
    void draw(QPainter& painter) const override { layout->draw(&painter, QPointF(x, top)); }
    QString text() const override { return content; }
};

// A text on the left, wrapped in what the figure on the right leaves free.
struct PairItem : Item {
    QString leftText;
    QString rightText;
    std::unique_ptr<QTextLayout> left;
    std::unique_ptr<QTextLayout> right;
    int x = 0;
    int rightX = 0;
    void draw(QPainter& painter) const override {
        left->draw(&painter, QPointF(x, top));
        right->draw(&painter, QPointF(rightX, top));
    }
    QString text() const override { return leftText + QLatin1Char('\t') + rightText; }
};

struct RuleItem : Item {
    int x = 0;
    int width = 0;
    void draw(QPainter& painter) const override {
        // Dashes, as receipts separate their parts.
        const int y = top + height / 2;
        // Dashes of 8 dots with gaps of 4. The last is cut to what remains, so the rule never runs
        // into the right margin.
        for (int dash = x; dash < x + width; dash += 12)
            painter.fillRect(dash, y - 1, std::min(8, x + width - dash), 2, Qt::black);
    }
};

struct GapItem : Item {
    void draw(QPainter&) const override {}
};

struct ImageItem : Item {
    QImage image;
    int x = 0;
    void draw(QPainter& painter) const override { painter.drawImage(x, top, image); }
};

} // namespace

// Paper of 576 dots or more gets a margin of 12 and body text of 24, narrower paper 6 and 22. The
// other text sizes are offsets from the body size, so they follow the paper. The order of the
// calls below is the print order.
ReceiptLayout::ReceiptLayout(const InvoiceDocument& document, const ReceiptExtras& extras,
                             int widthDots)
    : m_width(widthDots), m_margin(widthDots >= kReceiptDots80 ? 12 : 6),
      m_bodySize(widthDots >= kReceiptDots80 ? 24 : 22) {
    const CompanyDetails& company = document.company;
    addText(company.name, m_bodySize + 8, true, Qt::AlignHCenter);
    addText(company.address, m_bodySize, false, Qt::AlignHCenter);
    if (company.hasGstin)
        addText(QStringLiteral("GSTIN: ") + company.gst, m_bodySize, false, Qt::AlignHCenter);
    addText(QStringLiteral("Phone: ") + company.contactNumber, m_bodySize, false, Qt::AlignHCenter);
    addRule();
    addText(documentTitle(document), m_bodySize + 4, true, Qt::AlignHCenter);
    if (isReprint(document.kind))
        addText(QStringLiteral("Reprint"), m_bodySize, false, Qt::AlignHCenter);
    addPair(document.kind == DocumentKind::CreditNote ? QStringLiteral("Note No:")
                                                      : QStringLiteral("Bill No:"),
            document.invoiceNumber.isEmpty() ? QStringLiteral("N/A") : document.invoiceNumber);
    // Trimming drops the joining space when either the date or the time is empty.
    addPair(QStringLiteral("Date:"),
            QString(document.dateText + QLatin1Char(' ') + document.timeText).trimmed());
    if (!extras.salesman.isEmpty())
        addPair(QStringLiteral("Salesman:"), extras.salesman);
    if (!isWalkIn(document.partyName)) {
        addText(QStringLiteral("Customer: ") + document.partyName, m_bodySize, false,
                Qt::AlignLeft);
        if (!document.partyGstin.isEmpty())
            addText(QStringLiteral("GSTIN: ") + document.partyGstin, m_bodySize, false,
                    Qt::AlignLeft);
    }
    addRule();

    for (const LineFigures& line : document.lines) {
        addText(line.description, m_bodySize, true, Qt::AlignLeft);
        QString detail = QStringLiteral("  ") + quantityText(line.quantity) +
                         QStringLiteral(" × ") + formatMoney(line.rate);
        if (line.discount != 0)
            detail += QStringLiteral("  less ") + percentText(line.discountPercentage);
        addPair(detail, formatMoney(line.total));
    }
    addRule();

    // A size of 0 makes addPair use the body size, so only the strong row is enlarged.
    for (const ReceiptFigure& row : receiptTotalRows(document))
        addPair(row.label, row.amount, row.strong ? m_bodySize + 4 : 0, row.strong);
    try {
        // The words are formed before addText is entered, so when they cannot be formed no item is
        // added and the layout goes on with the next part.
        addText(convertAmountToWords(document.summary.grandTotal) + QStringLiteral(" only"),
                m_bodySize - 2, false, Qt::AlignLeft);
    } catch (const std::exception&) {
        // A total with no words (below zero) prints its figure only.
    }

    // A named payment method takes precedence: the QR code is considered only when the method is
    // empty, so a paid bill never asks for payment again.
    if (!extras.paymentMethod.isEmpty()) {
        addRule();
        const double total = roundMoney(document.summary.grandTotal);
        // The bare word "Paid" names no method, so it is printed alone instead of as "Paid by
        // Paid".
        const bool known = extras.paymentMethod != QLatin1String("Paid");
        addPair(known ? QStringLiteral("Paid by ") + extras.paymentMethod : QStringLiteral("Paid"),
                kRupee + formatMoney(total));
        // The optional is tested first because the lines below dereference it. With a total of 473
        // and 500 tendered the change is 27; cash below the total shows zero change, not a
        // negative figure.
        if (extras.tendered && paymentMethodNamed(extras.paymentMethod) == PaymentMethod::Cash) {
            addPair(QStringLiteral("Tendered"), kRupee + formatMoney(*extras.tendered));
            addPair(QStringLiteral("Change"),
                    kRupee + formatMoney(std::max(0.0, roundMoney(*extras.tendered - total))));
        }
    } else if (!extras.paymentQr.isNull()) {
        addRule();
        addText(QStringLiteral("Scan to pay with UPI"), m_bodySize, true, Qt::AlignHCenter);
        addImage(extras.paymentQr);
    }
    if (!extras.footer.trimmed().isEmpty()) {
        addRule();
        addText(extras.footer.trimmed(), m_bodySize, false, Qt::AlignHCenter);
    }
    addGap(m_bodySize);
}

// Defined here because the header only forward-declares Item, and deleting the owned items needs
// the complete type.
ReceiptLayout::~ReceiptLayout() = default;

// Takes ownership and fixes the position, so the height must be final on entry. Items of 40 and 30
// dots get tops 0 and 40 and leave m_height at 70. Tops and bottoms therefore never decrease along
// the vector, which the binary search in draw relies on.
void ReceiptLayout::add(std::unique_ptr<Item> item) {
    item->top = m_height;
    m_height += item->height;
    m_items.push_back(std::move(item));
}

void ReceiptLayout::addText(const QString& text, int size, bool bold, Qt::Alignment align) {
    // Blank text adds nothing, so an empty company name or address leaves no gap.
    if (text.trimmed().isEmpty())
        return;
    auto item = std::make_unique<TextItem>();
    item->content = text;
    item->x = m_margin;
    item->layout = layoutText(text, receiptFont(size, bold), m_width - 2 * m_margin, align,
                              &item->height, nullptr);
    add(std::move(item));
}

void ReceiptLayout::addPair(const QString& left, const QString& right, int size, bool bold) {
    const QFont font = receiptFont(size > 0 ? size : m_bodySize, bold);
    const int content = m_width - 2 * m_margin;
    auto item = std::make_unique<PairItem>();
    item->leftText = left;
    item->rightText = right;
    int rightHeight = 0;
    double rightWidth = 0;
    // Laid out first across the full content width just to learn its natural width. If it fits in
    // half the content this layout is kept: its left-aligned text starts at rightX and so ends at
    // the right margin.
    item->right = layoutText(right, font, content, Qt::AlignLeft, &rightHeight, &rightWidth);
    // A figure wider than half the paper wraps under the label instead of squeezing it.
    const int gap = m_bodySize / 2;
    // On 576 dots the content is 552, so a figure 100 wide takes 100, the label gets 552 - 100 -
    // 12 = 440, and rightX is 12 + 552 - 100 = 464. A figure 300 wide is held to 276 and laid out
    // again.
    const int rightSpace = std::min(static_cast<int>(std::ceil(rightWidth)), content / 2);
    if (rightSpace < std::ceil(rightWidth))
        item->right = layoutText(right, font, rightSpace, Qt::AlignRight, &rightHeight, nullptr);
    int leftHeight = 0;
    item->left =
        layoutText(left, font, content - rightSpace - gap, Qt::AlignLeft, &leftHeight, nullptr);
    item->x = m_margin;
    item->rightX = m_margin + content - rightSpace;
    // Either side may wrap to more lines, so the taller one sets where the next item begins.
    item->height = std::max(leftHeight, rightHeight);
    add(std::move(item));
}

void ReceiptLayout::addRule() {
    auto item = std::make_unique<RuleItem>();
    item->x = m_margin;
    item->width = m_width - 2 * m_margin;
    item->height = m_bodySize;
    add(std::move(item));
}

void ReceiptLayout::addGap(int dots) {
    auto item = std::make_unique<GapItem>();
    item->height = dots;
    add(std::move(item));
}

void ReceiptLayout::addImage(const QImage& image) {
    auto item = std::make_unique<ImageItem>();
    const int room = m_width - 2 * m_margin;
    // Whole dots per module keep a QR code readable: shrink by whole factors only.
    item->image = image.width() > room
                      ? image.scaledToWidth(image.width() / ((image.width() + room - 1) / room),
                                            Qt::FastTransformation)
                      : image;
    item->x = (m_width - item->image.width()) / 2;
    item->height = item->image.height();
    add(std::move(item));
}

void ReceiptLayout::draw(QImage& target, int top) const {
    // A new QImage has undefined pixels, so the white fill must come before any drawing.
    target.fill(Qt::white);
    QPainter painter(&target);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(Qt::black);
    // Items keep their receipt coordinates; the shift brings row top to canvas row 0, and whatever
    // lies outside the canvas is clipped.
    painter.translate(0, -top);
    const int bottom = top + target.height();
    // The items are in order of their tops: find the first that reaches the band.
    auto first = std::lower_bound(
        m_items.begin(), m_items.end(), top,
        [](const std::unique_ptr<Item>& item, int y) { return item->top + item->height <= y; });
    for (auto it = first; it != m_items.end() && (*it)->top < bottom; ++it)
        (*it)->draw(painter);
}

namespace {

// One bit a dot, black at half grey or darker: a fixed threshold keeps the
// edges of small text whole, where error diffusion would fray them.
QImage toOneBit(const QImage& grey) {
    // The input must be a 32-bit image, since its rows are read as QRgb. Index 0 is white and 1
    // black, so clearing a row makes it white and a set bit is a printed dot.
    QImage mono(grey.size(), QImage::Format_Mono);
    mono.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    const int width = grey.width();
    for (int y = 0; y < grey.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(grey.constScanLine(y));
        uchar* out = mono.scanLine(y);
        std::fill(out, out + mono.bytesPerLine(), 0);
        for (int x = 0; x < width; ++x)
            if (qGray(in[x]) < 128)
                out[x >> 3] |= static_cast<uchar>(0x80 >> (x & 7));
    }
    return mono;
}

} // namespace

QImage ReceiptLayout::band(int index) const {
    const int top = index * kBandHeight;
    // A receipt 300 dots high has three bands, the last starting at 256 with 44 rows. An index
    // past the end clamps to zero rows, giving a null image that QPainter cannot paint on, hence
    // the early return.
    const int rows = std::clamp(m_height - top, 0, kBandHeight);
    QImage canvas(m_width, rows, QImage::Format_RGB32);
    if (rows == 0)
        return toOneBit(canvas);
    draw(canvas, top);
    return toOneBit(canvas);
}

QImage ReceiptLayout::image() const {
    QImage canvas(m_width, std::max(1, m_height), QImage::Format_RGB32);
    draw(canvas, 0);
    return toOneBit(canvas);
}

// A pair counts as one entry, with a tab between label and figure.
QStringList ReceiptLayout::texts() const {
    QStringList texts;
    for (const auto& item : m_items)
        if (const QString text = item->text(); !text.isEmpty())
            texts.append(text);
    return texts;
}

} // namespace orvanta

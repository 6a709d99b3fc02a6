/*
 * Turns an InvoiceDocument into the texts a drawn invoice shows: title, company and party lines,
 * item table, summary, terms and signatures. The item table rests on cellsOf, which picks the
 * columns from the document; headings, item rows, blank rows and the total row all walk that same
 * list, so they stay aligned. The kind of document and the shop's registration decide most
 * wording, through showsTax and buyerTerms. Nothing here changes the document, and the functions
 * can be called in any order.
 */
#include "documents/invoice_content.h"

#include "billing/money.h"
#include "documents/amount_in_words.h"
#include "documents/invoice_figures.h"
#include "documents/number_text.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace orvanta {

namespace {

QString money(double value) {
    return formatMoney(value);
}

// Quantities are shown in full: 2, 1.5, 1234.5678.
QString quantityText(double quantity) {
    // Infinity and NaN have no shortest decimal form, so they are handed to formatFixed.
    if (!std::isfinite(quantity))
        return formatFixed(quantity, 0);
    // The comparison also catches negative zero, which would otherwise print as "-0".
    return QString::number(quantity == 0 ? 0.0 : quantity, 'f', QLocale::FloatingPointShortest);
}

// The item table's columns by what they hold.
enum class Cell {
    No,
    Description,
    Hsn,
    Qty,
    Rate,
    Disc,
    Net,
    Taxable,
    CgstRate,
    CgstAmount,
    SgstRate,
    SgstAmount,
    IgstRate,
    IgstAmount,
    CessRate,
    CessAmount,
    Total,
};

// The order of this list is the order of the columns on paper. A document without tax has 9
// columns, one with IGST 11 and one with CGST and SGST 13; cess adds two more. A new column needs
// an entry here, in columnOf and in cellText, and in totalRowCells if it carries a sum.
QList<Cell> cellsOf(const InvoiceDocument& document) {
    QList<Cell> cells = {Cell::No,   Cell::Description, Cell::Hsn, Cell::Qty,
                         Cell::Rate, Cell::Disc,        Cell::Net, Cell::Taxable};
    if (showsTax(document)) {
        if (document.interState)
            cells << Cell::IgstRate << Cell::IgstAmount;
        else
            cells << Cell::CgstRate << Cell::CgstAmount << Cell::SgstRate << Cell::SgstAmount;
        // A single line with cess brings in both columns for the whole table, as all rows must
        // have the same cells.
        const bool cess =
            std::any_of(document.lines.begin(), document.lines.end(), [](const LineFigures& l) {
                return l.cessAmount != 0 || l.cessPercentage != 0;
            });
        if (cess)
            cells << Cell::CessRate << Cell::CessAmount;
    }
    cells << Cell::Total;
    return cells;
}

// Gives the heading and width of a column. The widths add up to 523 for the CGST and SGST set
// without cess, but to 459 for IGST and 383 without tax, and cess adds 66, so a caller must not
// take the sum as fixed.
ItemColumn columnOf(Cell cell) {
    switch (cell) {
    case Cell::No:
        return {QStringLiteral("No"), 22};
    case Cell::Description:
        return {QStringLiteral("Description"), 93};
    case Cell::Hsn:
        return {QStringLiteral("HSN"), 36};
    case Cell::Qty:
        return {QStringLiteral("Qty"), 28};
    case Cell::Rate:
        return {QStringLiteral("Rate"), 40};
    case Cell::Disc:
        return {QStringLiteral("Disc"), 28};
    case Cell::Net:
        return {QStringLiteral("Net"), 44};
    case Cell::Taxable:
        return {QStringLiteral("Taxable Value"), 46};
    case Cell::CgstRate:
        return {QStringLiteral("CGST"), 32};
    case Cell::CgstAmount:
        return {QStringLiteral("CGST Amt"), 38};
    case Cell::SgstRate:
        return {QStringLiteral("SGST"), 32};
    case Cell::SgstAmount:
        return {QStringLiteral("SGST Amt"), 38};
    case Cell::IgstRate:
        return {QStringLiteral("IGST"), 32};
    case Cell::IgstAmount:
        return {QStringLiteral("IGST Amt"), 44};
    case Cell::CessRate:
        return {QStringLiteral("Cess"), 28};
    case Cell::CessAmount:
        return {QStringLiteral("Cess Amt"), 38};
    case Cell::Total:
        return {QStringLiteral("Total"), 46};
    }
    return {};
}

// The columns follow the document's interState, but the tax cells follow the line's own flag: a
// line that differs from its document leaves those cells blank instead of showing a figure under
// the wrong tax.
QString cellText(Cell cell, const LineFigures& line, int position) {
    switch (cell) {
    case Cell::No:
        return QString::number(position);
    case Cell::Description:
        return line.description;
    case Cell::Hsn:
        return line.hsnCode;
    case Cell::Qty:
        return quantityText(line.quantity);
    case Cell::Rate:
        return money(line.rate);
    case Cell::Disc:
        return percentText(line.discountPercentage);
    case Cell::Net:
        return money(line.net);
    case Cell::Taxable:
        return money(line.taxableValue);
    case Cell::CgstRate:
    case Cell::SgstRate:
        // CGST and SGST are equal halves, so a line taxed at 18 shows 9% in each of the two
        // columns.
        return line.interState ? QString() : percentText(line.taxPercentage / 2);
    case Cell::CgstAmount:
    case Cell::SgstAmount:
        return line.interState ? QString() : money(line.halfTaxAmount);
    case Cell::IgstRate:
        return line.interState ? percentText(line.taxPercentage) : QString();
    case Cell::IgstAmount:
        return line.interState ? money(line.igstAmount) : QString();
    case Cell::CessRate:
        return percentText(line.cessPercentage);
    case Cell::CessAmount:
        return money(line.cessAmount);
    case Cell::Total:
        return money(line.total);
    }
    return {};
}

// Purchase invoices and debit notes speak for the shop as buyer; every other
// kind, the purchase reprint included, carries the seller's terms.
bool buyerTerms(DocumentKind kind) {
    return kind == DocumentKind::PurchaseInvoice || kind == DocumentKind::DebitNote;
}

} // namespace

// Registration matters only for documents that name a customer; those that name a supplier show
// tax whatever the shop's own registration is.
bool showsTax(const InvoiceDocument& document) {
    return !namesCustomer(document.kind) || document.registration == Registration::Regular;
}

QString compositionText() {
    return QStringLiteral("composition taxable person, not eligible to collect tax on supplies");
}

// The order of the tests matters for sales. Registration and a missing GSTIN are settled first, so
// an older document from such a shop never becomes a tax invoice, and the fromBefore test must
// precede the look at the lines, or reprints of older documents could change their title. The
// other kinds have one title each, whatever the registration.
QString documentTitle(const InvoiceDocument& document) {
    switch (document.kind) {
    case DocumentKind::SalesInvoice:
    case DocumentKind::SalesReprint: {
        if (document.registration == Registration::Unregistered)
            return QStringLiteral("INVOICE");
        if (document.registration == Registration::Composition || !document.company.hasGstin)
            return QStringLiteral("BILL OF SUPPLY");
        if (document.fromBefore) // titled as it was printed
            return QStringLiteral("TAX INVOICE");
        // Only exempt or nil-rated goods: nothing taxed to invoice.
        const bool taxed =
            document.lines.isEmpty() ||
            std::any_of(document.lines.begin(), document.lines.end(), [](const LineFigures& l) {
                // Cess alone makes a line taxed, even at a tax rate of 0. A document without lines
                // counts as taxed too.
                return l.taxPercentage != 0 || l.cessPercentage != 0;
            });
        return taxed ? QStringLiteral("TAX INVOICE") : QStringLiteral("BILL OF SUPPLY");
    }
    case DocumentKind::PurchaseInvoice:
    case DocumentKind::PurchaseReprint:
        return QStringLiteral("PURCHASE INVOICE");
    case DocumentKind::CreditNote:
        return QStringLiteral("CREDIT NOTE");
    case DocumentKind::DebitNote:
        return QStringLiteral("DEBIT NOTE");
    }
    return QString();
}

QStringList companyLines(const InvoiceDocument& document) {
    const CompanyDetails& c = document.company;
    QStringList lines = {c.address, QStringLiteral("Phone: ") + c.contactNumber,
                         QStringLiteral("Email: ") + c.email};
    // An unregistered shop gets no GST line at all, on any kind of document.
    if (document.registration != Registration::Unregistered)
        lines.append(QStringLiteral("GST: ") + c.gst);
    // The declaration concerns the shop's own supplies, so documents naming a supplier go without
    // it.
    if (document.registration == Registration::Composition && namesCustomer(document.kind))
        lines.append(compositionText());
    return lines;
}

QList<LabelledValue> invoiceBoxRows(const InvoiceDocument& document) {
    QList<LabelledValue> rows{{QStringLiteral("Invoice No:"), document.invoiceNumber.isEmpty()
                                                                  ? QStringLiteral("N/A")
                                                                  : document.invoiceNumber},
                              {QStringLiteral("Date:"), document.dateText}};
    // Reprints show the date without a time.
    if (!isReprint(document.kind))
        rows.append({QStringLiteral("Time:"), document.timeText});
    return rows;
}

QString partyText(const InvoiceDocument& document) {
    return (namesCustomer(document.kind) ? QStringLiteral("Customer: ")
                                         : QStringLiteral("Supplier: ")) +
           document.partyName;
}

// The address is shown only together with a GSTIN. The place of supply stands apart from that: it
// is printed for a party without a GSTIN as well, when the document holds one.
QStringList partyDetailLines(const InvoiceDocument& document) {
    QStringList lines;
    // Starts from the stored place; the buyer's state may replace it below only when nothing was
    // stored.
    QString place = gstStateText(document.placeOfSupply);
    if (!document.partyGstin.isEmpty()) {
        if (!document.partyAddress.isEmpty())
            lines.append(document.partyAddress);
        lines.append(QStringLiteral("GSTIN: ") + document.partyGstin);
        // The first two characters of a GSTIN are the state code. When gstStateName has no name
        // for it, both the state line and the fallback for the place are left out.
        const QString code = document.partyGstin.left(2);
        const QString state = gstStateName(code);
        if (!state.isEmpty()) {
            lines.append(QStringLiteral("State: ") + state + QStringLiteral(", Code: ") + code);
            // Documents from before kept no place: a buyer's state, as they printed.
            if (document.placeOfSupply.isEmpty() && namesCustomer(document.kind))
                place = gstStateText(code);
        }
    }
    if (!place.isEmpty())
        lines.append(QStringLiteral("Place of Supply: ") + place);
    return lines;
}

// Shortens the money format for a rate: 18.00 becomes "18%" and 2.50 becomes "2.5%".
QString percentText(double percentage) {
    QString text = money(percentage);
    // Zeros are cut only behind a decimal point; without this test a plain "10" would shrink to
    // "1".
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text + QLatin1Char('%');
}

// Headings of the fixed table of thirteen columns, the set cellsOf gives for CGST and SGST without
// cess. Their order must match itemColumnWidths and the lineCells overload that takes no document.
// The array is built on the first call and lives on, so the reference stays valid.
const std::array<QString, kItemColumns>& itemTableHeadings() {
    static const std::array<QString, kItemColumns> headings = {
        QStringLiteral("No"),       QStringLiteral("Description"),   QStringLiteral("HSN"),
        QStringLiteral("Qty"),      QStringLiteral("Rate"),          QStringLiteral("Disc"),
        QStringLiteral("Net"),      QStringLiteral("Taxable Value"), QStringLiteral("CGST"),
        QStringLiteral("CGST Amt"), QStringLiteral("SGST"),          QStringLiteral("SGST Amt"),
        QStringLiteral("Total")};
    return headings;
}

// These repeat the widths in columnOf, so a change to one belongs in the other too. Widening a
// column means narrowing another to keep the sum.
const std::array<double, kItemColumns>& itemColumnWidths() {
    // 523 points: the A4 width within its margins.
    static const std::array<double, kItemColumns> widths = {22, 93, 36, 28, 40, 28, 44,
                                                            46, 32, 38, 32, 38, 46};
    return widths;
}

// Fills the fixed thirteen columns and does not look at the line's interState flag; the overload
// taking the document does.
QStringList lineCells(const LineFigures& line, int position) {
    const QString halfRate = percentText(line.taxPercentage / 2);
    const QString halfAmount = money(line.halfTaxAmount);
    return {QString::number(position),
            line.description,
            line.hsnCode,
            quantityText(line.quantity),
            money(line.rate),
            percentText(line.discountPercentage),
            money(line.net),
            money(line.taxableValue),
            halfRate,
            halfAmount,
            halfRate,
            halfAmount,
            money(line.total)};
}

QList<ItemColumn> itemColumns(const InvoiceDocument& document) {
    QList<ItemColumn> columns;
    for (Cell cell : cellsOf(document))
        columns.append(columnOf(cell));
    return columns;
}

// The cells depend on the whole document, not just this line, so that every row has as many cells
// as itemColumns has columns.
QStringList lineCells(const InvoiceDocument& document, const LineFigures& line, int position) {
    QStringList texts;
    for (Cell cell : cellsOf(document))
        texts.append(cellText(cell, line, position));
    return texts;
}

// Short tables are filled up with blank rows to kItemTableRows; longer ones keep all their lines,
// so the result can exceed that number.
QList<QStringList> itemTableRows(const InvoiceDocument& document) {
    QList<QStringList> rows;
    rows.reserve(std::max<qsizetype>(document.lines.size(), kItemTableRows));
    // Positions are counted from 1.
    for (qsizetype i = 0; i < document.lines.size(); ++i)
        rows.append(lineCells(document, document.lines.at(i), static_cast<int>(i + 1)));
    // Blank rows get the full number of empty cells, so they can be indexed by column like the
    // others.
    const qsizetype columns = cellsOf(document).size();
    while (rows.size() < kItemTableRows)
        rows.append(QStringList(columns, QString()));
    return rows;
}

// The sums cover all lines of the document, not the part that fits on one page.
QStringList totalRowCells(const InvoiceDocument& document) {
    const TableTotals sums = tableTotals(document.lines);
    QStringList cells;
    for (Cell cell : cellsOf(document)) {
        switch (cell) {
        case Cell::Description:
            cells.append(QStringLiteral("Total"));
            break;
        case Cell::Net:
            cells.append(money(sums.net));
            break;
        case Cell::Taxable:
            cells.append(money(sums.taxableValue));
            break;
        case Cell::CgstAmount:
        case Cell::SgstAmount:
            // The same half is shown under CGST and SGST; together they make up the full tax.
            cells.append(money(sums.halfTax));
            break;
        case Cell::IgstAmount:
            cells.append(money(sums.igst));
            break;
        case Cell::CessAmount:
            cells.append(money(sums.cess));
            break;
        case Cell::Total:
            cells.append(money(sums.total));
            break;
        // Position, HSN, quantity, rate, discount and the percentage columns have no meaningful
        // sum. They still get an empty cell, or the later sums would slide to the left.
        default:
            cells.append(QString());
        }
    }
    return cells;
}

// Rows come in the order they are shown, ending with the grand total. Net amount, total discount
// and grand total are present even when zero.
QList<SummaryRow> summaryRows(const InvoiceDocument& document) {
    const SummaryFigures& s = document.summary;
    QList<SummaryRow> rows{{QStringLiteral("Net Amount"), money(s.netAmount)}};
    // The tax row goes by the same test as the tax columns, so table and summary agree.
    if (showsTax(document))
        rows.append({isReprint(document.kind) ? QStringLiteral("Total GST")
                                              : QStringLiteral("Total GST(Incl.)"),
                     money(s.gst)});
    rows.append({QStringLiteral("Total Discount"), money(s.discount)});
    if (s.flatDiscount != 0)
        rows.append({QStringLiteral("Flat Discount"), money(s.flatDiscount)});
    // Tested against zero and not for being positive, so rounding down shows as well.
    if (s.roundOff != 0)
        rows.append({QStringLiteral("Round Off"), money(s.roundOff)});
    rows.append({QStringLiteral("Grand Total"), money(s.grandTotal)});
    return rows;
}

// A grand total of 250500.75 reads "Amount in words: Two Lakh Fifty Thousand Five Hundred Rupees
// only". A negative or non-finite total throws DocumentError from here.
QString amountInWordsText(const InvoiceDocument& document) {
    return QStringLiteral("Amount in words: ") + convertAmountToWords(document.summary.grandTotal) +
           QStringLiteral(" only");
}

QString termsHeading() {
    return QStringLiteral("Terms & Conditions:");
}

// Shares buyerTerms with signatureCaptions, so the terms and the signature captions speak for the
// same side. The lines are separated by newlines within one string.
QString termsText(DocumentKind kind) {
    if (buyerTerms(kind))
        return QStringLiteral("1. Goods once purchased cannot be returned without valid reason.\n"
                              "2. Payment will be made as per agreed terms.\n"
                              "3. Original invoice must be presented for any claims.");
    return QStringLiteral("1. Goods once sold will not be taken back.\n"
                          "2. Payment should be made within 15 days from the date of invoice.\n"
                          "3. Interest @18% p.a. will be charged on overdue payments.");
}

// The other party signs first and the shop second, whichever side the shop is on.
SignatureCaptions signatureCaptions(const InvoiceDocument& document) {
    if (buyerTerms(document.kind))
        return {QStringLiteral("Supplier's Signature"),
                QStringLiteral("Authorized Signatory For ") + document.company.name};
    return {QStringLiteral("Receiver's Signature"),
            QStringLiteral("Signatory For ") + document.company.name};
}

// The purchase reprint alone gets a lower table area, 30 less than the other kinds.
double itemTableAreaHeight(DocumentKind kind) {
    return kind == DocumentKind::PurchaseReprint ? 400 : 430;
}

} // namespace orvanta

#include "documents/invoice_content.h"

#include "billing/money.h"
#include "documents/amount_in_words.h"
#include "documents/invoice_figures.h"
#include "documents/number_text.h"

#include <algorithm>

namespace orvanta {

namespace {

QString money(double value) {
    return formatMoney(value);
}

QString percent(double value) {
    return formatFixed(value, 0) + QLatin1Char('%');
}

// Purchase invoices and debit notes speak for the shop as buyer; every other
// kind, the purchase reprint included, carries the seller's terms.
bool buyerTerms(DocumentKind kind) {
    return kind == DocumentKind::PurchaseInvoice || kind == DocumentKind::DebitNote;
}

} // namespace

QString documentTitle(DocumentKind kind) {
    switch (kind) {
    case DocumentKind::SalesInvoice:
    case DocumentKind::SalesReprint:
        return QStringLiteral("SALES INVOICE");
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
    return {c.address, QStringLiteral("Phone: ") + c.contactNumber,
            QStringLiteral("Email: ") + c.email, QStringLiteral("GST: ") + c.gst};
}

QList<LabelledValue> invoiceBoxRows(const InvoiceDocument& document) {
    QList<LabelledValue> rows{{QStringLiteral("Invoice No:"), document.invoiceNumber.isEmpty()
                                                                  ? QStringLiteral("N/A")
                                                                  : document.invoiceNumber},
                              {QStringLiteral("Date:"), document.dateText}};
    if (!isReprint(document.kind))
        rows.append({QStringLiteral("Time:"), document.timeText});
    return rows;
}

QString partyText(const InvoiceDocument& document) {
    return (namesCustomer(document.kind) ? QStringLiteral("Customer: ")
                                         : QStringLiteral("Supplier: ")) +
           document.partyName;
}

const std::array<QString, kItemColumns>& itemTableHeadings() {
    static const std::array<QString, kItemColumns> headings = {
        QStringLiteral("No"),   QStringLiteral("Description"), QStringLiteral("HSN"),
        QStringLiteral("Qty"),  QStringLiteral("Rate"),        QStringLiteral("Disc"),
        QStringLiteral("Net"),  QStringLiteral("CGST"),        QStringLiteral("CGST Amt"),
        QStringLiteral("SGST"), QStringLiteral("SGST Amt"),    QStringLiteral("Total")};
    return headings;
}

const std::array<double, kItemColumns>& itemColumnWidths() {
    static const std::array<double, kItemColumns> widths = {15, 60, 30, 15, 25, 25,
                                                            25, 20, 25, 20, 25, 30};
    return widths;
}

QStringList lineCells(const LineFigures& line, int position) {
    const QString halfRate = percent(line.taxPercentage / 2);
    const QString halfAmount = money(line.halfTaxAmount);
    return {QString::number(position),
            line.description,
            line.hsnCode,
            formatFixed(line.quantity, 0),
            money(line.rate),
            percent(line.discountPercentage),
            money(line.net),
            halfRate,
            halfAmount,
            halfRate,
            halfAmount,
            money(line.total)};
}

QList<QStringList> itemTableRows(const InvoiceDocument& document) {
    QList<QStringList> rows;
    rows.reserve(std::max<qsizetype>(document.lines.size(), kItemTableRows));
    for (qsizetype i = 0; i < document.lines.size(); ++i)
        rows.append(lineCells(document.lines.at(i), static_cast<int>(i + 1)));
    while (rows.size() < kItemTableRows)
        rows.append(QStringList(kItemColumns, QString()));
    return rows;
}

QStringList totalRowCells(const InvoiceDocument& document) {
    QStringList cells(kItemColumns, QString());
    cells[kDescriptionColumn] = QStringLiteral("Total");
    const TableTotals sums = tableTotals(document.lines);
    constexpr int kNet = 6, kCgstAmount = 8, kSgstAmount = 10, kTotal = 11;
    cells[kTotal] = money(sums.total);
    if (document.kind == DocumentKind::DebitNote || document.kind == DocumentKind::SalesReprint) {
        cells[kNet] = money(sums.net);
        cells[kCgstAmount] = money(sums.halfTax);
        cells[kSgstAmount] = money(sums.halfTax);
    }
    return cells;
}

QList<SummaryRow> summaryRows(const InvoiceDocument& document) {
    const SummaryFigures& s = document.summary;
    return {{QStringLiteral("Net Amount"), money(s.netAmount)},
            {isReprint(document.kind) ? QStringLiteral("Total GST")
                                      : QStringLiteral("Total GST(Incl.)"),
             money(s.gst)},
            {QStringLiteral("Total Discount"), money(s.discount)},
            {QStringLiteral("Grand Total"), money(s.grandTotal)}};
}

QString amountInWordsText(const InvoiceDocument& document) {
    return QStringLiteral("Amount in words: ") +
           _convertAmountToWords(document.summary.grandTotal) + QStringLiteral(" only");
}

QString termsHeading() {
    return QStringLiteral("Terms & Conditions:");
}

QString termsText(DocumentKind kind) {
    if (buyerTerms(kind))
        return QStringLiteral("1. Goods once purchased cannot be returned without valid reason.\n"
                              "2. Payment will be made as per agreed terms.\n"
                              "3. Original invoice must be presented for any claims.");
    return QStringLiteral("1. Goods once sold will not be taken back.\n"
                          "2. Payment should be made within 15 days from the date of invoice.\n"
                          "3. Interest @18% p.a. will be charged on overdue payments.");
}

SignatureCaptions signatureCaptions(const InvoiceDocument& document) {
    if (buyerTerms(document.kind))
        return {QStringLiteral("Supplier's Signature"),
                QStringLiteral("Authorized Signatory For ") + document.company.name};
    return {QStringLiteral("Receiver's Signature"),
            QStringLiteral("Signatory For ") + document.company.name};
}

double itemTableAreaHeight(DocumentKind kind) {
    return kind == DocumentKind::PurchaseReprint ? 400 : 430;
}

} // namespace orvanta

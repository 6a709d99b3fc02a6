#include "documents/invoice_content.h"

#include "billing/money.h"
#include "documents/amount_in_words.h"
#include "documents/invoice_figures.h"
#include "documents/number_text.h"

#include <QHash>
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
    if (!std::isfinite(quantity))
        return formatFixed(quantity, 0);
    return QString::number(quantity == 0 ? 0.0 : quantity, 'f', QLocale::FloatingPointShortest);
}

// Codes of the states and union territories as GSTINs begin.
const QHash<QString, QString>& gstStates() {
    static const QHash<QString, QString> states = {
        {"01", "Jammu and Kashmir"},
        {"02", "Himachal Pradesh"},
        {"03", "Punjab"},
        {"04", "Chandigarh"},
        {"05", "Uttarakhand"},
        {"06", "Haryana"},
        {"07", "Delhi"},
        {"08", "Rajasthan"},
        {"09", "Uttar Pradesh"},
        {"10", "Bihar"},
        {"11", "Sikkim"},
        {"12", "Arunachal Pradesh"},
        {"13", "Nagaland"},
        {"14", "Manipur"},
        {"15", "Mizoram"},
        {"16", "Tripura"},
        {"17", "Meghalaya"},
        {"18", "Assam"},
        {"19", "West Bengal"},
        {"20", "Jharkhand"},
        {"21", "Odisha"},
        {"22", "Chhattisgarh"},
        {"23", "Madhya Pradesh"},
        {"24", "Gujarat"},
        {"25", "Daman and Diu"},
        {"26", "Dadra and Nagar Haveli and Daman and Diu"},
        {"27", "Maharashtra"},
        {"28", "Andhra Pradesh (Old)"},
        {"29", "Karnataka"},
        {"30", "Goa"},
        {"31", "Lakshadweep"},
        {"32", "Kerala"},
        {"33", "Tamil Nadu"},
        {"34", "Puducherry"},
        {"35", "Andaman and Nicobar Islands"},
        {"36", "Telangana"},
        {"37", "Andhra Pradesh"},
        {"38", "Ladakh"},
        {"97", "Other Territory"},
        {"99", "Centre Jurisdiction"},
    };
    return states;
}

// Purchase invoices and debit notes speak for the shop as buyer; every other
// kind, the purchase reprint included, carries the seller's terms.
bool buyerTerms(DocumentKind kind) {
    return kind == DocumentKind::PurchaseInvoice || kind == DocumentKind::DebitNote;
}

} // namespace

QString documentTitle(const InvoiceDocument& document) {
    switch (document.kind) {
    case DocumentKind::SalesInvoice:
    case DocumentKind::SalesReprint:
        return document.company.hasGstin ? QStringLiteral("TAX INVOICE")
                                         : QStringLiteral("BILL OF SUPPLY");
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

QStringList partyDetailLines(const InvoiceDocument& document) {
    if (document.partyGstin.isEmpty())
        return {};
    QStringList lines;
    if (!document.partyAddress.isEmpty())
        lines.append(document.partyAddress);
    lines.append(QStringLiteral("GSTIN: ") + document.partyGstin);
    const QString code = document.partyGstin.left(2);
    const QString state = gstStateName(code);
    if (!state.isEmpty()) {
        lines.append(QStringLiteral("State: ") + state + QStringLiteral(", Code: ") + code);
        if (namesCustomer(document.kind))
            lines.append(QStringLiteral("Place of Supply: ") + code + QLatin1Char('-') + state);
    }
    return lines;
}

QString gstStateName(const QString& code) {
    return gstStates().value(code);
}

QString percentText(double percentage) {
    QString text = money(percentage);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text + QLatin1Char('%');
}

const std::array<QString, kItemColumns>& itemTableHeadings() {
    static const std::array<QString, kItemColumns> headings = {
        QStringLiteral("No"),       QStringLiteral("Description"),   QStringLiteral("HSN"),
        QStringLiteral("Qty"),      QStringLiteral("Rate"),          QStringLiteral("Disc"),
        QStringLiteral("Net"),      QStringLiteral("Taxable Value"), QStringLiteral("CGST"),
        QStringLiteral("CGST Amt"), QStringLiteral("SGST"),          QStringLiteral("SGST Amt"),
        QStringLiteral("Total")};
    return headings;
}

const std::array<double, kItemColumns>& itemColumnWidths() {
    // 523 points: the A4 width within its margins.
    static const std::array<double, kItemColumns> widths = {22, 93, 36, 28, 40, 28, 44,
                                                            46, 32, 38, 32, 38, 46};
    return widths;
}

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
    constexpr int kNet = 6, kTaxable = 7, kCgstAmount = 9, kSgstAmount = 11, kTotal = 12;
    cells[kNet] = money(sums.net);
    cells[kTaxable] = money(sums.taxableValue);
    cells[kCgstAmount] = money(sums.halfTax);
    cells[kSgstAmount] = money(sums.halfTax);
    cells[kTotal] = money(sums.total);
    return cells;
}

QList<SummaryRow> summaryRows(const InvoiceDocument& document) {
    const SummaryFigures& s = document.summary;
    QList<SummaryRow> rows{{QStringLiteral("Net Amount"), money(s.netAmount)},
                           {isReprint(document.kind) ? QStringLiteral("Total GST")
                                                     : QStringLiteral("Total GST(Incl.)"),
                            money(s.gst)},
                           {QStringLiteral("Total Discount"), money(s.discount)}};
    if (s.flatDiscount != 0)
        rows.append({QStringLiteral("Flat Discount"), money(s.flatDiscount)});
    if (s.roundOff != 0)
        rows.append({QStringLiteral("Round Off"), money(s.roundOff)});
    rows.append({QStringLiteral("Grand Total"), money(s.grandTotal)});
    return rows;
}

QString amountInWordsText(const InvoiceDocument& document) {
    return QStringLiteral("Amount in words: ") + convertAmountToWords(document.summary.grandTotal) +
           QStringLiteral(" only");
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

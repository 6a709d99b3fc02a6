#include "documents/invoice_figures.h"

#include <cmath>

namespace orvanta {

namespace {

double halfTaxOf(double net, double taxPercentage) {
    return net * (taxPercentage / 2) / 100;
}

// Sums of money drift by a fraction of a paisa; a total that shows as 0.00
// is zero, so it neither reads "-0.00" nor fails the amount in words.
double settled(double total) {
    return std::fabs(total) < 0.005 ? 0.0 : total;
}

} // namespace

LineFigures billLineFigures(const DocumentLine& line, const QString& hsnCode) {
    LineFigures f;
    f.description = line.productName;
    f.hsnCode = hsnCode;
    f.quantity = line.quantity;
    f.rate = line.unitPrice;
    f.discountPercentage = line.discountPercentage;
    const double gross = line.quantity * line.unitPrice;
    f.net = gross - gross * line.discountPercentage / 100;
    f.taxPercentage = line.taxPercentage;
    f.halfTaxAmount = halfTaxOf(f.net, line.taxPercentage);
    f.total = f.net;
    return f;
}

LineFigures reprintLineFigures(const SavedLine& line) {
    LineFigures f;
    f.description = line.description;
    f.hsnCode = line.hsnCode;
    f.quantity = line.quantity;
    f.rate = line.rate;
    f.discountPercentage = line.discountPercentage;
    f.net = line.quantity * line.rate - line.exchangeDiscount;
    f.taxPercentage = line.taxPercentage;
    f.halfTaxAmount = halfTaxOf(f.net, line.taxPercentage);
    f.total = f.net + 2 * f.halfTaxAmount;
    return f;
}

SummaryFigures billSummary(DocumentKind kind, const QList<DocumentLine>& lines,
                           double flatDiscount) {
    double gross = 0;
    double discount = 0;
    double net = 0;
    double taxIncluded = 0;
    double taxOnTop = 0;
    for (const DocumentLine& line : lines) {
        const double lineGross = line.unitPrice * line.quantity;
        const double lineDiscount = lineGross * line.discountPercentage / 100;
        const double lineNet = lineGross - lineDiscount;
        gross += lineGross;
        discount += lineDiscount;
        net += lineNet;
        taxIncluded += lineNet - lineNet / (1 + line.taxPercentage / 100);
        taxOnTop += 2 * halfTaxOf(lineNet, line.taxPercentage);
    }
    SummaryFigures s;
    s.discount = discount;
    switch (kind) {
    case DocumentKind::SalesInvoice:
    case DocumentKind::CreditNote:
        s.netAmount = gross;
        s.gst = taxIncluded;
        s.grandTotal = gross - discount;
        if (kind == DocumentKind::SalesInvoice)
            s.grandTotal -= flatDiscount;
        break;
    default:
        s.netAmount = net;
        s.gst = taxOnTop;
        s.grandTotal = net;
        break;
    }
    s.grandTotal = settled(s.grandTotal);
    return s;
}

SummaryFigures reprintSummary(const QList<LineFigures>& lines, double totalTaxAmount,
                              double totalDiscountAmount) {
    SummaryFigures s;
    for (const LineFigures& line : lines)
        s.netAmount += line.quantity * line.rate;
    s.gst = totalTaxAmount;
    s.discount = totalDiscountAmount;
    s.grandTotal = settled(s.netAmount + s.gst - s.discount);
    return s;
}

TableTotals tableTotals(const QList<LineFigures>& lines) {
    TableTotals t;
    for (const LineFigures& line : lines) {
        t.net += line.net;
        t.halfTax += line.halfTaxAmount;
        t.total += line.total;
    }
    return t;
}

} // namespace orvanta

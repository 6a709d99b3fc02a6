#include "documents/invoice_figures.h"

#include "billing/money.h"

#include <cmath>

namespace orvanta {

namespace {

// Half a paisa: amounts closer than this print the same.
constexpr double kHalfPaisa = 0.005;

// Sums of money drift by a fraction of a paisa; a total that shows as 0.00
// is zero, so it neither reads "-0.00" nor fails the amount in words.
double settled(double total) {
    return std::fabs(total) < kHalfPaisa ? 0.0 : total;
}

// The tax contained in a tax-inclusive amount, or put on top of a net one.
double taxOf(double amount, double taxPercentage, bool included) {
    if (included)
        return amount - amount / (1 + taxPercentage / 100);
    return amount * taxPercentage / 100;
}

// Fills the money columns of a line from its exact gross, net and tax.
void settle(LineFigures& f, double gross, double net, double tax, bool included) {
    f.gross = roundMoney(gross);
    f.net = roundMoney(net);
    f.discount = f.gross - f.net;
    // Each half is rounded on its own; the GST row adds the halves as printed.
    f.halfTaxAmount = roundMoney(tax / 2);
    f.taxableValue = included ? roundMoney(f.net - 2 * f.halfTaxAmount) : f.net;
    f.total = f.net;
}

// A rate as a figure with at most two decimals (12.5, 2.5, 18).
double shownRate(double rate) {
    return std::isfinite(rate) ? roundMoney(rate) : 0.0;
}

} // namespace

bool pricesIncludeTax(DocumentKind kind) {
    return kind == DocumentKind::SalesInvoice || kind == DocumentKind::CreditNote ||
           kind == DocumentKind::SalesReprint;
}

LineFigures billLineFigures(DocumentKind kind, const DocumentLine& line, const QString& hsnCode) {
    LineFigures f;
    f.description = line.productName;
    f.hsnCode = hsnCode;
    f.quantity = line.quantity;
    f.rate = line.unitPrice;
    f.discountPercentage = line.discountPercentage;
    f.taxPercentage = line.taxPercentage;
    const bool included = pricesIncludeTax(kind);
    const double gross = line.quantity * line.unitPrice;
    const double net = gross - gross * line.discountPercentage / 100;
    settle(f, gross, net, taxOf(net, line.taxPercentage, included), included);
    return f;
}

LineFigures reprintLineFigures(DocumentKind kind, const SavedLine& line) {
    LineFigures f;
    f.description = line.description;
    f.hsnCode = line.hsnCode;
    f.quantity = line.quantity;
    f.rate = line.rate;
    const bool included = pricesIncludeTax(kind);
    const double gross = line.quantity * line.rate;
    const double net = gross - line.discountAmount;
    f.discountPercentage = gross != 0 ? shownRate(line.discountAmount / gross * 100) : 0;

    double tax = 0;
    if (!line.taxAmount) {
        f.taxPercentage = line.presentTaxPercentage;
        tax = taxOf(net, f.taxPercentage, included);
    } else {
        tax = *line.taxAmount;
        const double base = included ? net - tax : net;
        // The present rate when it gives the saved tax (it names the rate
        // exactly); otherwise the rate the saved amounts were worked at.
        if (std::fabs(taxOf(net, line.presentTaxPercentage, included) - tax) < kHalfPaisa)
            f.taxPercentage = line.presentTaxPercentage;
        else
            f.taxPercentage = base > 0 ? shownRate(tax / base * 100) : 0;
    }
    settle(f, gross, net, tax, included);
    return f;
}

SummaryFigures documentSummary(DocumentKind kind, const QList<LineFigures>& lines,
                               double flatDiscount) {
    SummaryFigures s;
    double total = 0;
    for (const LineFigures& line : lines) {
        s.netAmount += pricesIncludeTax(kind) ? line.gross : line.net;
        s.discount += line.discount;
        s.gst += 2 * line.halfTaxAmount;
        total += line.total;
    }
    const bool flatAllowed = kind != DocumentKind::CreditNote && kind != DocumentKind::DebitNote;
    s.flatDiscount = flatAllowed ? settled(flatDiscount) : 0;
    s.grandTotal = settled(total - s.flatDiscount);
    return s;
}

SavedTotals savedTotalsOf(const QList<SavedLine>& lines) {
    SavedTotals t;
    for (const SavedLine& line : lines) {
        t.linesTotal += line.quantity * line.rate - line.discountAmount;
        t.lineDiscounts += line.discountAmount;
    }
    return t;
}

double savedFlatDiscount(const SavedTotals& lines, const QVariant& storedValue,
                         const QVariant& totalDiscountAmount) {
    if (!storedValue.isNull()) {
        const double beyondValue = lines.linesTotal - numberOf(storedValue);
        if (beyondValue >= kHalfPaisa)
            return roundMoney(beyondValue);
    }
    if (!totalDiscountAmount.isNull()) {
        const double beyondLines = numberOf(totalDiscountAmount) - lines.lineDiscounts;
        if (beyondLines >= kHalfPaisa)
            return roundMoney(beyondLines);
    }
    return 0;
}

TableTotals tableTotals(const QList<LineFigures>& lines) {
    TableTotals t;
    for (const LineFigures& line : lines) {
        t.net += line.net;
        t.taxableValue += line.taxableValue;
        t.halfTax += line.halfTaxAmount;
        t.total += line.total;
    }
    return t;
}

} // namespace orvanta

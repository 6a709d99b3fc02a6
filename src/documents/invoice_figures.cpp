#include "documents/invoice_figures.h"

#include "billing/bill_figures.h"
#include "billing/line_tax.h"
#include "billing/money.h"

#include <cmath>

namespace orvanta {

namespace {

// Half a paisa: amounts closer than this print the same.
constexpr double kHalfPaisa = 0.005;

// What a sum of rupee amounts drifts by: a bill whose flat discount equals it
// comes to a few of these either side of zero, one that it exceeds by a
// fraction of a paisa to far more.
constexpr double kSumNoise = 1e-6;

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

// Fills the money columns of a line from its exact gross, net, GST and cess.
void settle(LineFigures& f, double gross, double net, double gst, double cess, bool included) {
    f.gross = roundMoney(gross);
    f.net = roundMoney(net);
    f.discount = f.gross - f.net;
    const PrintedTax printed = printedTax(net, gst, cess, included, f.interState);
    f.igstAmount = printed.igst;
    f.halfTaxAmount = printed.cgst;
    f.cessAmount = printed.cess;
    f.taxableValue = printed.taxable;
    f.total = f.net;
}

InvoiceKind billKindOf(DocumentKind kind) {
    switch (kind) {
    case DocumentKind::SalesInvoice:
    case DocumentKind::SalesReprint:
        return InvoiceKind::Sales;
    case DocumentKind::PurchaseInvoice:
    case DocumentKind::PurchaseReprint:
        return InvoiceKind::Purchase;
    case DocumentKind::CreditNote:
        return InvoiceKind::SalesReturn;
    case DocumentKind::DebitNote:
        return InvoiceKind::PurchaseReturn;
    }
    return InvoiceKind::Sales;
}

ChargedFigures chargedOf(const BillFigures& bill) {
    return {bill.tax, bill.discount, bill.flatDiscount, bill.grandTotal()};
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
    f.cessPercentage = line.cessPercentage;
    f.interState = line.interState;
    const bool included = pricesIncludeTax(kind);
    const double gross = line.quantity * line.unitPrice;
    const double net = gross - gross * line.discountPercentage / 100;
    const LineTax taxes =
        lineTax(net, line.taxPercentage, line.cessPercentage, included, line.interState);
    settle(f, gross, net, taxes.gst(), taxes.cess, included);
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

    if (line.split) {
        // Saved with its rates and split: printed as it was charged.
        const SavedSplit& split = *line.split;
        f.taxPercentage = split.gstRate;
        f.cessPercentage = split.cessRate;
        f.interState = split.interState();
        settle(f, gross, net, split.igst + split.cgst + split.sgst, split.cess, included);
        return f;
    }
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
    settle(f, gross, net, tax, 0, included);
    return f;
}

ChargedFigures billChargedFigures(DocumentKind kind, const QList<DocumentLine>& lines,
                                  double flatDiscount) {
    const BillRules& rules = BillRules::of(billKindOf(kind));
    QList<InvoiceLine> bill;
    bill.reserve(lines.size());
    for (const DocumentLine& line : lines) {
        InvoiceLine l;
        l.quantity = line.quantity;
        l.price = line.unitPrice;
        l.discountPercentage = line.discountPercentage;
        l.taxPercentage = line.taxPercentage;
        l.cessPercentage = line.cessPercentage;
        l.interState = line.interState;
        bill.append(l);
    }
    return chargedOf(BillFigures::of(rules, bill, flatDiscount));
}

SummaryFigures documentSummary(DocumentKind kind, const QList<LineFigures>& lines,
                               const ChargedFigures& charged) {
    SummaryFigures s;
    double tableTotal = 0;
    for (const LineFigures& line : lines) {
        s.netAmount += line.gross;
        tableTotal += line.total;
    }
    s.netAmount = settled(s.netAmount);
    s.gst = settled(roundMoney(charged.tax));
    s.discount = settled(roundMoney(charged.discount));
    s.flatDiscount = settled(roundMoney(charged.flatDiscount));
    s.grandTotal = charged.grandTotal < -kSumNoise ? charged.grandTotal
                                                   : settled(roundMoney(charged.grandTotal));
    const double printed = tableTotal - s.flatDiscount + (pricesIncludeTax(kind) ? 0.0 : s.gst);
    s.roundOff = settled(roundMoney(s.grandTotal - printed));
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

namespace {

// The flat discount unrounded, as the saved figures hold it.
double exactFlatDiscount(const SavedTotals& lines, const QVariant& storedValue,
                         const QVariant& totalDiscountAmount) {
    if (!storedValue.isNull()) {
        const double beyondValue = lines.linesTotal - numberOf(storedValue);
        if (beyondValue >= kHalfPaisa)
            return beyondValue;
    }
    if (!totalDiscountAmount.isNull()) {
        const double beyondLines = numberOf(totalDiscountAmount) - lines.lineDiscounts;
        if (beyondLines >= kHalfPaisa)
            return beyondLines;
    }
    return 0;
}

} // namespace

double savedFlatDiscount(const SavedTotals& lines, const QVariant& storedValue,
                         const QVariant& totalDiscountAmount) {
    return roundMoney(exactFlatDiscount(lines, storedValue, totalDiscountAmount));
}

ChargedFigures savedChargedFigures(DocumentKind kind, const QList<SavedLine>& lines,
                                   const SavedMaster& master) {
    const SavedTotals totals = savedTotalsOf(lines);
    const bool included = pricesIncludeTax(kind);
    ChargedFigures c;
    c.flatDiscount = exactFlatDiscount(totals, master.value, master.totalDiscountAmount);
    if (master.totalTaxAmount.isNull()) {
        for (const SavedLine& line : lines)
            c.tax += line.taxAmount ? *line.taxAmount
                                    : taxOf(line.quantity * line.rate - line.discountAmount,
                                            line.presentTaxPercentage, included);
    } else {
        c.tax = numberOf(master.totalTaxAmount);
    }
    if (master.totalDiscountAmount.isNull()) {
        c.discount = totals.lineDiscounts;
    } else {
        // Older invoices kept the flat discount out of their discount total.
        const double stored = numberOf(master.totalDiscountAmount);
        const bool countsFlat = stored - totals.lineDiscounts > c.flatDiscount - kHalfPaisa;
        c.discount = countsFlat ? stored - c.flatDiscount : stored;
    }
    // An invoice whose value does not show its flat discount was charged less it.
    double value = master.value.isNull() ? totals.linesTotal : numberOf(master.value);
    if (totals.linesTotal - value < kHalfPaisa)
        value -= c.flatDiscount;
    c.grandTotal = value + (included ? 0.0 : c.tax);
    return c;
}

TableTotals tableTotals(const QList<LineFigures>& lines) {
    TableTotals t;
    for (const LineFigures& line : lines) {
        t.net += line.net;
        t.taxableValue += line.taxableValue;
        t.halfTax += line.halfTaxAmount;
        t.igst += line.igstAmount;
        t.cess += line.cessAmount;
        t.total += line.total;
    }
    return t;
}

} // namespace orvanta

#pragma once

#include "documents/invoice_document.h"

#include <optional>

namespace orvanta {

// The arithmetic behind the item table and the summary, kept apart from the
// data store and from drawing. Every line figure is rounded to the paisa
// (half away from zero) as it is worked out and the table's totals add the
// rounded figures; the summary's figures are the bill's own, rounded once,
// with a round-off where the rounded lines miss the grand total.

// Sales invoices, credit notes and their reprints price goods with the tax
// included; purchase invoices and debit notes put it on top.
bool pricesIncludeTax(DocumentKind kind);

// A line of an entry screen's bill: net = quantity x rate less the line
// discount. With the tax included, each half is half the tax the net contains
// and the taxable value is the net without it; with the tax on top, each half
// is net x (tax % / 2) / 100 and the taxable value is the net. The line total
// is the net.
LineFigures billLineFigures(DocumentKind kind, const DocumentLine& line, const QString& hsnCode);

// What a line saved with the tax model keeps: its rates and the tax split it
// was charged with.
struct SavedSplit {
    double gstRate = 0;
    double cessRate = 0;
    double igst = 0;
    double cgst = 0;
    double sgst = 0;
    double cess = 0;
    bool interState() const { return igst != 0 && cgst == 0 && sgst == 0; }
};

// A saved detail row as a reprint reads it. The tax and discount are the
// amounts saved with the line; the present tax rate stands in only where a row
// has no saved tax amount. A row saved with its split prints from it.
struct SavedLine {
    QString description;
    QString hsnCode;
    double quantity = 0;
    double rate = 0;
    double discountAmount = 0;
    std::optional<double> taxAmount;
    double presentTaxPercentage = 0;
    std::optional<SavedSplit> split;
};
// The reprint of a saved line: the same cells the original showed, with the
// discount and tax rates worked back from the saved amounts.
LineFigures reprintLineFigures(DocumentKind kind, const SavedLine& line);

// What the bill itself charged and stored, unrounded. The summary prints each
// figure rounded once, so the document says what the counter showed.
struct ChargedFigures {
    double tax = 0;
    double discount = 0;     // the line discounts, as the counter's "Total Discount"
    double flatDiscount = 0; // never on the credit note or the debit note
    double grandTotal = 0;   // the stored value, with a purchase's tax on top
};

// The charged figures of an entry screen's bill, worked out as its bill model
// works them out.
ChargedFigures billChargedFigures(DocumentKind kind, const QList<DocumentLine>& lines,
                                  double flatDiscount = 0);

// The summary: "Net Amount" is the sum of the lines' gross; the GST row, the
// discount total, the flat discount and the grand total are the charged
// figures rounded once. The round-off is what the grand total differs by from
// the printed figures it is made of: the table's total less the flat discount,
// plus the GST row where the tax is on top. A grand total below zero (beyond
// the noise of a sum) is kept as it is, so the amount in words refuses it.
SummaryFigures documentSummary(DocumentKind kind, const QList<LineFigures>& lines,
                               const ChargedFigures& charged);

// The flat discount a saved invoice was given: what its lines come to (gross
// less line discounts, unrounded, as the invoice value was worked out) beyond
// the stored invoice value or, when the value does not show it, the stored
// discount total beyond the lines' own discounts.
struct SavedTotals {
    double linesTotal = 0;
    double lineDiscounts = 0;
};
SavedTotals savedTotalsOf(const QList<SavedLine>& lines);
double savedFlatDiscount(const SavedTotals& lines, const QVariant& storedValue,
                         const QVariant& totalDiscountAmount);

// The charged figures of a saved invoice: its stored value, tax and discount
// total (less the flat discount it counts); a missing one is worked out from
// the saved lines.
struct SavedMaster {
    QVariant value;
    QVariant totalTaxAmount;
    QVariant totalDiscountAmount;
};
ChargedFigures savedChargedFigures(DocumentKind kind, const QList<SavedLine>& lines,
                                   const SavedMaster& master);

// Sums of the item table's total row.
struct TableTotals {
    double net = 0;
    double taxableValue = 0;
    double halfTax = 0;
    double igst = 0;
    double cess = 0;
    double total = 0;
};
TableTotals tableTotals(const QList<LineFigures>& lines);

} // namespace orvanta

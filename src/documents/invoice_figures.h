#pragma once

#include "documents/invoice_document.h"

namespace orvanta {

// The arithmetic behind the item table and the summary, kept apart from the
// data store and from drawing.

// A line of an entry screen's bill: net = quantity x rate less the line
// discount; each tax half = net x (tax % / 2) / 100; the line total is the net.
LineFigures billLineFigures(const DocumentLine& line, const QString& hsnCode);

// A saved line: net = quantity x rate less the row's exchange discount; the
// total adds both tax halves. The rates are the product's present ones; the
// discount rate is shown only.
struct SavedLine {
    QString description;
    QString hsnCode;
    double quantity = 0;
    double rate = 0;
    double exchangeDiscount = 0;
    double discountPercentage = 0;
    double taxPercentage = 0;
};
LineFigures reprintLineFigures(const SavedLine& line);

// The summary of an entry screen's bill. Sales invoices and credit notes take
// the tax out of tax-inclusive prices and total gross less discounts (the sales
// invoice also less its flat discount); purchase invoices and debit notes
// total the nets and add up the tax halves.
SummaryFigures billSummary(DocumentKind kind, const QList<DocumentLine>& lines,
                           double flatDiscount = 0);

// The summary of a reprint: the gross of the saved lines, the master's tax and
// discount, and gross + tax - discount.
SummaryFigures reprintSummary(const QList<LineFigures>& lines, double totalTaxAmount,
                              double totalDiscountAmount);

// Sums of the item table's total row.
struct TableTotals {
    double net = 0;
    double halfTax = 0;
    double total = 0;
};
TableTotals tableTotals(const QList<LineFigures>& lines);

} // namespace orvanta

#pragma once

namespace orvanta {

class DBHelper;

// The sales lines summed as they are saved, kept by triggers on `salesMasters`
// and `salesDetails` whichever screen writes them, so the month reports group a
// few rows instead of every line of the month:
// - `salesMonthFigures`, per month, product, tax and unit, read by HSN Summary,
//   Sales by Category and Sales by Product;
// - `salesInvoiceTaxFigures`, per invoice and tax, read by the GST Summary,
//   which counts the invoices of each rate.
// A table a database lacks (the template, or a shop's file from before) is
// added with its figures filled in and the views switched over to it;
// otherwise nothing happens.
void ensureSalesFigures(DBHelper& db);

// Replaces the triggers that add a written sales line to the figures by ones
// that do nothing while the line's invoice is not yet written, and otherwise
// add the line to its key's row directly, without the grouping that made
// SQLite build temporary tables for every line saved. A save writes its lines
// before its invoice, so the invoice's trigger sums them once.
void addLinesDirectly(DBHelper& db);

} // namespace orvanta

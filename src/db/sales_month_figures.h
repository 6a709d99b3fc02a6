#pragma once

namespace orvanta {

class DBHelper;

// `salesMonthFigures` holds the sales lines summed per month, product, tax and
// unit, kept by triggers on `salesMasters` and `salesDetails` whichever screen
// writes them. The month reports by product, category and HSN code group these
// few rows (about a third of a month's lines) instead of joining every line to
// its product. Added to a database that lacks it (the template, or a shop's
// file from before), with the figures filled in and the three views switched
// over to it; otherwise nothing happens.
void ensureSalesMonthFigures(DBHelper& db);

} // namespace orvanta

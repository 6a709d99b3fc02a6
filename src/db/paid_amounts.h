#pragma once

namespace orvanta {

class DBHelper;

// Each invoice master keeps `paidAmount`, the sum of the payment rows of its
// side, kept by triggers on `payment` whichever screen writes them. The pending
// lists filter on it through a partial index instead of grouping every invoice
// with its payments, and the receivables/payables summaries read it through a
// covering index. Added to a database that lacks it (the template, or a shop's
// file from before), with the sums filled in and the two summary views switched
// over to it; otherwise nothing happens.
void ensurePaidAmounts(DBHelper& db);

} // namespace orvanta

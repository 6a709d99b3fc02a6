/*
 * Adds up a bill's lines once and derives its value and grand total from those sums.
 */
#include "billing/bill_figures.h"

namespace orvanta {

double BillFigures::value() const {
    return subtotal - discount - flatDiscount + (valueAddsTax ? tax : 0.0);
}

double BillFigures::grandTotal() const {
    // Adds tax only if value() has not: 200 less 15 discount with 18 tax on top gives 203 either
    // way.
    return value() + (taxOnTop && !valueAddsTax ? tax : 0.0);
}

BillFigures BillFigures::of(const BillRules& rules, const QList<InvoiceLine>& lines,
                            double flatDiscount) {
    BillFigures f;
    for (const InvoiceLine& line : lines) {
        f.subtotal += line.gross();
        f.discount += line.discountAmount();
        f.tax += line.tax(rules.taxInclusive);
    }
    f.flatDiscount = rules.flatDiscount ? flatDiscount : 0.0;
    f.valueAddsTax = rules.valueAddsTax;
    f.taxOnTop = !rules.taxInclusive;
    return f;
}

} // namespace orvanta

#pragma once

#include "billing/bill_rules.h"
#include "billing/invoice_line.h"

#include <QList>

namespace orvanta {

// A bill's own sums, unrounded, as the screen shows them, the invoice stores
// them and the party is charged. Every printed summary figure is one of these
// rounded once, so a document never differs from what was charged.
struct BillFigures {
    double subtotal = 0;     // sum of quantity x price
    double discount = 0;     // sum of the line discounts
    double tax = 0;          // sum of the line taxes, inside or on top of the prices
    double flatDiscount = 0; // 0 where the kind has none
    bool valueAddsTax = false;
    bool taxOnTop = false;

    // Sub total less every discount, with the tax where the kind stores it:
    // the stored value and the screen's "Total Amount".
    double value() const;
    double totalDiscount() const { return discount + flatDiscount; }
    // What the goods cost the party: the value, with the tax on top where the
    // kind keeps it apart from the value (a purchase).
    double grandTotal() const;

    static BillFigures of(const BillRules& rules, const QList<InvoiceLine>& lines,
                          double flatDiscount = 0);
};

} // namespace orvanta

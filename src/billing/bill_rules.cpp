#include "billing/bill_rules.h"

namespace orvanta {

const BillRules& BillRules::of(InvoiceKind kind) {
    static const BillRules rules[] = {
        {InvoiceKind::Sales, QStringLiteral("sellingPrice"), true, QuantityCap::LiveStock, true,
         false, true, false},
        {InvoiceKind::Purchase, QStringLiteral("purchasePrice"), false, QuantityCap::None, true,
         false, false, true},
        {InvoiceKind::SalesReturn, QStringLiteral("sellingPrice"), true,
         QuantityCap::InvoiceQuantities, false, false, false, true},
        {InvoiceKind::PurchaseReturn, QStringLiteral("purchasePrice"), false,
         QuantityCap::InvoiceQuantities, false, true, false, true},
    };
    return rules[static_cast<int>(kind)];
}

} // namespace orvanta

/*
 * Keeps the rules of sales, purchases and the two returns in one constant table and hands out a
 * reference to a kind's row. The table is built on the first call and lives until the program
 * ends, so BillModel can keep a pointer to its row for as long as it likes.
 */
#include "billing/bill_rules.h"

namespace orvanta {

const BillRules& BillRules::of(InvoiceKind kind) {
    // A field left out of a row takes the default declared in BillRules, which is how both returns
    // get empty payment texts. Designated initializers have to follow the order of the struct's
    // fields.
    static const BillRules rules[] = {
        {.kind = InvoiceKind::Sales,
         .priceColumn = QStringLiteral("sellingPrice"),
         .taxInclusive = true,
         .cap = QuantityCap::LiveStock,
         .flatDiscount = true,
         .valueAddsTax = false,
         .editableNonStockRate = true,
         .carriesHSNCode = false,
         .savedText = QStringLiteral("Sales saved successfully (%1)"),
         .saveError = QStringLiteral("Error saving sales: "),
         .paymentFlag = QStringLiteral("sales"),
         .paymentStatus = QStringLiteral("received"),
         .statusFailure = QStringLiteral("Failed to update sales status")},
        {.kind = InvoiceKind::Purchase,
         .priceColumn = QStringLiteral("purchasePrice"),
         .taxInclusive = false,
         .cap = QuantityCap::None,
         .flatDiscount = true,
         .valueAddsTax = false,
         .editableNonStockRate = false,
         .carriesHSNCode = true,
         .savedText = QStringLiteral("Purchase saved successfully (%1)"),
         .saveError = QStringLiteral("Error saving purchase: "),
         .paymentFlag = QStringLiteral("purchase"),
         .paymentStatus = QStringLiteral("paid"),
         .statusFailure = QStringLiteral("Failed to update purchase status")},
        {.kind = InvoiceKind::SalesReturn,
         .priceColumn = QStringLiteral("sellingPrice"),
         .taxInclusive = true,
         .cap = QuantityCap::InvoiceQuantities,
         .flatDiscount = false,
         .valueAddsTax = false,
         .editableNonStockRate = false,
         .carriesHSNCode = true,
         .savedText = QStringLiteral("SalesReturn saved successfully (%1)"),
         .saveError = QStringLiteral("Error saving salesReturn: ")},
        {.kind = InvoiceKind::PurchaseReturn,
         .priceColumn = QStringLiteral("purchasePrice"),
         .taxInclusive = false,
         .cap = QuantityCap::InvoiceQuantities,
         .flatDiscount = false,
         .valueAddsTax = true,
         .editableNonStockRate = false,
         .carriesHSNCode = true,
         .savedText = QStringLiteral("PurchaseReturn saved successfully (%1)"),
         .saveError = QStringLiteral("Error saving purchaseReturn: ")},
    };
    // The kind's number is the index and the row's own `kind` is not consulted, so the rows must
    // stand in the order of InvoiceKind's values. A row out of place would silently give one kind
    // another's prices and caps.
    return rules[static_cast<int>(kind)];
}

} // namespace orvanta

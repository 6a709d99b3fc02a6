#pragma once

#include "db/invoice_kind.h"

#include <QString>

namespace orvanta {

// What caps a line's quantity.
enum class QuantityCap {
    LiveStock,         // sales: the product's stock at the moment of asking
    InvoiceQuantities, // returns: what the invoice the goods came with holds
    None,              // purchase
};

// Everything in which the four kinds of bill differ: their arithmetic, their
// line rules and the texts of their save and payment. One table, read by the
// bill model, the controller and the screens.
struct BillRules {
    InvoiceKind kind;
    QString priceColumn; // "sellingPrice" or "purchasePrice"
    bool taxInclusive;   // tax taken out of the price, or computed on top
    QuantityCap cap;
    bool flatDiscount;         // a flat discount comes off the shown total
    bool valueAddsTax;         // the stored value carries the tax on top
    bool editableNonStockRate; // a non-stock line's rate can be typed
    bool carriesHSNCode;       // lines keep the product's HSN code

    // What the save and the payment say and write.
    QString savedText; // "Sales saved successfully (%1)"
    QString saveError; // "Error saving sales: "
    // Empty for the kinds not paid on their screen.
    QString paymentFlag = {};   // `payment.flag`
    QString paymentStatus = {}; // `payment.paymentStatus` of the payment at the counter
    QString statusFailure = {}; // when the paid status cannot be written

    static const BillRules& of(InvoiceKind kind);
};

} // namespace orvanta

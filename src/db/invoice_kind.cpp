/*
 * Gives the invoice code its table names, column names and stock direction for a kind, from one
 * table built on the first call and returned by reference.
 */
#include "db/invoice_kind.h"

namespace orvanta {

const InvoiceKindInfo& invoiceKindInfo(InvoiceKind kind) {
    // Rows must follow the order of InvoiceKind, whose value is the index: SalesReturn is 2 and
    // picks "SRINV". Within a row, values follow the field order of InvoiceKindInfo.
    static const InvoiceKindInfo kinds[] = {
        {"SINV", "SalesMasters", "salesMasters", "salesInvoiceId", "salesInvoiceDate", "salesValue",
         "customerId", "", "salesDetails", "sellingPrice", "sales", "Sales", "Out", -1},
        {"PINV", "PurchaseMasters", "purchaseMasters", "purchaseInvoiceId", "purchaseInvoiceDate",
         "purchaseValue", "supplierId", "", "purchaseDetails", "purchasePrice", "purchase",
         "Purchase", "In", +1},
        {"SRINV", "SalesReturnMasters", "salesReturnMasters", "salesReturnInvoiceId",
         "salesReturnInvoiceDate", "salesReturnValue", "customerId", "salesInvoiceId",
         "salesReturnDetails", "sellingPrice", "salesReturn", "SalesReturn", "In", +1},
        {"PRINV", "PurchaseReturnMasters", "purchaseReturnMasters", "purchaseReturnInvoiceId",
         "purchaseReturnInvoiceDate", "purchaseReturnValue", "supplierId", "purchaseInvoiceId",
         "purchaseReturnDetails", "purchasePrice", "purchaseReturn", "PurchaseReturn", "Out", -1},
    };
    return kinds[static_cast<int>(kind)];
}

} // namespace orvanta

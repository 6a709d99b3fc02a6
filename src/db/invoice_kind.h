#pragma once

#include <QString>

namespace orvanta {

enum class InvoiceKind { Sales, Purchase, SalesReturn, PurchaseReturn };

// The names that differ between the four kinds of invoice; their tables have
// the same shape.
struct InvoiceKindInfo {
    QString prefix;       // "SINV"
    QString numberTable;  // table the number generator searches
    QString masterTable;  // table of the master insert
    QString idColumn;     // "salesInvoiceId"
    QString dateColumn;   // "salesInvoiceDate"
    QString valueColumn;  // "salesValue"
    QString partyColumn;  // "customerId" or "supplierId"
    QString originColumn; // returns: the invoice the goods came with; empty otherwise
    QString detailTable;  // "salesDetails"
    QString priceColumn;  // "sellingPrice" or "purchasePrice"
    QString name;         // "sales", "purchase", "salesReturn", "purchaseReturn"
    QString ledgerType;   // "Sales", "Purchase", "SalesReturn", "PurchaseReturn"
    QString stockStatus;  // "Out" or "In"
    int stockDirection;   // -1 takes goods out of stock, +1 brings them in
};

const InvoiceKindInfo& invoiceKindInfo(InvoiceKind kind);

} // namespace orvanta

#pragma once

#include "billing/invoice_saving.h"
#include "db/db_helper.h"

namespace orvanta::test {

// A few rows in the SQL both engines take, for the tests that run on either.
struct StoreShop {
    // A product with its one product-supplier link ("PS-<id>") and stock.
    static qint64 addProduct(DBHelper& db, const QString& name, double stock);
    static QString linkOf(qint64 productId) { return QStringLiteral("PS-%1").arg(productId); }
    // NaN when the product has no stock record.
    static double stockOf(DBHelper& db, qint64 productId);
    static void setBarcode(DBHelper& db, qint64 productId, const QString& barcode);
    static qint64 addCustomer(DBHelper& db, const QString& name);
    // A sale of whole units at 10 a unit.
    static InvoiceDraft sale(qint64 customerId,
                             const QList<std::pair<qint64, double>>& productsAndQuantities,
                             const QString& productName = QStringLiteral("Item"));
};

} // namespace orvanta::test

/*
 * Fills a shop database with the few rows a sale needs and builds invoice drafts that refer to
 * them. The product's own id ties it together: the supplier link is computed from it by linkOf, so
 * a draft can name the link without a lookup. Add products and customers first, then pass their
 * ids to the sale. The draft is only built in memory here; the caller saves it.
 */
#include "db/store/store_shop.h"

#include <limits>

namespace orvanta::test {

qint64 StoreShop::addProduct(DBHelper& db, const QString& name, double stock) {
    // Comes first because the two inserts below need the new id.
    const qint64 product = db.insert(
        QStringLiteral("INSERT INTO products (productName, uom, nonStock, activeOrNot, HSNCode) "
                       "VALUES (?, 'pcs', 0, 'Y', '1006')"),
        {name});
    db.execute(QStringLiteral("INSERT INTO productSupplier (productSupplierId, productId, "
                              "supplierId, purchasePrice, mrp, sellingPrice) VALUES (?, ?, 1, 8, "
                              "12, 10)"),
               {linkOf(product), product});
    db.execute(QStringLiteral("INSERT INTO inventory (productId, productSupplierId, currentStock, "
                              "status) VALUES (?, ?, ?, 'Active')"),
               {product, linkOf(product), stock});
    return product;
}

double StoreShop::stockOf(DBHelper& db, qint64 productId) {
    const std::optional<DbRow> record = db.queryFirst(
        QStringLiteral("SELECT currentStock FROM inventory WHERE productId = ?"), {productId});
    // NaN compares unequal to every number, so a missing record fails a test's stock check, where
    // 0 could pass for sold out.
    return record ? record->value(QStringLiteral("currentStock")).toDouble()
                  : std::numeric_limits<double>::quiet_NaN();
}

void StoreShop::setBarcode(DBHelper& db, qint64 productId, const QString& barcode) {
    db.execute(QStringLiteral("UPDATE products SET barCodeNumber = ? WHERE productId = ?"),
               {barcode, productId});
}

qint64 StoreShop::addCustomer(DBHelper& db, const QString& name) {
    // The contact number is padded from the name's length: "Anil" ends in 00004. Names of equal
    // length share a number, so don't look customers up by it.
    return db.insert(QStringLiteral("INSERT INTO customer (customerName, contactNumber) VALUES "
                                    "(?, ?)"),
                     {name, QStringLiteral("98470%1").arg(name.size(), 5, 10, QLatin1Char('0'))});
}

InvoiceDraft StoreShop::sale(qint64 customerId,
                             const QList<std::pair<qint64, double>>& productsAndQuantities,
                             const QString& productName) {
    InvoiceDraft draft;
    draft.kind = InvoiceKind::Sales;
    draft.invoiceDate = DBHelper::nowText();
    draft.partyId = customerId;
    draft.userId = 1;
    draft.userName = QStringLiteral("Admin");
    for (const auto& [product, quantity] : productsAndQuantities) {
        SavingLine line;
        line.productId = product;
        line.productName = productName;
        line.productSupplierId = linkOf(product);
        line.quantity = quantity;
        // Same price and mrp as the row addProduct writes.
        line.unitPrice = 10;
        line.mrp = 12.0;
        line.uom = QStringLiteral("pcs");
        draft.lines.append(line);
        // Keeps the total in step with the lines: 2 and 3 units add 20 + 30 = 50.
        draft.value += 10 * quantity;
    }
    return draft;
}

} // namespace orvanta::test

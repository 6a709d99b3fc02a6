/*
 * Saves the whole product form as one unit and looks up products that share a bar code.
 * saveProduct writes the product row first because its id is needed for the price record, whose
 * key is in turn needed for the stock record. Each step either updates the row it finds or inserts
 * a new one. Problems inside the transaction are raised as exceptions, so that a single handler
 * turns them into the returned Failure and the commit is skipped.
 */
#include "db/product_saving.h"

#include "db/db_error.h"
#include "db/db_helper.h"
#include "db/transaction.h"
#include "platform/console.h"

namespace orvanta {

namespace {
// Turns an UPDATE that matched nothing, which SQL accepts silently, into an exception that
// abandons the whole save. With "The price record" the text becomes "The price record was not
// found". More than one changed row is refused as well.
void expectOneRow(int changed, const QString& what) {
    if (changed != 1)
        throw DbError(what + QStringLiteral(" was not found"));
}
} // namespace

// The result is filled in along the way but returned only after the commit, so a caller never
// receives ids from a save that was given up.
Result<SavedProduct> saveProduct(DBHelper& db, const ProductSave& save) {
    SavedProduct result;
    try {
        // Declared inside the try block, so an exception ends the transaction before the handler
        // below starts logging.
        Transaction transaction(db);
        const ProductFields& p = save.product;
        qint64 id = 0;
        if (!save.productId) {
            id = db.insert(
                QStringLiteral("INSERT INTO products ( productName, categoryId, brandId, "
                               "location, uom, taxMode, nonStock, description, productImage, "
                               "activeOrNot, HSNCode, barCodeNumber, taxId, discountId ) VALUES "
                               "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {p.productName.trimmed(), p.categoryId, p.brandId, p.location, p.uom, p.taxMode,
                 p.nonStock, p.description, p.productImage, p.activeOrNot, p.HSNCode,
                 p.barCodeNumber, p.taxId, p.discountId});
            // The id becomes part of the price record's key and is stored in both dependent rows,
            // so an unusable one must stop the save here.
            if (id <= 0)
                throw DbError(QStringLiteral("The product was not added"));
        } else {
            id = *save.productId;
            // A null category, brand or picture keeps the stored one.
            expectOneRow(
                db.executeCountingChanges(
                    QStringLiteral(
                        "UPDATE products SET productName = ?, categoryId = COALESCE(?, "
                        "categoryId), brandId = COALESCE(?, brandId), location = ?, uom = ?, "
                        "taxMode = ?, nonStock = ?, description = ?, productImage = COALESCE(?, "
                        "productImage), activeOrNot = ?, HSNCode = ?, barCodeNumber = ?, taxId = "
                        "?, discountId = ? WHERE productId = ?"),
                    {p.productName, p.categoryId, p.brandId, p.location, p.uom, p.taxMode,
                     p.nonStock, p.description, p.productImage, p.activeOrNot, p.HSNCode,
                     p.barCodeNumber, p.taxId, p.discountId, id}),
                QStringLiteral("The product"));
        }
        result.productId = id;

        // Without a supplier there is no key to hang stock on, so the stock levels, status and
        // dates in the save are ignored and productSupplierId stays empty.
        if (save.pricing) {
            const ProductPricing& price = *save.pricing;
            // Searched by the product and supplier columns, not by a rebuilt key, because
            // updateProductSupplier can change those columns and leave the key. If record "12-3"
            // now belongs to supplier 5, a save for 12 and 5 finds it and goes on with "12-3";
            // only an unknown pair gets the new key "12-5".
            const std::optional<DbRow> known = db.queryFirst(
                QStringLiteral("SELECT productSupplierId FROM productSupplier WHERE productId = ? "
                               "AND supplierId = ? LIMIT 1"),
                {id, price.supplierId});
            const QString key = known ? known->value(QStringLiteral("productSupplierId")).toString()
                                      : productSupplierKey(id, price.supplierId);
            if (known)
                expectOneRow(db.executeCountingChanges(
                                 QStringLiteral("UPDATE productSupplier SET purchasePrice = ?, "
                                                "mrp = ?, sellingPrice = ? WHERE "
                                                "productSupplierId = ?"),
                                 {price.purchasePrice, price.mrp, price.sellingPrice, key}),
                             QStringLiteral("The price record"));
            else
                db.execute(QStringLiteral("INSERT INTO productSupplier ( productSupplierId, "
                                          "productId, supplierId, purchasePrice, mrp, "
                                          "sellingPrice ) VALUES (?, ?, ?, ?, ?, ?)"),
                           {key, id, price.supplierId, price.purchasePrice, price.mrp,
                            price.sellingPrice});

            const QString now = DBHelper::nowText();
            // Should several stock records share the key, the one with the lowest inventoryId is
            // chosen each time, and the update below addresses it by that id, leaving the others
            // alone.
            const std::optional<DbRow> stock =
                db.queryFirst(QStringLiteral("SELECT inventoryId, entryBy FROM inventory WHERE "
                                             "productSupplierId = ? ORDER BY inventoryId LIMIT 1"),
                              {key});
            if (stock) {
                // The first entry user survives later edits; the current user fills the gap only
                // when none is stored. The entry date comes from the form, so the caller must pass
                // the stored date back to keep it.
                const QVariant storedEntryBy = stock->value(QStringLiteral("entryBy"));
                expectOneRow(
                    db.executeCountingChanges(
                        QStringLiteral("UPDATE inventory SET productId = ?, minimumStock = ?, "
                                       "maximumStock = ?, reorderLevel = ?, currentStock = ?, "
                                       "entryBy = ?, entryDate = ?, editedBy = ?, editedDate = "
                                       "?, status = ? WHERE inventoryId = ?"),
                        {id, save.minimumStock, save.maximumStock, save.reorderLevel,
                         save.currentStock,
                         storedEntryBy.isNull() ? QVariant(save.userName) : storedEntryBy,
                         save.entryDate.trimmed(), save.userName, now, save.status.trimmed(),
                         stock->value(QStringLiteral("inventoryId"))}),
                    QStringLiteral("The stock record"));
            } else {
                // A new record takes the current time as its entry date, whatever entryDate the
                // save carries, and starts with the same user and time for entry and edit.
                db.execute(QStringLiteral("INSERT INTO inventory ( productId, productSupplierId, "
                                          "minimumStock, maximumStock, reorderLevel, "
                                          "currentStock, entryBy, entryDate, editedBy, "
                                          "editedDate, status ) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
                                          "?, ?, ?)"),
                           {id, key, save.minimumStock, save.maximumStock, save.reorderLevel,
                            save.currentStock, save.userName, now, save.userName, now,
                            save.status.trimmed()});
            }
            result.productSupplierId = key;
        }
        // Must stay the last step inside the try: all checks have passed by now, and an exception
        // from the commit itself is still reported as a failed save.
        transaction.commit();
    } catch (const std::exception& e) {
        console(QStringLiteral("Save product failed: ") + errorText(e));
        return std::unexpected(Failure::ofSave(e));
    }
    return result;
}

// Used to find a clash before a bar code is given to a product. With exceptProductId 12, product
// 12 may keep its own code, while product 15 with that code is returned. For a new product the id
// is bound as null, and the null-aware comparison then holds for every stored id; a plain <>
// against null would match no row and hide each clash.
std::optional<DbRow> productWithBarcode(DBHelper& db, const QString& barcode,
                                        const std::optional<qint64>& exceptProductId) {
    const QString code = barcode.trimmed();
    if (code.isEmpty())
        return std::nullopt;
    // The server has no IS between values.
    return db.queryFirst(db.onServer()
                             ? QStringLiteral("SELECT productId, productName FROM products WHERE "
                                              "barCodeNumber = ? AND productId IS DISTINCT FROM "
                                              "? LIMIT 1")
                             : QStringLiteral("SELECT productId, productName FROM products WHERE "
                                              "barCodeNumber = ? AND productId IS NOT ? LIMIT 1"),
                         {code, exceptProductId ? QVariant(*exceptProductId) : QVariant()});
}

} // namespace orvanta

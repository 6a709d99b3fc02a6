/*
 * Runs the SQL that reads and changes products, their per-supplier price records and their stock
 * records, on a DBHelper that the operation classes borrow by reference and which must outlive
 * them. The id from inserting a product goes into the price record's key, and the stock record
 * carries that key, so records are built in the order product, price, stock and taken apart in
 * reverse. Writes run inside reported(), which hands failures back as a Result, while the plain
 * list reads let errors propagate. The updates that address one row by its own id or key read it
 * first, both to notice that it is gone and to fill in columns the caller left null.
 */
#include "db/product_operations.h"

#include "db/db_error.h"
#include "db/db_helper.h"
#include "db/reported.h"
#include "db/transaction.h"
#include "platform/console.h"

namespace orvanta {

namespace {
// Null here means "not given", so a column that goes through this cannot be cleared: a null
// brandId over a stored 7 writes 7 again. The column text must match a name in the row that was
// read.
QVariant storedIfNull(const QVariant& given, const DbRow& stored, const QString& column) {
    return given.isNull() ? stored.value(column) : given;
}
} // namespace

// Depends on the order of its arguments: product 12 from supplier 3 gives "12-3", while swapping
// them gives "3-12", the key of another pair.
QString productSupplierKey(qint64 productId, qint64 supplierId) {
    return QString::number(productId) + QLatin1Char('-') + QString::number(supplierId);
}

// ---- Products ----

Result<qint64> ProductOperations::insertProduct(const ProductFields& p) {
    // The values are bound by position, so the column list, the fourteen question marks and the
    // value list must change together. The returned number is what later writes need to build the
    // product's price and stock records.
    return reported(QStringLiteral("Insert product failed: "), [&] {
        return m_db.insert(
            QStringLiteral("INSERT INTO products ( productName, categoryId, brandId, location, "
                           "uom, taxMode, nonStock, description, productImage, activeOrNot, "
                           "HSNCode, barCodeNumber, taxId, discountId ) VALUES (?, ?, ?, ?, ?, ?, "
                           "?, ?, ?, ?, ?, ?, ?, ?)"),
            {p.productName.trimmed(), p.categoryId, p.brandId, p.location, p.uom, p.taxMode,
             p.nonStock, p.description, p.productImage, p.activeOrNot, p.HSNCode, p.barCodeNumber,
             p.taxId, p.discountId});
    });
}

// An update takes two steps: the stored row is read, then the columns are written back with the
// kept ones filled in from it. Columns that do not go through storedIfNull take the given value
// even when it is null, so a caller must supply all of those, not only the ones it changed.
Result<void> ProductOperations::updateProduct(qint64 productId, const ProductFields& p) {
    // The return type is spelled out because the body returns both a Failure and an empty success,
    // from which the compiler cannot deduce one type.
    return reported(QStringLiteral("Update product failed: "), [&]() -> Result<void> {
        const auto stored = m_db.queryFirst(
            QStringLiteral("SELECT * FROM products WHERE productId = ?"), {productId});
        // An UPDATE that matches no row is no error in SQL, so this test is what tells a vanished
        // product from a saved one. It also guards the dereferences of stored below.
        if (!stored)
            return std::unexpected(
                Failure::notFound(QStringLiteral("The product is no longer there")));
        m_db.execute(
            QStringLiteral("UPDATE products SET productName = ?, categoryId = ?, brandId = ?, "
                           "location = ?, uom = ?, taxMode = ?, nonStock = ?, description = ?, "
                           "productImage = ?, activeOrNot = ?, HSNCode = ?, barCodeNumber = ?, "
                           "taxId = ?, discountId = ?, taxMode = ? WHERE productId = ?"),
            {p.productName, storedIfNull(p.categoryId, *stored, QStringLiteral("categoryId")),
             storedIfNull(p.brandId, *stored, QStringLiteral("brandId")), p.location, p.uom,
             p.taxMode, p.nonStock, p.description,
             storedIfNull(p.productImage, *stored, QStringLiteral("productImage")), p.activeOrNot,
             p.HSNCode, p.barCodeNumber, p.taxId, p.discountId, p.taxMode, productId});
        return {};
    });
}

// With a null productSupplierId the stock, the price records and the product row all go; with a
// key only that supplier's stock and price record go and the product row stays, even if that was
// its last supplier. It does not consult canDeleteProduct, so that question has to be asked
// beforehand.
Result<void> ProductOperations::deleteProduct(qint64 productId, const QVariant& productSupplierId) {
    return reported(QStringLiteral("Delete product failed: "), [&] {
        // The deletes span up to three tables and count only once commit is reached, so a failure
        // halfway does not leave a product stripped of part of its records.
        Transaction transaction(m_db);
        const QString deleteStock =
            QStringLiteral("DELETE FROM inventory WHERE productSupplierId = ?");
        // Stock is deleted by link key, so the keys must be read before the price records go. For
        // product 12 with links "12-3" and "12-5", the stock of both is removed first, then both
        // links, then the product.
        if (productSupplierId.isNull()) {
            const DbRows links = m_db.query(
                QStringLiteral("SELECT productSupplierId FROM productSupplier WHERE productId = ?"),
                {productId});
            for (const DbRow& link : links)
                m_db.execute(deleteStock, {link.value(QStringLiteral("productSupplierId"))});
            m_db.execute(QStringLiteral("DELETE FROM productSupplier WHERE productId = ?"),
                         {productId});
            m_db.execute(QStringLiteral("DELETE FROM products WHERE productId = ?"), {productId});
        } else {
            m_db.execute(deleteStock, {productSupplierId});
            m_db.execute(QStringLiteral("DELETE FROM productSupplier WHERE productSupplierId = ?"),
                         {productSupplierId});
        }
        transaction.commit();
    });
}

// Purchase and sales lines are matched by product, not by supplier. Given a link key, the join
// only finds the link's product, so "12-3" is refused as soon as product 12 stands on a line,
// whichever supplier that line concerned.
Result<bool> ProductOperations::canDeleteProduct(qint64 productId,
                                                 const QVariant& productSupplierId) {
    return reported(QStringLiteral("Error checking product dependencies: "), [&] {
        bool bought = false;
        bool sold = false;
        if (productSupplierId.isNull()) {
            bought = m_db.exists(
                QStringLiteral("SELECT 1 FROM purchaseDetails WHERE productId = ? LIMIT 1"),
                {productId});
            sold = m_db.exists(
                QStringLiteral("SELECT 1 FROM salesDetails WHERE productId = ? LIMIT 1"),
                {productId});
        } else {
            bought = m_db.exists(
                QStringLiteral(
                    "SELECT 1 FROM purchaseDetails pd JOIN productSupplier ps ON "
                    "pd.productId = ps.productId WHERE ps.productSupplierId = ? LIMIT 1"),
                {productSupplierId});
            sold = m_db.exists(
                QStringLiteral(
                    "SELECT 1 FROM salesDetails sd JOIN productSupplier ps ON "
                    "sd.productId = ps.productId WHERE ps.productSupplierId = ? LIMIT 1"),
                {productSupplierId});
        }
        return !bought && !sold;
    });
}

// ---- Price records ----

Result<void> ProductSupplierOperations::insertProductSupplier(qint64 productId, qint64 supplierId,
                                                              const QVariant& purchasePrice,
                                                              const QVariant& mrp,
                                                              const QVariant& sellingPrice) {
    // The key is derived here and not taken from the caller, so the same product and supplier
    // produce the same key each time, in step with the key saveProduct builds for a new pair.
    return reported(QStringLiteral("Insert productSupplier failed: "), [&] {
        m_db.execute(QStringLiteral("INSERT INTO productSupplier ( productSupplierId, productId, "
                                    "supplierId, purchasePrice, mrp, sellingPrice ) VALUES (?, ?, "
                                    "?, ?, ?, ?)"),
                     {productSupplierKey(productId, supplierId), productId, supplierId,
                      purchasePrice, mrp, sellingPrice});
    });
}

// The key itself is never rewritten, even when productId or supplierId changes. A record "12-3"
// moved to supplier 5 keeps the key "12-3", and the stock records that refer to it stay attached.
// Code that looks for a pair should therefore search the two columns and not rebuild the key.
Result<void> ProductSupplierOperations::updateProductSupplier(
    const QString& productSupplierId, const QVariant& productId, const QVariant& supplierId,
    const QVariant& purchasePrice, const QVariant& mrp, const QVariant& sellingPrice) {
    return reported(QStringLiteral("Update productSupplier failed: "), [&]() -> Result<void> {
        const auto stored = m_db.queryFirst(
            QStringLiteral("SELECT * FROM productSupplier WHERE productSupplierId = ?"),
            {productSupplierId});
        if (!stored)
            return std::unexpected(
                Failure::notFound(QStringLiteral("The price record is no longer there")));
        m_db.execute(QStringLiteral("UPDATE productSupplier SET productId = ?, supplierId = ?, "
                                    "purchasePrice = ?, mrp = ?, sellingPrice = ? WHERE "
                                    "productSupplierId = ?"),
                     {storedIfNull(productId, *stored, QStringLiteral("productId")),
                      storedIfNull(supplierId, *stored, QStringLiteral("supplierId")),
                      purchasePrice, mrp, sellingPrice, productSupplierId});
        return {};
    });
}

DbRows ProductSupplierOperations::getAllProductSuppliers() {
    return m_db.query(QStringLiteral("SELECT * FROM productSupplier"));
}

// ---- Stock records ----

Result<void> InventoryOperations::insertInventory(const InventoryFields& i) {
    return reported(QStringLiteral("Insert inventory failed: "), [&] {
        // Taken once, so a record given neither date gets the same entry and edit time.
        const QString now = DBHelper::nowText();
        m_db.execute(QStringLiteral("INSERT INTO inventory ( productId, productSupplierId, "
                                    "minimumStock, maximumStock, reorderLevel, currentStock, "
                                    "entryBy, entryDate, editedBy, editedDate, status ) VALUES "
                                    "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {i.productId, i.productSupplierId, i.minimumStock, i.maximumStock,
                      i.reorderLevel, i.currentStock, i.entryBy,
                      i.entryDate.isNull() ? QVariant(now) : i.entryDate, i.editedBy,
                      i.editedDate.isNull() ? QVariant(now) : i.editedDate, i.status});
    });
}

// Entry user and entry date are overwritten along with the rest. A caller that wants to change
// only the stock levels has to pass the stored values of the other columns back in, or use
// updateInventoryByProductSupplierId for a plain stock movement.
Result<void> InventoryOperations::updateInventory(qint64 inventoryId, const InventoryFields& i) {
    return reported(QStringLiteral("Update inventory failed: "), [&]() -> Result<void> {
        const auto stored = m_db.queryFirst(
            QStringLiteral("SELECT * FROM inventory WHERE inventoryId = ?"), {inventoryId});
        if (!stored)
            return std::unexpected(
                Failure::notFound(QStringLiteral("The stock record is no longer there")));
        m_db.execute(
            QStringLiteral("UPDATE inventory SET productId = ?, productSupplierId = ?, "
                           "minimumStock = ?, maximumStock = ?, reorderLevel = ?, "
                           "currentStock = ?, entryBy = ?, entryDate = ?, editedBy = ?, "
                           "editedDate = ?, status = ? WHERE inventoryId = ?"),
            {storedIfNull(i.productId, *stored, QStringLiteral("productId")),
             storedIfNull(i.productSupplierId, *stored, QStringLiteral("productSupplierId")),
             i.minimumStock, i.maximumStock, i.reorderLevel, i.currentStock, i.entryBy, i.entryDate,
             i.editedBy, i.editedDate, i.status, inventoryId});
        return {};
    });
}

// The stock given is the new total and not a difference: after selling 3 of 40 the caller passes
// 37. A null currentStock or editedBy keeps what is stored, but editedDate is written as given, so
// a null clears it.
Result<void> InventoryOperations::updateInventoryByProductSupplierId(
    const QVariant& productSupplierId, const QVariant& currentStock, const QVariant& editedBy,
    const QVariant& editedDate) {
    return reported(QStringLiteral("Update inventory by productSupplierId failed: "), [&] {
        // Only the columns that change: naming an indexed column here, even set to
        // itself, rewrites its index entry on every line of every save.
        m_db.execute(
            QStringLiteral("UPDATE inventory SET currentStock = COALESCE(?, currentStock), "
                           "editedBy = COALESCE(?, editedBy), editedDate = ? WHERE "
                           "productSupplierId = ?"),
            {currentStock, editedBy, editedDate, productSupplierId});
    });
}

DbRows InventoryOperations::getAllInventory() {
    return m_db.query(QStringLiteral("SELECT * FROM inventory"));
}

DbRows InventoryOperations::getInventoryByProductId(const QVariant& productId) {
    return m_db.query(QStringLiteral("SELECT * FROM inventory WHERE productId = ?"), {productId});
}

// ---- Views ----

DbRows ProductDetailsViewOperations::getAllProductDetails() {
    return m_db.query(QStringLiteral("SELECT * FROM productDetails"));
}

// Takes the first matching line without an ORDER BY, so if the view holds several lines for a
// product, which one comes back is not fixed.
std::optional<DbRow> ProductDetailsViewOperations::getProductDetails(const QVariant& productId) {
    return m_db.queryFirst(QStringLiteral("SELECT * FROM productDetails WHERE productId = ?"),
                           {productId});
}

// Unlike the other view reads, a failure comes back inside the Result, with a wording of its own,
// and is not left to propagate.
Result<DbRows> BarcodeDataOperations::getAllProductDetailsFromView() {
    return reported(QStringLiteral("Error fetching all product details: "),
                    QStringLiteral("The products could not be read"), [&] {
                        return m_db.query(QStringLiteral("SELECT * FROM view_productDetails_UBQ"));
                    });
}

} // namespace orvanta

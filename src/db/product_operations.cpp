#include "db/product_operations.h"

#include "db/attempt.h"
#include "db/db_error.h"
#include "db/db_helper.h"
#include "db/transaction.h"
#include "platform/console.h"

namespace orvanta {

namespace {
QVariant storedIfNull(const QVariant& given, const DbRow& stored, const QString& column) {
    return given.isNull() ? stored.value(column) : given;
}
} // namespace

QString productSupplierKey(qint64 productId, qint64 supplierId) {
    return QString::number(productId) + QLatin1Char('-') + QString::number(supplierId);
}

// ---- Products ----

qint64 ProductOperations::insertProduct(const ProductFields& p) {
    try {
        return m_db.insert(
            QStringLiteral("INSERT INTO products ( productName, categoryId, brandId, location, "
                           "uom, taxMode, nonStock, description, productImage, activeOrNot, "
                           "HSNCode, barCodeNumber, taxId, discountId ) VALUES (?, ?, ?, ?, ?, ?, "
                           "?, ?, ?, ?, ?, ?, ?, ?)"),
            {p.productName.trimmed(), p.categoryId, p.brandId, p.location, p.uom, p.taxMode,
             p.nonStock, p.description, p.productImage, p.activeOrNot, p.HSNCode, p.barCodeNumber,
             p.taxId, p.discountId});
    } catch (const std::exception& e) {
        console(QStringLiteral("Insert product failed: ") + errorText(e));
        return 0;
    }
}

bool ProductOperations::updateProduct(qint64 productId, const ProductFields& p) {
    return attempt(QStringLiteral("Update product failed: "), [&] {
        const auto stored = m_db.queryFirst(
            QStringLiteral("SELECT * FROM products WHERE productId = ?"), {productId});
        if (!stored)
            return false;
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
        return true;
    });
}

bool ProductOperations::deleteProduct(qint64 productId, const QVariant& productSupplierId) {
    return attempt(QStringLiteral("Delete product failed: "), [&] {
        Transaction transaction(m_db);
        const QString deleteStock =
            QStringLiteral("DELETE FROM inventory WHERE productSupplierId = ?");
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
        return true;
    });
}

bool ProductOperations::canDeleteProduct(qint64 productId, const QVariant& productSupplierId) {
    return attempt(QStringLiteral("Error checking product dependencies: "), [&] {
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

bool ProductSupplierOperations::insertProductSupplier(qint64 productId, qint64 supplierId,
                                                      const QVariant& purchasePrice,
                                                      const QVariant& mrp,
                                                      const QVariant& sellingPrice) {
    return attempt(QStringLiteral("Insert productSupplier failed: "), [&] {
        m_db.execute(QStringLiteral("INSERT INTO productSupplier ( productSupplierId, productId, "
                                    "supplierId, purchasePrice, mrp, sellingPrice ) VALUES (?, ?, "
                                    "?, ?, ?, ?)"),
                     {productSupplierKey(productId, supplierId), productId, supplierId,
                      purchasePrice, mrp, sellingPrice});
        return true;
    });
}

bool ProductSupplierOperations::updateProductSupplier(
    const QString& productSupplierId, const QVariant& productId, const QVariant& supplierId,
    const QVariant& purchasePrice, const QVariant& mrp, const QVariant& sellingPrice) {
    return attempt(QStringLiteral("Update productSupplier failed: "), [&] {
        const auto stored = m_db.queryFirst(
            QStringLiteral("SELECT * FROM productSupplier WHERE productSupplierId = ?"),
            {productSupplierId});
        if (!stored)
            return false;
        m_db.execute(QStringLiteral("UPDATE productSupplier SET productId = ?, supplierId = ?, "
                                    "purchasePrice = ?, mrp = ?, sellingPrice = ? WHERE "
                                    "productSupplierId = ?"),
                     {storedIfNull(productId, *stored, QStringLiteral("productId")),
                      storedIfNull(supplierId, *stored, QStringLiteral("supplierId")),
                      purchasePrice, mrp, sellingPrice, productSupplierId});
        return true;
    });
}

DbRows ProductSupplierOperations::getAllProductSuppliers() {
    return m_db.query(QStringLiteral("SELECT * FROM productSupplier"));
}

// ---- Stock records ----

bool InventoryOperations::insertInventory(const InventoryFields& i) {
    return attempt(QStringLiteral("Insert inventory failed: "), [&] {
        const QString now = DBHelper::nowText();
        m_db.execute(QStringLiteral("INSERT INTO inventory ( productId, productSupplierId, "
                                    "minimumStock, maximumStock, reorderLevel, currentStock, "
                                    "entryBy, entryDate, editedBy, editedDate, status ) VALUES "
                                    "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {i.productId, i.productSupplierId, i.minimumStock, i.maximumStock,
                      i.reorderLevel, i.currentStock, i.entryBy,
                      i.entryDate.isNull() ? QVariant(now) : i.entryDate, i.editedBy,
                      i.editedDate.isNull() ? QVariant(now) : i.editedDate, i.status});
        return true;
    });
}

bool InventoryOperations::updateInventory(qint64 inventoryId, const InventoryFields& i) {
    return attempt(QStringLiteral("Update inventory failed: "), [&] {
        const auto stored = m_db.queryFirst(
            QStringLiteral("SELECT * FROM inventory WHERE inventoryId = ?"), {inventoryId});
        if (!stored)
            return false;
        m_db.execute(
            QStringLiteral("UPDATE inventory SET productId = ?, productSupplierId = ?, "
                           "minimumStock = ?, maximumStock = ?, reorderLevel = ?, "
                           "currentStock = ?, entryBy = ?, entryDate = ?, editedBy = ?, "
                           "editedDate = ?, status = ? WHERE inventoryId = ?"),
            {storedIfNull(i.productId, *stored, QStringLiteral("productId")),
             storedIfNull(i.productSupplierId, *stored, QStringLiteral("productSupplierId")),
             i.minimumStock, i.maximumStock, i.reorderLevel, i.currentStock, i.entryBy, i.entryDate,
             i.editedBy, i.editedDate, i.status, inventoryId});
        return true;
    });
}

bool InventoryOperations::updateInventoryByProductSupplierId(const QVariant& productSupplierId,
                                                             const QVariant& currentStock,
                                                             const QVariant& editedBy,
                                                             const QVariant& editedDate) {
    return attempt(QStringLiteral("Update inventory by productSupplierId failed: "), [&] {
        m_db.execute(
            QStringLiteral("UPDATE inventory SET productId = COALESCE(?, productId), minimumStock "
                           "= COALESCE(?, minimumStock), maximumStock = COALESCE(?, "
                           "maximumStock), reorderLevel = COALESCE(?, reorderLevel), currentStock "
                           "= COALESCE(?, currentStock), status = COALESCE(?, status), editedBy = "
                           "COALESCE(?, editedBy), editedDate = ? WHERE productSupplierId = ?"),
            {QVariant(), QVariant(), QVariant(), QVariant(), currentStock, QVariant(), editedBy,
             editedDate, productSupplierId});
        return true;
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

std::optional<DbRow> ProductDetailsViewOperations::getProductDetails(const QVariant& productId) {
    return m_db.queryFirst(QStringLiteral("SELECT * FROM productDetails WHERE productId = ?"),
                           {productId});
}

DbRows BarcodeDataOperations::getAllProductDetailsFromView() {
    try {
        return m_db.query(QStringLiteral("SELECT * FROM view_productDetails_UBQ"));
    } catch (const std::exception& e) {
        console(QStringLiteral("Error fetching all product details: ") + errorText(e));
        return {};
    }
}

} // namespace orvanta

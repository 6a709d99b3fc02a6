#pragma once

#include "db/db_row.h"
#include "db/failure.h"

#include <QVariant>

#include <optional>

namespace orvanta {

class DBHelper;

// Columns of a products row, in the insert's order.
struct ProductFields {
    QString productName;
    QVariant categoryId;
    QVariant brandId;
    QVariant location;
    QVariant uom;
    QVariant taxMode;
    QVariant nonStock;
    QVariant description;
    QVariant productImage;
    QVariant activeOrNot;
    QVariant HSNCode;
    QVariant barCodeNumber;
    QVariant taxId;
    QVariant discountId;
};

// The key of a product's price and stock records from one supplier: "12-3".
QString productSupplierKey(qint64 productId, qint64 supplierId);

class ProductOperations {
public:
    explicit ProductOperations(DBHelper& db) : m_db(db) {}
    Result<qint64> insertProduct(const ProductFields& product);
    // Null categoryId, brandId and productImage keep the stored values.
    Result<void> updateProduct(qint64 productId, const ProductFields& product);
    // The whole product, or only one supplier's price and stock records; one transaction.
    Result<void> deleteProduct(qint64 productId, const QVariant& productSupplierId = QVariant());
    // False once the product stands on any purchase or sales line.
    Result<bool> canDeleteProduct(qint64 productId, const QVariant& productSupplierId = QVariant());

private:
    DBHelper& m_db;
};

class ProductSupplierOperations {
public:
    explicit ProductSupplierOperations(DBHelper& db) : m_db(db) {}
    Result<void> insertProductSupplier(qint64 productId, qint64 supplierId,
                                       const QVariant& purchasePrice, const QVariant& mrp,
                                       const QVariant& sellingPrice);
    // Null productId or supplierId keep the stored values; NotFound when no such record.
    Result<void> updateProductSupplier(const QString& productSupplierId, const QVariant& productId,
                                       const QVariant& supplierId, const QVariant& purchasePrice,
                                       const QVariant& mrp, const QVariant& sellingPrice);
    // Errors propagate.
    DbRows getAllProductSuppliers();

private:
    DBHelper& m_db;
};

// A new stock record; absent dates become now.
struct InventoryFields {
    QVariant productId;
    QVariant productSupplierId;
    QVariant currentStock;
    QVariant entryBy;
    QVariant status;
    QVariant minimumStock;
    QVariant maximumStock;
    QVariant reorderLevel;
    QVariant entryDate;
    QVariant editedBy;
    QVariant editedDate;
};

class InventoryOperations {
public:
    explicit InventoryOperations(DBHelper& db) : m_db(db) {}
    Result<void> insertInventory(const InventoryFields& inventory);
    // Null productId or productSupplierId keep the stored values; every other column
    // takes the value given, null included.
    Result<void> updateInventory(qint64 inventoryId, const InventoryFields& inventory);
    // The stock movement: sets the new absolute stock of one link's record.
    Result<void> updateInventoryByProductSupplierId(const QVariant& productSupplierId,
                                                    const QVariant& currentStock,
                                                    const QVariant& editedBy,
                                                    const QVariant& editedDate);
    // Errors propagate.
    DbRows getAllInventory();
    DbRows getInventoryByProductId(const QVariant& productId);

private:
    DBHelper& m_db;
};

class ProductDetailsViewOperations {
public:
    explicit ProductDetailsViewOperations(DBHelper& db) : m_db(db) {}
    // Errors propagate.
    DbRows getAllProductDetails();
    std::optional<DbRow> getProductDetails(const QVariant& productId);

private:
    DBHelper& m_db;
};

class BarcodeDataOperations {
public:
    explicit BarcodeDataOperations(DBHelper& db) : m_db(db) {}
    Result<DbRows> getAllProductDetailsFromView();

private:
    DBHelper& m_db;
};

} // namespace orvanta

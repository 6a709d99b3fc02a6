#pragma once

#include "db/failure.h"
#include "db/product_operations.h"

#include <QString>

#include <optional>

namespace orvanta {

class DBHelper;

// One supplier's prices for a product.
struct ProductPricing {
    qint64 supplierId = 0;
    double purchasePrice = 0;
    double mrp = 0;
    double sellingPrice = 0;
};

// Everything the product form writes: the product row, and with a supplier its
// price record and stock record.
struct ProductSave {
    std::optional<qint64> productId; // none for a new product
    ProductFields product;
    std::optional<ProductPricing> pricing;
    QVariant maximumStock, minimumStock, reorderLevel;
    double currentStock = 0;
    QString status;
    QString entryDate; // kept on an existing stock record
    QString userName;
};

struct SavedProduct {
    qint64 productId = 0;
    QString productSupplierId; // empty without a supplier
};

// Writes product, price record and stock record in one transaction, each write
// checked; on any failure nothing is left written (the failure in the words a
// save shows). The price and stock records are found by their keys.
Result<SavedProduct> saveProduct(DBHelper& db, const ProductSave& save);

// Another product whose bar code is `barcode` (its productId and productName),
// or none. Blank bar codes are never shared.
std::optional<DbRow> productWithBarcode(DBHelper& db, const QString& barcode,
                                        const std::optional<qint64>& exceptProductId);

} // namespace orvanta

#pragma once

#include "db/db_row.h"
#include "db/failure.h"
#include "db/product_saving.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace orvanta {

class DBHelper;

// The product screen's form without its window: the values as typed, the rules
// that stop a save (one set for F2 and the Save button) and the save itself.
struct ProductForm {
    // The fields a save needs filled.
    enum class Field {
        name,
        hsn,
        barcode,
        purchase,
        mrp,
        selling,
        maxStock,
        minStock,
        reorder,
        category,
        brand,
        unit,
        tax,
        discount,
        supplier
    };

    std::optional<qint64> productId; // none while adding
    QString name, hsn, barcode, description;
    QVariant categoryId, brandId, taxId, discountId, supplierId; // null: none picked
    QString unit;
    QString purchase, mrp, selling, maxStock, minStock, reorder;
    bool nonStock = false;
    std::optional<bool> storedNonStock; // what the stored product is
    bool active = true;
    QString picture;
    QString location = QStringLiteral("shop");
    QString taxMode = QStringLiteral("exclusive");
    QString currentStock = QStringLiteral("0");
    QString status;
    QString entryDate;
    QString userName; // the signed-in user, who stamps the stock record

    QList<Field> missing() const;
    // Why the form may not be saved as it stands (a missing field, a product
    // changing between stock and non-stock); empty when it may.
    QString refusal() const;
    // Another product with the typed bar code, which the counter would no
    // longer find; none for a blank one.
    Result<std::optional<DbRow>> barcodeOwner(DBHelper& db) const;
    // What is written: the product, and with a supplier its price and stock records.
    ProductSave request() const;
    // Writes the request in one transaction.
    Result<SavedProduct> save(DBHelper& db) const;
};

} // namespace orvanta

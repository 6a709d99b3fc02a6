#pragma once

#include "billing/product_catalogue.h"
#include "db/db_row.h"

#include <QHash>

#include <optional>
#include <vector>

namespace orvanta {

class DBHelper;

// First stock record's current stock per product, read in one query; a
// product without a record has none.
QHash<qint64, double> readStockByProduct(DBHelper& db);

// Rows held in memory as a catalogue, with an index by barcode (the first row
// with a code wins) so a scan costs one look-up however many rows there are.
class ProductRows : public ProductCatalogue {
public:
    ProductRows() = default;
    ProductRows(DbRows rows, QHash<qint64, double> stock);

    const DbRows& rows() const { return m_rows; }
    std::optional<DbRow> byBarcode(const QString& barcode) const override;
    DbRows suggestions(const QString& text, int limit = 50) const override;
    // Held rows are few (one supplier's, one invoice's): the first page has them all.
    DbRows listed(const QString& text, const std::optional<DbRow>& after, int) const override {
        return after ? DbRows() : matching(text);
    }
    // The stock figure read at loading; none for a product without a record.
    std::optional<double> stockOf(const QVariant& productId) const override;
    // Rows whose name or barcode contains the text (case ignored), in catalogue order.
    DbRows matching(const QString& text) const;
    // New figures for some products (after a bill moved their stock).
    void updateStock(const QHash<qint64, double>& stock);

protected:
    void assign(DbRows rows, QHash<qint64, double> stock);

private:
    // The rows whose lower-cased name or barcode contains the needle, in order.
    std::vector<int> hitsFor(const QString& needle) const;

    DbRows m_rows;
    QStringList m_names; // lower-cased, parallel to m_rows
    // Every row's lower-cased "name<TAB>barcode<LF>" in one text, searched in one
    // pass; m_starts holds where each row begins.
    QString m_haystack;
    std::vector<qsizetype> m_starts;
    QHash<QString, int> m_byBarcode;
    QHash<qint64, double> m_stock;
};

// One supplier's products as a purchase offers them, with each product's stock.
// Throws DbError.
ProductRows readSupplierProducts(DBHelper& db, const QVariant& supplierId);

// What the sales counter can sell: one row per product (its cheapest priced
// supplier link), kept when the product is non-stock or its first stock record
// is above 0. Nothing is held in memory: every question is one query walking an
// index, so opening the counter costs nothing and stock is always current.
class SaleableProducts : public ProductCatalogue {
public:
    explicit SaleableProducts(DBHelper& db);

    std::optional<DbRow> byBarcode(const QString& code) const override;
    DbRows suggestions(const QString& text, int limit = 50) const override;
    // In product order, each page resuming after the last product shown.
    DbRows listed(const QString& text, const std::optional<DbRow>& after, int limit) const override;
    // The first stock record's figure, read now.
    std::optional<double> stockOf(const QVariant& productId) const override;

private:
    DBHelper* m_db;
};

// Every supplier link of the product details view, or one supplier's, asked of
// the database question by question: what a return offers before its invoice
// is chosen, so opening the screen reads no products.
class ProductDetailsSearch : public ProductCatalogue {
public:
    // A null supplier: every supplier's links.
    ProductDetailsSearch(DBHelper& db, const QVariant& supplierId);

    std::optional<DbRow> byBarcode(const QString& code) const override;
    DbRows suggestions(const QString& text, int limit = 50) const override;
    // In (product, link) order, each page resuming after the last link shown.
    DbRows listed(const QString& text, const std::optional<DbRow>& after, int limit) const override;
    std::optional<double> stockOf(const QVariant& productId) const override;

private:
    DbRows read(const QString& tail, QVariantList values) const;

    DBHelper* m_db;
    QVariant m_supplierId;
};

} // namespace orvanta

/*
 * Replaces the stock views once per database, using the index on product names as the mark that it
 * has been done. Both stock listings read the lowest-numbered inventory record of a
 * product-supplier link, so several records do not repeat the link's row.
 */
#include "db/stock_report_views.h"

#include "db/db_helper.h"

namespace orvanta {

namespace {

// CROSS JOIN makes SQLite keep the written table order, which lets each view start from the
// intended table. suggestedOrder fills up to the maximum, or to the reorder level without one:
// with stock 4, level 10 and maximum 50 it is 46, without the maximum 6, and never below 0.
const char* const kStatements[] = {
    "CREATE INDEX ix_products_name ON products(productName)",
    "DROP VIEW IF EXISTS view_CurrentStock",
    "CREATE VIEW view_CurrentStock AS "
    "SELECT p.productId, p.productName, p.barCodeNumber, p.HSNCode, p.uom, s.supplierName, "
    "ps.productSupplierId, i.currentStock, i.reorderLevel, ps.purchasePrice, ps.sellingPrice, "
    "ps.mrp, COALESCE(i.currentStock, 0) * COALESCE(ps.purchasePrice, 0) AS stockValue "
    "FROM products p "
    "CROSS JOIN productSupplier ps ON ps.productId = p.productId "
    "LEFT JOIN supplier s ON s.supplierId = ps.supplierId "
    "LEFT JOIN inventory i ON i.inventoryId = (SELECT MIN(i2.inventoryId) FROM inventory i2 "
    "WHERE i2.productSupplierId = ps.productSupplierId) "
    "WHERE COALESCE(p.nonStock, 0) = 0 "
    "ORDER BY p.productName, s.supplierName",
    "DROP VIEW IF EXISTS view_ReorderItems",
    // The few records at or below their level are checked for being their link's
    // first record before the products are read.
    "CREATE VIEW view_ReorderItems AS "
    "SELECT p.productId, p.productName, p.barCodeNumber, p.uom, s.supplierName, "
    "ps.productSupplierId, i.currentStock, i.reorderLevel, i.minimumStock, i.maximumStock, "
    "MAX(COALESCE(i.maximumStock, i.reorderLevel) - COALESCE(i.currentStock, 0), 0) "
    "AS suggestedOrder "
    "FROM inventory i "
    "CROSS JOIN productSupplier ps ON ps.productSupplierId = i.productSupplierId "
    "JOIN products p ON p.productId = ps.productId "
    "LEFT JOIN supplier s ON s.supplierId = ps.supplierId "
    "WHERE i.reorderLevel IS NOT NULL AND COALESCE(i.currentStock, 0) <= i.reorderLevel "
    "AND i.inventoryId = (SELECT MIN(i2.inventoryId) FROM inventory i2 "
    "WHERE i2.productSupplierId = i.productSupplierId) "
    "AND COALESCE(p.nonStock, 0) = 0 "
    "ORDER BY p.productName, s.supplierName",
    "DROP VIEW IF EXISTS view_CurrentStock_Rows",
    "CREATE VIEW view_CurrentStock_Rows AS "
    "SELECT ps.productSupplierId FROM productSupplier ps "
    "JOIN products p ON p.productId = ps.productId "
    "WHERE COALESCE(p.nonStock, 0) = 0",
};

} // namespace

void ensureStockReportViews(DBHelper& db) {
    // A database that has the index is left alone, so a later change to kStatements does not reach
    // it.
    if (db.exists(QStringLiteral(
            "SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = 'ix_products_name'")))
        return;
    for (const char* statement : kStatements)
        db.execute(QString::fromLatin1(statement));
}

} // namespace orvanta

#include "db/report_operations.h"
#include "db/stock_report_views.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

// Two products named "Tea" from three suppliers, "apple" with no inventory record,
// "Salt" with no stock figure, "Butter" kept without stock and "Atta" with no
// supplier: only linked stock items show, by name (upper case before lower) and
// then by supplier. A link's first inventory record is its stock; a later one is
// ignored.
class StockReportViewsTest : public orvanta::test::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        const char* const rows[] = {
            "INSERT INTO supplier (supplierId, supplierName) VALUES (1, 'Zeta'), (2, 'Alpha'), "
            "(3, 'Mid')",
            "INSERT INTO products (productId, productName, nonStock) VALUES (1, 'Tea', 0), "
            "(2, 'apple', NULL), (3, 'Butter', 1), (4, 'Atta', 0), (5, 'Tea', 0), "
            "(6, 'Salt', 0)",
            "INSERT INTO productSupplier (productSupplierId, productId, supplierId, "
            "purchasePrice, sellingPrice, mrp) VALUES ('1-1', 1, 1, 10, 12, 13), "
            "('1-2', 1, 2, 12, 14, 15), ('2-3', 2, 3, 7, 8, 9), ('3-1', 3, 1, 5, 6, 7), "
            "('5-3', 5, 3, 4, 5, 6), ('6-2', 6, 2, 20, 22, 25)",
            "INSERT INTO inventory (inventoryId, productId, productSupplierId, currentStock, "
            "reorderLevel, maximumStock) VALUES (1, 1, '1-1', 5, 2, NULL), "
            "(2, 1, '1-1', 1, 50, NULL), (3, 1, '1-2', 3, NULL, NULL), (4, 3, '3-1', 0, 1, 5), "
            "(5, 5, '5-3', 1.5, 2, 10), (6, 6, '6-2', NULL, 3, NULL)",
        };
        for (const char* row : rows)
            m_db.execute(QString::fromLatin1(row));
    }

    DbRows stockRows() {
        return m_reports.getViewData({"view_CurrentStock", "", "", "no"}).value();
    }
    DbRows reorderRows() {
        return m_reports.getViewData({"view_ReorderItems", "", "", "no"}).value();
    }

    static QStringList links(const DbRows& rows) {
        QStringList result;
        for (const DbRow& row : rows)
            result.append(row.value("productSupplierId").toString());
        return result;
    }

    ReportDataOperations m_reports{m_db};
};

TEST_F(StockReportViewsTest, CurrentStockRowsFiguresAndOrder) {
    const DbRows rows = stockRows();
    ASSERT_EQ(links(rows), QStringList({"6-2", "1-2", "5-3", "1-1", "2-3"}));
    const struct {
        const char* supplier;
        QVariant stock;
        QVariant reorder;
        double value;
    } expected[] = {
        {"Alpha", QVariant(), 3.0, 0.0},
        {"Alpha", 3.0, QVariant(), 36.0},
        {"Mid", 1.5, 2.0, 6.0},
        {"Zeta", 5.0, 2.0, 50.0},
        {"Mid", QVariant(), QVariant(), 0.0},
    };
    for (qsizetype i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].value("productSupplierId").toString().toStdString());
        EXPECT_EQ(rows[i].value("supplierName").toString(), expected[i].supplier);
        EXPECT_EQ(rows[i].value("currentStock").isNull(), expected[i].stock.isNull());
        EXPECT_EQ(rows[i].value("currentStock").toDouble(), expected[i].stock.toDouble());
        EXPECT_EQ(rows[i].value("reorderLevel").isNull(), expected[i].reorder.isNull());
        EXPECT_EQ(rows[i].value("reorderLevel").toDouble(), expected[i].reorder.toDouble());
        EXPECT_DOUBLE_EQ(rows[i].value("stockValue").toDouble(), expected[i].value);
    }
}

// At or below the level by the link's first record, with what it takes to reach the
// maximum (or the level when there is none).
TEST_F(StockReportViewsTest, ReorderItemsRowsAndSuggestedOrder) {
    const DbRows rows = reorderRows();
    ASSERT_EQ(links(rows), QStringList({"6-2", "5-3"}));
    EXPECT_DOUBLE_EQ(rows[0].value("suggestedOrder").toDouble(), 3.0);
    EXPECT_TRUE(rows[0].value("currentStock").isNull());
    EXPECT_EQ(rows[0].value("supplierName").toString(), "Alpha");
    EXPECT_DOUBLE_EQ(rows[1].value("suggestedOrder").toDouble(), 8.5);
    EXPECT_EQ(rows[1].value("productName").toString(), "Tea");
}

// A shop's file from before holds the view that sorted every row: opening it adds
// the name index and the new views, with the same rows in the same order.
TEST_F(StockReportViewsTest, OlderDatabaseGetsTheNewViewsWithTheSameRows) {
    m_db.execute("DROP INDEX ix_products_name");
    m_db.execute("DROP VIEW view_CurrentStock_Rows");
    m_db.execute("DROP VIEW view_CurrentStock");
    m_db.execute("CREATE VIEW view_CurrentStock AS SELECT productId, productName, "
                 "barCodeNumber, HSNCode, uom, supplierName, productSupplierId, currentStock, "
                 "reorderLevel, purchasePrice, sellingPrice, mrp, COALESCE(currentStock, 0) * "
                 "COALESCE(purchasePrice, 0) AS stockValue FROM productDetails WHERE "
                 "COALESCE(nonStock, 0) = 0 ORDER BY productName, supplierName");
    m_db.execute("DROP VIEW view_ReorderItems");
    m_db.execute("CREATE VIEW view_ReorderItems AS SELECT productId, productName, "
                 "barCodeNumber, uom, supplierName, productSupplierId, currentStock, "
                 "reorderLevel, minimumStock, maximumStock, MAX(COALESCE(maximumStock, "
                 "reorderLevel) - COALESCE(currentStock, 0), 0) AS suggestedOrder FROM "
                 "productDetails WHERE COALESCE(nonStock, 0) = 0 AND reorderLevel IS NOT NULL "
                 "AND COALESCE(currentStock, 0) <= reorderLevel ORDER BY productName, "
                 "supplierName");
    const DbRows before = stockRows();
    const DbRows reorderBefore = reorderRows();
    ASSERT_EQ(reorderBefore.size(), 2);
    ensureStockReportViews(m_db);
    EXPECT_EQ(count("SELECT 1 FROM sqlite_master WHERE name IN ('ix_products_name', "
                    "'view_CurrentStock_Rows')"),
              2);
    EXPECT_EQ(stockRows(), before);
    EXPECT_EQ(reorderRows(), reorderBefore);
    ensureStockReportViews(m_db); // a second opening changes nothing
    EXPECT_EQ(stockRows(), before);
    EXPECT_EQ(reorderRows(), reorderBefore);
}

// Past the rows counted by stepping the pager counts the unordered rows: the same
// number as the report shows, and the first page in the report's order.
TEST_F(StockReportViewsTest, LongCurrentStockCountsTheRowsItShows) {
    m_db.execute("WITH RECURSIVE k(n) AS (SELECT 100 UNION ALL SELECT n + 1 FROM k WHERE n < "
                 "1599) INSERT INTO products (productId, productName, nonStock) SELECT n, "
                 "'Item ' || (2000 - n), n % 10 = 0 FROM k");
    m_db.execute("INSERT INTO productSupplier (productSupplierId, productId, supplierId) "
                 "SELECT productId || '-1', productId, 1 FROM products WHERE productId >= 100");
    const DbRows all = stockRows();
    ASSERT_EQ(all.size(), 5 + 1500 - 150);
    const auto start = m_reports.getViewStart({"view_CurrentStock", "", "", "no"}, 100).value();
    EXPECT_EQ(start.rowCount, all.size());
    EXPECT_EQ(links(start.firstPage), links(all.mid(0, 100)));
    EXPECT_EQ(
        links(m_reports.getViewPage({"view_CurrentStock", "", "", "no"}, {1300, 100, {}, false})
                  .value()),
        links(all.mid(1300)));
}

} // namespace

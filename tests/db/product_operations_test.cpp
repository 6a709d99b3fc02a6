/*
 * Exercises the separate operations on products, supplier links, stock records and the detail view
 * against one shared test database. A product comes first, then addLink ties it to a supplier and
 * writes the matching stock record under the key "productId-supplierId", which the price, stock
 * and delete calls use to find their rows. The tests check what is written, what a null argument
 * leaves alone, and that a refused or failed call changes nothing. Where an operation reports a
 * failure on the console, the start of that line is checked too.
 */
#include "db/product_operations.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

class ProductTest : public orvanta::test::DatabaseTest {
protected:
    qint64 addProduct(const QString& name, const QVariant& categoryId = QVariant()) {
        ProductFields p;
        p.productName = name;
        p.categoryId = categoryId;
        p.uom = "Number";
        p.taxMode = "inclusive";
        p.nonStock = 0;
        p.barCodeNumber = QString("890" + name);
        return m_products.insertProduct(p).value();
    }
    // Writes the price record first and then the stock record that carries its key. A failed
    // ASSERT here ends only this helper, not the test that called it, so the test goes on with
    // whatever was written. No entry or edit date is set, which leaves the stamps to
    // insertInventory.
    void addLink(qint64 productId, qint64 supplierId, double stock) {
        ASSERT_TRUE(m_links.insertProductSupplier(productId, supplierId, 80.0, 120.0, 100.0));
        InventoryFields i;
        i.productId = productId;
        i.productSupplierId = productSupplierKey(productId, supplierId);
        i.currentStock = stock;
        i.entryBy = "Admin";
        i.status = "Active";
        i.reorderLevel = "5"; // the product screen hands over typed text
        ASSERT_TRUE(m_inventory.insertInventory(i));
    }
    // A table name cannot be bound as a parameter, so it is joined into the text; the id is bound.
    qsizetype rowsOf(const QString& table, qint64 productId) {
        return count("SELECT * FROM " + table + " WHERE productId = ?", {productId});
    }

    ProductOperations m_products{m_db};
    ProductSupplierOperations m_links{m_db};
    InventoryOperations m_inventory{m_db};
    ProductDetailsViewOperations m_details{m_db};
};

TEST_F(ProductTest, NewLinkGetsTheKeyOfProductAndSupplierWithItsStockRecord) {
    // SQLite numbers an AUTOINCREMENT table from the value kept here, so 6 makes the next product
    // 7. With product 7 and supplier 2 the key "7-2" shows which id comes first; two equal ids
    // would not.
    m_db.execute("INSERT INTO sqlite_sequence (name, seq) VALUES ('products', 6)");
    const qint64 id = addProduct("  Tea ");
    ASSERT_EQ(id, 7);
    addLink(id, 2, 0);
    const auto details = m_details.getProductDetails(id);
    ASSERT_TRUE(details);
    EXPECT_EQ(details->value("productSupplierId").toString(), "7-2");
    EXPECT_EQ(details->value("productName").toString(), "Tea");
    EXPECT_EQ(details->value("reorderLevel"), QVariant(5.0)) << "typed text stored as a number";
    // Both stamps come from the test clock, since addLink gives no date.
    EXPECT_EQ(details->value("entryDate").toString(), "2025-03-15 10:30:00");
    EXPECT_EQ(details->value("editedDate").toString(), "2025-03-15 10:30:00");
    EXPECT_FALSE(m_details.getProductDetails(999));
    EXPECT_FALSE(m_links.insertProductSupplier(id, 2, 1, 1, 1)) << "one record per pair";
}

TEST_F(ProductTest, UpdateKeepsStoredCategoryBrandAndPictureWhenNoneIsGiven) {
    const qint64 id = addProduct("Tea", 3);
    // Brand and picture are written by SQL, because addProduct sets only the category among the
    // three values under test.
    m_db.execute("UPDATE products SET brandId = 4, productImage = 'tea.png' WHERE productId = ?",
                 {id});
    // Category, brand, picture and bar code are all left unset here. The first three keep their
    // stored values, while the bar code is overwritten with null, so a caller has to pass every
    // other column it wants to keep.
    ProductFields changed;
    changed.productName = "Green Tea";
    changed.taxMode = "exclusive";
    ASSERT_TRUE(m_products.updateProduct(id, changed));
    const DbRow row = *m_db.queryFirst("SELECT * FROM products WHERE productId = ?", {id});
    EXPECT_EQ(row.value("categoryId").toLongLong(), 3);
    EXPECT_EQ(row.value("brandId").toLongLong(), 4);
    EXPECT_EQ(row.value("productImage").toString(), "tea.png");
    EXPECT_EQ(row.value("productName").toString(), "Green Tea");
    EXPECT_EQ(row.value("taxMode").toString(), "exclusive");
    EXPECT_TRUE(row.value("barCodeNumber").isNull()) << "other columns take what is given";

    // Updating an unknown id is a failure and must not insert the product instead, so the count
    // stays at 1.
    EXPECT_FALSE(m_products.updateProduct(999, changed));
    EXPECT_EQ(count("SELECT * FROM products"), 1);
}

TEST_F(ProductTest, DeletingRemovesTheWholeProductOrOneSupplierLink) {
    const qint64 tea = addProduct("Tea");
    addLink(tea, 1, 10);
    addLink(tea, 2, 4);
    ASSERT_EQ(m_details.getAllProductDetails().size(), 2);

    // With a key only that supplier's link goes. The detail view has one line per link, so two
    // lines become one and the line left belongs to supplier 2.
    ASSERT_TRUE(m_products.deleteProduct(tea, productSupplierKey(tea, 1)));
    const DbRows left = m_details.getAllProductDetails();
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left[0].value("productSupplierId").toString(), productSupplierKey(tea, 2));

    addLink(tea, 3, 1);
    // Without a key the product goes with all its links, here suppliers 2 and 3, and no price or
    // stock row may stay behind.
    ASSERT_TRUE(m_products.deleteProduct(tea));
    EXPECT_EQ(rowsOf("products", tea), 0);
    EXPECT_EQ(rowsOf("productSupplier", tea), 0);
    EXPECT_EQ(rowsOf("inventory", tea), 0);
}

TEST_F(ProductTest, FailedDeleteLeavesEverythingInPlace) {
    const qint64 tea = addProduct("Tea");
    addLink(tea, 1, 10);
    // The last statement of the delete fails; the stock and price deletes before it roll back.
    m_db.execute("CREATE TRIGGER refuse BEFORE DELETE ON products BEGIN "
                 "SELECT RAISE(ABORT, 'disk full'); END");
    // The failure comes back as a false result and a console line, not as an exception the caller
    // has to catch.
    EXPECT_FALSE(m_products.deleteProduct(tea));
    EXPECT_TRUE(m_console->hasLineStartingWith("Delete product failed: "));
    EXPECT_EQ(rowsOf("products", tea), 1);
    EXPECT_EQ(rowsOf("productSupplier", tea), 1);
    EXPECT_EQ(rowsOf("inventory", tea), 1);
}

TEST_F(ProductTest, ProductsEverSoldOrBoughtCannotLoseAnySupplier) {
    const qint64 sold = addProduct("Tea");
    const qint64 bought = addProduct("Coffee");
    const qint64 fresh = addProduct("Sugar");
    addLink(sold, 1, 1);
    addLink(sold, 2, 1);
    addLink(bought, 1, 1);
    m_db.execute("INSERT INTO salesDetails (salesInvoiceId, productId, productSupplierId) "
                 "VALUES ('S1', ?, ?)",
                 {sold, productSupplierKey(sold, 1)});
    // The purchase line names no supplier key, so the product id alone must be enough to block the
    // delete.
    m_db.execute("INSERT INTO purchaseDetails (purchaseInvoiceId, productId) VALUES ('P1', ?)",
                 {bought});

    EXPECT_FALSE(m_products.canDeleteProduct(sold).value());
    EXPECT_FALSE(m_products.canDeleteProduct(sold, productSupplierKey(sold, 2)).value())
        << "sold from supplier 1 blocks removing supplier 2";
    EXPECT_FALSE(m_products.canDeleteProduct(bought).value());
    EXPECT_TRUE(m_products.canDeleteProduct(fresh).value());
}

TEST_F(ProductTest, StockMovementChangesOnlyStockAndItsStamp) {
    const qint64 tea = addProduct("Tea");
    addLink(tea, 1, 10);
    const QString key = productSupplierKey(tea, 1);
    // The number is the new stock level, not a difference: 10 becomes 4.5, not 14.5. The reorder
    // level and status set by addLink must come through untouched.
    ASSERT_TRUE(
        m_inventory.updateInventoryByProductSupplierId(key, 4.5, "Meera", "2025-03-16 09:00:00"));
    DbRow row = m_inventory.getInventoryByProductId(tea).first();
    EXPECT_EQ(row.value("currentStock").toDouble(), 4.5);
    EXPECT_EQ(row.value("editedBy").toString(), "Meera");
    EXPECT_EQ(row.value("editedDate").toString(), "2025-03-16 09:00:00");
    EXPECT_EQ(row.value("reorderLevel").toDouble(), 5.0);
    EXPECT_EQ(row.value("status").toString(), "Active");
    EXPECT_EQ(row.value("productId").toLongLong(), tea);

    // The three values treat null differently: stock and editor keep what is stored, but the date
    // is cleared. A caller that wants to keep the stamp has to pass it again.
    ASSERT_TRUE(
        m_inventory.updateInventoryByProductSupplierId(key, QVariant(), QVariant(), QVariant()));
    row = m_inventory.getInventoryByProductId(tea).first();
    EXPECT_EQ(row.value("currentStock").toDouble(), 4.5) << "null keeps the stock";
    EXPECT_EQ(row.value("editedBy").toString(), "Meera");
    EXPECT_TRUE(row.value("editedDate").isNull()) << "the date always takes the value given";
    // A key that matches no row still counts as success, so the result does not tell a caller
    // whether any stock was changed.
    EXPECT_TRUE(m_inventory.updateInventoryByProductSupplierId("404-1", 1, "x", "y"));
}

TEST_F(ProductTest, InventoryAndPriceUpdatesKeepKeysWhenGivenNull) {
    const qint64 tea = addProduct("Tea");
    addLink(tea, 1, 10);
    const QString key = productSupplierKey(tea, 1);
    // Null product and supplier ids keep the stored ones, while the three prices are replaced;
    // selling goes from 100 to 110.
    ASSERT_TRUE(m_links.updateProductSupplier(key, QVariant(), QVariant(), 85.0, 130.0, 110.0));
    const DbRow price = m_links.getAllProductSuppliers().first();
    EXPECT_EQ(price.value("productId").toLongLong(), tea);
    EXPECT_EQ(price.value("sellingPrice").toDouble(), 110.0);
    // Unlike the stock movement by key, a price update that finds no row is reported as a failure.
    EXPECT_FALSE(m_links.updateProductSupplier("9-9", 9, 9, 1, 1, 1));

    const qint64 inventoryId =
        m_inventory.getAllInventory().first().value("inventoryId").toLongLong();
    // Only the stock is set. The stored key survives the null, but the reorder level of 5 is lost,
    // so this update needs the full record from its caller.
    InventoryFields update;
    update.currentStock = 12.0;
    ASSERT_TRUE(m_inventory.updateInventory(inventoryId, update));
    const DbRow stock = m_inventory.getAllInventory().first();
    EXPECT_EQ(stock.value("productSupplierId").toString(), key);
    EXPECT_TRUE(stock.value("reorderLevel").isNull()) << "other columns take exactly what is given";
    EXPECT_FALSE(m_inventory.updateInventory(inventoryId + 100, update));
}

TEST_F(ProductTest, BarcodeViewFailureGivesAnEmptyListAndItsLine) {
    const qint64 tea = addProduct("Tea");
    addLink(tea, 1, 10);
    BarcodeDataOperations barcode(m_db);
    EXPECT_EQ(barcode.getAllProductDetailsFromView().value().size(), 1);
    // With the view gone the query itself fails. The caller gets an error result, which differs
    // from a successful result holding no lines.
    m_db.execute("DROP VIEW view_productDetails_UBQ");
    EXPECT_FALSE(barcode.getAllProductDetailsFromView());
    EXPECT_TRUE(m_console->hasLineStartingWith("Error fetching all product details: "));
}

} // namespace

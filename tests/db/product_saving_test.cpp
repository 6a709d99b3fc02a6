/*
 * Checks the save that writes a product, its price and its stock as one unit, and the paged
 * product list that reads such products back. The saving tests build a ProductSave with tea(),
 * pass it to saveProduct and read the tables directly; a product id in the save turns it from an
 * insert into an update. The list tests fill the database through the same saveProduct and then
 * walk the pages, handing each page's resume row to the next call. Triggers that raise an error
 * stand in for a failing disk.
 */
#include "db/master_data_operations.h"
#include "db/product_list.h"
#include "db/product_saving.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

class ProductSavingTest : public orvanta::test::DatabaseTest {
protected:
    ProductSave tea(std::optional<qint64> supplierId = 3) {
        ProductSave save;
        save.product.productName = "Tea";
        save.product.barCodeNumber = "8901";
        if (supplierId)
            save.pricing = ProductPricing{*supplierId, 80, 120, 110};
        save.maximumStock = "50";
        save.minimumStock = "5";
        save.reorderLevel = "10";
        save.status = "Active";
        // Differs from the test clock, so a test can tell whether a stored date came from the form
        // or from the time of saving.
        save.entryDate = "2025-01-01 09:00:00";
        save.userName = "Meera";
        return save;
    }
};

TEST_F(ProductSavingTest, NewProductWritesProductPriceAndStockTogether) {
    const Result<SavedProduct> saved = saveProduct(m_db, tea());
    ASSERT_TRUE(saved) << saved.error().what.toStdString();
    EXPECT_EQ(saved->productSupplierId, QString("%1-3").arg(saved->productId));
    const DbRow line = *m_db.queryFirst("SELECT * FROM productDetails");
    EXPECT_EQ(line.value("sellingPrice").toDouble(), 110.0);
    EXPECT_EQ(line.value("entryBy").toString(), "Meera");
    EXPECT_EQ(line.value("entryDate").toString(), "2025-03-15 10:30:00") << "a new record: now";

    // Saved again: the same price and stock records are updated, found by key.
    ProductSave again = tea();
    // The id makes this an update, and with the same supplier 3 the key is the same as before. A
    // second insert would show as a count of 2 below.
    again.productId = saved->productId;
    again.pricing->sellingPrice = 115;
    ASSERT_TRUE(saveProduct(m_db, again));
    EXPECT_EQ(count("SELECT * FROM productSupplier"), 1);
    EXPECT_EQ(count("SELECT * FROM inventory"), 1);
    EXPECT_EQ(m_db.queryFirst("SELECT * FROM productDetails")->value("sellingPrice").toDouble(),
              115.0);
    // The first save stored the clock's 2025-03-15 10:30:00, so finding the form's date here shows
    // that the second save wrote it over.
    EXPECT_EQ(m_db.queryFirst("SELECT * FROM inventory")->value("entryDate").toString(),
              "2025-01-01 09:00:00")
        << "an existing record keeps the form's entry date";
}

TEST_F(ProductSavingTest, AFailedWriteLeavesNothingWritten) {
    struct Case {
        const char* name;
        const char* trigger; // makes one of the three writes fail
        bool existing;       // save over a stored product
    };
    const Case cases[] = {
        {"stock insert", "BEFORE INSERT ON inventory", false},
        {"price insert", "BEFORE INSERT ON productSupplier", false},
        {"stock update", "BEFORE UPDATE ON inventory", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case that starts from a stored product leaves its rows behind, so every case begins
        // by emptying the three tables.
        m_db.execute("DELETE FROM products");
        m_db.execute("DELETE FROM productSupplier");
        m_db.execute("DELETE FROM inventory");
        ProductSave save = tea();
        // The product is stored before the trigger exists. The second save then tries another name
        // and the price 999, values that must not be found afterwards.
        if (c.existing) {
            save.productId = saveProduct(m_db, tea()).value().productId;
            save.product.productName = "Green Tea";
            save.pricing->sellingPrice = 999;
        }
        m_db.execute(QString("CREATE TRIGGER failing %1 BEGIN SELECT RAISE(ABORT, 'disk "
                             "full'); END")
                         .arg(c.trigger));
        const Result<SavedProduct> result = saveProduct(m_db, save);
        // Dropped before the assertions, because the next case creates a trigger of the same name.
        m_db.execute("DROP TRIGGER failing");
        ASSERT_FALSE(result);
        const QString words = result.error().what;
        EXPECT_TRUE(words.contains("disk full")) << words.toStdString();
        EXPECT_TRUE(words.startsWith("Exception: ")) << "the program's own error";
        // "Exception: " is 11 characters long, so mid(11) leaves the bare database message that
        // the console line repeats.
        EXPECT_TRUE(m_console->contains("Save product failed: " + words.mid(11)));
        // Here the stock update is the write that fails, so the name and price changes belonging
        // to the same save must be gone too: still Tea at 110.
        if (c.existing) {
            EXPECT_EQ(count("SELECT * FROM products WHERE productName = 'Tea'"), 1);
            EXPECT_EQ(count("SELECT * FROM productSupplier WHERE sellingPrice = 110"), 1);
        } else {
            EXPECT_EQ(count("SELECT * FROM products"), 0);
            EXPECT_EQ(count("SELECT * FROM productSupplier"), 0);
            EXPECT_EQ(count("SELECT * FROM inventory"), 0);
        }
    }
}

// The table has no product 42. The save must stop there and not write a price record for a product
// that does not exist.
TEST_F(ProductSavingTest, UpdatingAMissingProductFails) {
    ProductSave save = tea();
    save.productId = 42;
    EXPECT_FALSE(saveProduct(m_db, save));
    EXPECT_EQ(count("SELECT * FROM productSupplier"), 0);
}

TEST_F(ProductSavingTest, BarcodeOwnerIsFoundExceptTheProductItself) {
    const qint64 id = saveProduct(m_db, tea()).value().productId;
    // The searched code is trimmed before it is compared, and nullopt stands for a new product
    // that has no id to leave out.
    EXPECT_EQ(productWithBarcode(m_db, " 8901 ", std::nullopt)->value("productName").toString(),
              "Tea");
    EXPECT_FALSE(productWithBarcode(m_db, "8901", id)) << "its own bar code";
    EXPECT_FALSE(productWithBarcode(m_db, "  ", std::nullopt)) << "blank is never shared";
}

class ProductListTest : public orvanta::test::DatabaseTest {
protected:
    // The list tests use these rows by number: category 1 and suppliers 1 and 2.
    void SetUp() override {
        DatabaseTest::SetUp();
        CategoryOperations(m_db).insertCategory("Beverages", "");
        for (const char* supplier : {"Kerala Traders", "Malabar Foods"})
            SupplierOperations(m_db).insertSupplier({{"supplierName", supplier}});
    }
    // The first save creates the product and the later ones reuse its id, so {1, 2} gives one
    // product with two supplier links. An empty list saves once without a price, which gives a
    // product with no link.
    qint64 add(const QString& name, const QString& description, const QVariant& category,
               const QList<qint64>& suppliers = {1}) {
        ProductSave save;
        save.product.productName = name;
        save.product.description = description;
        save.product.categoryId = category;
        qint64 id = 0;
        for (qint64 supplier : suppliers) {
            if (id)
                save.productId = id;
            save.pricing = ProductPricing{supplier, 1, 2, 3};
            id = saveProduct(m_db, save).value().productId;
        }
        if (suppliers.isEmpty())
            id = saveProduct(m_db, save).value().productId;
        return id;
    }
    // Every page of a search, as product names.
    QStringList names(ProductList& list, const QString& search, int pageSize) {
        QStringList shown;
        std::optional<DbRow> resume;
        // No resume row means the first page, and a page that returns none is the last. The loop
        // runs at least once, so a search without a match gives an empty list.
        do {
            const ProductList::Page page = list.page(search, resume, pageSize);
            for (const DbRow& line : page.lines)
                shown << line.value("productName").toString();
            resume = page.resumeAfter;
        } while (resume);
        return shown;
    }
};

TEST_F(ProductListTest, PagesFollowTheNameOrderIgnoringCaseWithEveryLineOnce) {
    add("banana chips", "", 1);
    add("Apple juice", "", 1, {1, 2}); // two supplier lines
    add("apple Jam", "", 1);
    add("Loose sugar", "", 1, {}); // no supplier: not listed
    add("Cherry", "", 1);
    ProductList list(m_db);
    // Without regard to case, "apple Jam" comes before "Apple juice" because a sorts before u; by
    // plain character codes the capital A would come first.
    const QStringList expected = {"apple Jam", "Apple juice", "Apple juice", "banana chips",
                                  "Cherry"};
    // Sizes 1 and 2 both end a page between the two "Apple juice" lines. Resuming by name alone
    // would skip or repeat one of them, so the resume row has to tell equal names apart.
    for (int pageSize : {1, 2, 100}) {
        SCOPED_TRACE(pageSize);
        EXPECT_EQ(names(list, "", pageSize), expected);
    }
    const DbRow first = list.page("", std::nullopt, 10).lines.first();
    EXPECT_FALSE(first.contains("HSNCode")) << "only the shown columns are read";
}

// Each product can be found through a different column: "assam" only in a description, "bever"
// only in a category name, and "ys" in the middle of "crystal". A missing category and an unknown
// one both read "N/A", so "n/a" finds Sugar and Salt. As wildcards, "%" and "_" would match every
// line instead of none.
TEST_F(ProductListTest, SearchFindsNameDescriptionOrCategoryWhateverTheLength) {
    add("Tata Tea", "Assam leaves", 1);
    add("Sugar", "White crystal", QVariant());
    add("Salt", "Iodised", 99); // unknown category shows "N/A"
    ProductList list(m_db);
    struct Case {
        const char* search;
        QStringList found;
    };
    const Case cases[] = {
        {"TEA", {"Tata Tea"}},
        {"assam", {"Tata Tea"}},
        {"bever", {"Tata Tea"}},
        {"ys", {"Sugar"}},
        {"a", {"Salt", "Sugar", "Tata Tea"}},
        {"n/a", {"Salt", "Sugar"}},
        {"zzz", {}},
        {"%", {}}, // wildcards are plain characters
        {"_", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(names(list, c.search, 100), c.found) << c.search;

    // The search index follows renamed and deleted products.
    m_db.execute("UPDATE products SET productName = 'Rock Salt' WHERE productName = 'Salt'");
    EXPECT_EQ(names(list, "rock", 100), QStringList({"Rock Salt"}));
    m_db.execute("DELETE FROM products WHERE productName = 'Rock Salt'");
    EXPECT_EQ(names(list, "rock", 100), QStringList());
}

} // namespace

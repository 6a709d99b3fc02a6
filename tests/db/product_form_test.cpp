/*
 * Checks that a product form refuses a bad save with one message, and that a good save trims the
 * text and writes product, price and stock. The tests start from the valid form made by tea() and
 * change only what they are about, so a refusal can be traced to that change. The ids in tea()
 * count on the category, brand and supplier that SetUp inserts being number 1, so SetUp has to run
 * before a save. The saved product then stays in m_db for the bar code lookups at the end.
 */
#include "db/master_data_operations.h"
#include "db/product_form.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

#include <functional>

using namespace orvanta;

namespace {

class ProductFormTest : public orvanta::test::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        ASSERT_TRUE(CategoryOperations(m_db).insertCategory("Beverages", ""));
        ASSERT_TRUE(BrandOperations(m_db).insertBrand("Tata", "", 1));
        ASSERT_TRUE(SupplierOperations(m_db).insertSupplier({{"supplierName", "Kerala Traders"}}));
    }

    // The name and bar code carry outer spaces so that trimming shows: " Tea " and " 8901 " must
    // be stored as "Tea" and "8901".
    static ProductForm tea() {
        ProductForm form;
        form.name = " Tea ";
        form.hsn = "0902";
        form.barcode = " 8901 ";
        form.categoryId = 1;
        form.brandId = 1;
        form.taxId = 1;
        form.discountId = 1;
        form.supplierId = 1;
        form.unit = "pcs";
        form.purchase = "80";
        form.mrp = "120";
        form.selling = "110";
        form.maxStock = "50";
        form.minStock = "5";
        form.reorder = "10";
        form.status = "Active";
        form.userName = "Meera";
        return form;
    }
};

// One set of rules, whichever key or button asked for the save.
TEST_F(ProductFormTest, RulesStopTheSaveBeforeAnythingIsWritten) {
    using Field = ProductForm::Field;
    struct Case {
        const char* what;
        std::function<void(ProductForm&)> change;
        QString refusal;
        QList<Field> missing;
    };
    const QString fill = "Please fill all required fields";
    const Case cases[] = {
        {"blank name", [](ProductForm& f) { f.name = "  "; }, fill, {Field::name}},
        {"no supplier or tax",
         [](ProductForm& f) {
             f.supplierId = QVariant();
             f.taxId = QVariant();
         },
         fill,
         {Field::tax, Field::supplier}},
        {"no unit", [](ProductForm& f) { f.unit.clear(); }, fill, {Field::unit}},
        {"stock becomes non-stock",
         [](ProductForm& f) {
             f.storedNonStock = false;
             f.nonStock = true;
         },
         "Stock products cannot be converted to Non-Stock",
         {}},
        {"non-stock becomes stock",
         [](ProductForm& f) {
             f.storedNonStock = true;
             f.nonStock = false;
         },
         "Non-Stock products cannot be converted to Stock",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProductForm form = tea();
        c.change(form);
        // The lists are compared in order, and the order is the form's own: clearing the supplier
        // and then the tax still gives tax first.
        EXPECT_EQ(form.missing(), c.missing);
        EXPECT_EQ(form.refusal(), c.refusal);
        const Result<SavedProduct> saved = form.save(m_db);
        ASSERT_FALSE(saved);
        EXPECT_EQ(saved.error().what, c.refusal);
    }
    // None of the cases removes a row, so one count after the loop covers them all.
    EXPECT_EQ(count("SELECT * FROM products"), 0);
}

TEST_F(ProductFormTest, ASavedFormWritesTheTrimmedProductWithItsPriceAndStock) {
    const Result<SavedProduct> saved = tea().save(m_db);
    ASSERT_TRUE(saved) << saved.error().what.toStdString();
    const DbRow line = *m_db.queryFirst("SELECT * FROM productDetails");
    EXPECT_EQ(line.value("productName").toString(), "Tea");
    EXPECT_EQ(line.value("barCodeNumber").toString(), "8901");
    EXPECT_DOUBLE_EQ(line.value("sellingPrice").toDouble(), 110);
    EXPECT_EQ(line.value("entryBy").toString(), "Meera");

    // A non-stock item keeps only its selling price.
    ProductForm service = tea();
    service.name = "Tailoring";
    service.barcode = "";
    service.nonStock = true;
    // request() builds what would be saved and is given no database, so Tailoring never becomes a
    // second row. From the same typed values, purchase 80, MRP 120 and maximum stock 50 turn into
    // 0, while selling stays 110.
    const ProductSave request = service.request();
    EXPECT_EQ(request.pricing->purchasePrice, 0.0);
    EXPECT_EQ(request.pricing->mrp, 0.0);
    EXPECT_EQ(request.pricing->sellingPrice, 110.0);
    EXPECT_EQ(request.maximumStock.toString(), "0");

    // The bar code is checked against the other products, not the one itself.
    ProductForm again = tea();
    EXPECT_EQ(again.barcodeOwner(m_db).value()->value("productName").toString(), "Tea");
    again.productId = saved->productId;
    // The lookup itself succeeds; it is the inner optional that is empty, because the only product
    // with 8901 now has this form's id.
    EXPECT_FALSE(again.barcodeOwner(m_db).value());
}

} // namespace

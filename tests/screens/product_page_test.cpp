/*
 * Tests the product form from filling it in to the rows it writes: product, supplier line and
 * stock record, along with deletion, pictures, barcode questions and the Taxes screen opened from
 * it. The fixture seeds categories, brands and suppliers, and a driver clicks buttons and list
 * rows while helpers set the fields by object name. Most tests fill a complete product, change one
 * thing, save, and compare the message with the database. The seeded ids follow the order of
 * insertion, and the tests use them as plain numbers.
 */
#include "db/master_data_operations.h"
#include "db/product_operations.h"
#include "platform/folders.h"
#include "screens/products.h"
#include "screens/rate_page.h"
#include "support/master_screen_driver.h"
#include "support/test_database.h"
#include "widgets/commonwidgets.h"
#include "widgets/confirm_dialog.h"
#include "widgets/image_picker.h"
#include "widgets/message_bar.h"
#include "widgets/row_table.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

class ProductPageTest : public orvanta::test::DatabaseTest {
protected:
    // Gives Beverages and Snacks the ids 1 and 2, puts brand 1 in category 1 and brand 2 in
    // category 2, and numbers the suppliers 1 to 3. Changing this order changes what the numbers
    // in the tests refer to.
    void SetUp() override {
        DatabaseTest::SetUp();
        CategoryOperations categories(m_db);
        categories.insertCategory("Beverages", "");
        categories.insertCategory("Snacks", "");
        BrandOperations brands(m_db);
        brands.insertBrand("Tata", "", 1);
        brands.insertBrand("Lays", "", 2);
        SupplierOperations suppliers(m_db);
        for (const char* name : {"Kerala Traders", "Malabar Foods", "Cochin Agencies"})
            suppliers.insertSupplier({{"supplierName", name}});
        m_page = std::make_unique<ProductPage>(
            m_db, [] {}, "Meera");
        m_ui = std::make_unique<orvanta::test::MasterScreenDriver>(m_page.get());
    }
    // The driver works on the page and goes first, and the page goes before the base fixture takes
    // down the database it uses.
    void TearDown() override {
        m_ui.reset();
        m_page.reset();
        // The replacement is shared by all pickers and may refer to a local variable of the test
        // that set it, so it must not stay in place for the next test.
        ImagePicker::setReplacement({});
        DatabaseTest::TearDown();
    }
    StandardTextField* text(const char* name) {
        return m_page->findChild<StandardTextField*>(name);
    }
    StandardDropdown* choice(const char* name) {
        return m_page->findChild<StandardDropdown*>(name);
    }
    // Sets the value and then emits the signal, so that the form reacts as it does to a user's
    // choice, for example by filling the brands of a category.
    void choose(const char* name, const QVariant& value) {
        choice(name)->setSelectedValue(value);
        emit choice(name)->valueChosen(value);
    }
    // Fills a product that passes the form's checks, with category 1 chosen before brand 1 because
    // brands are offered only once a category is set. The barcode has spaces around it to test
    // trimming, and a second call gives the same barcode again.
    void fillTea(qint64 supplierId) {
        text("productName")->setText("Tea");
        choose("categoryField", 1);
        choose("brandField", 1);
        choose("uomField", "Packet");
        choose("taxField", 2);
        choose("discountField", 1);
        text("hsnField")->setText("0902");
        text("barcodeField")->setText("  8901234567890 ");
        choose("supplierField", supplierId);
        text("purchaseField")->setText("80");
        text("mrpField")->setText("120");
        text("sellingField")->setText("110");
        text("maxStockField")->setText("50");
        text("minStockField")->setText("5");
        text("reorderField")->setText("10");
    }
    QString message() { return m_page->findChild<MessageBar*>()->lastMessage(); }
    void save() { m_ui->click("saveButton"); }
    // Upload, then "Gallery" in the source dialog.
    void pickPicture() {
        m_ui->click("uploadButton");
        QPushButton* gallery = nullptr;
        // Buttons of a source dialog that was closed earlier may still exist, so only a visible
        // one is accepted.
        for (auto* button : m_page->findChildren<QPushButton*>("galleryButton"))
            if (button->isVisible())
                gallery = button;
        ASSERT_TRUE(gallery);
        QTest::mouseClick(gallery, Qt::LeftButton);
        // Removes the closed dialog now, because no event loop is running between two picks to do
        // it.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    RowTableView* list() { return m_ui->list(); }

    // Declared before the driver, so that the page also outlives it when members are destroyed in
    // reverse order.
    std::unique_ptr<ProductPage> m_page;
    std::unique_ptr<orvanta::test::MasterScreenDriver> m_ui;
};

TEST_F(ProductPageTest, NewProductGetsItsSupplierLinkAndAnEmptyStockRecord) {
    fillTea(3);
    save();
    EXPECT_EQ(message(), "Product added successfully");
    const DbRow product = *m_db.queryFirst("SELECT * FROM products");
    const qint64 id = product.value("productId").toLongLong();
    EXPECT_EQ(product.value("barCodeNumber").toString(), "8901234567890") << "stored trimmed";
    EXPECT_EQ(product.value("taxMode").toString(), "exclusive");
    EXPECT_EQ(product.value("location").toString(), "shop");
    EXPECT_EQ(product.value("taxId").toLongLong(), 2);
    const DbRow stock = *m_db.queryFirst("SELECT * FROM inventory");
    // The link's key joins product and supplier id: product 1 from supplier 3 gives "1-3".
    EXPECT_EQ(stock.value("productSupplierId").toString(), QStringLiteral("%1-3").arg(id));
    EXPECT_EQ(stock.value("currentStock").toDouble(), 0.0);
    EXPECT_EQ(stock.value("status").toString(), "");
    // The name passed to the page in SetUp. The exact time expected below holds only while the
    // test clock is fixed.
    EXPECT_EQ(stock.value("entryBy").toString(), "Meera");
    EXPECT_EQ(stock.value("entryDate").toString(), "2025-03-15 10:30:00");
    EXPECT_EQ(list()->rowModel()->rowCount(), 1);
    // One row in the list stands for one product from one supplier, which is why it has a supplier
    // column.
    EXPECT_EQ(list()->cellText(0, 5), "Cochin Agencies");
    EXPECT_EQ(list()->cellText(0, 6), "₹120.00");
}

TEST_F(ProductPageTest, MissingFieldsAreRefusedWithOneMessage) {
    text("productName")->setText("Tea");
    save();
    EXPECT_EQ(message(), "Please fill all required fields");
    // Besides the message, an empty required field is marked, so the user can see where to type.
    EXPECT_TRUE(text("hsnField")->errorFlag());
    EXPECT_EQ(count("SELECT * FROM products"), 0);
}

// F2 makes the checks the Save button makes: a product with only a name is
// refused the same way, not saved without category, unit or price.
TEST_F(ProductPageTest, F2ChecksTheFormLikeTheSaveButton) {
    // Ownership passes to the wrapper, so m_page is null from here on and the helpers that read it
    // cannot be used in this test.
    ProductPage* page = m_page.release();
    ShortcutWrapper wrapper(
        page, [page] { page->save(); }, [] {});
    wrapper.show();
    wrapper.activateWindow();
    // Shortcuts work only in the active window; without the wait, F2 could be lost and the test
    // would fail for the wrong reason.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&wrapper));
    page->findChild<StandardTextField*>("productName")->setText("Loose Sugar");
    // The key goes to the line edit inside the field, where the focus is when a user types.
    QTest::keyClick(page->findChild<StandardTextField*>("productName")->lineEdit(), Qt::Key_F2);
    EXPECT_EQ(page->findChild<MessageBar*>()->lastMessage(), "Please fill all required fields");
    EXPECT_TRUE(page->findChild<StandardTextField*>("hsnField")->errorFlag());
    EXPECT_EQ(count("SELECT * FROM products"), 0);
}

TEST_F(ProductPageTest, SecondSupplierAddsALineAndDeletingOneLineKeepsTheOther) {
    fillTea(1);
    save();
    // Clicking the row loads the saved product into the form, so the next save updates it and does
    // not add another.
    m_ui->clickRow(0);
    // isHidden reads the button's own flag, so the answer does not depend on whether the page
    // around it is on screen.
    EXPECT_FALSE(m_page->findChild<QPushButton*>("addSupplierLineButton")->isHidden());
    m_ui->click("addSupplierLineButton");
    // A new line starts without a supplier; keeping supplier 1 would point the save at the
    // existing line.
    EXPECT_TRUE(choice("supplierField")->selectedValue().isNull());
    choose("supplierField", 2);
    for (const char* field : {"purchaseField", "mrpField", "sellingField", "maxStockField",
                              "minStockField", "reorderField"})
        text(field)->setText("7");
    save();
    EXPECT_EQ(message(), "Product updated successfully");
    // The product is still one row, but each supplier has its own prices and its own stock record,
    // hence two of both and two rows in the list.
    EXPECT_EQ(count("SELECT * FROM productSupplier"), 2);
    EXPECT_EQ(count("SELECT * FROM inventory"), 2);
    ASSERT_EQ(list()->rowModel()->rowCount(), 2);

    m_ui->deleteRow(0);
    m_ui->confirmDelete();
    // The product survives because its second supplier line remains; the deleted line takes its
    // stock record with it.
    EXPECT_EQ(count("SELECT * FROM products"), 1);
    EXPECT_EQ(count("SELECT * FROM productSupplier"), 1);
    EXPECT_EQ(count("SELECT * FROM inventory"), 1);
    EXPECT_EQ(list()->rowModel()->rowCount(), 1);
}

TEST_F(ProductPageTest, ProductEverSoldCannotBeDeleted) {
    fillTea(1);
    save();
    // The sale is written directly, and its productId 1 is the product just saved, the first in an
    // empty table. This one row is enough to block the deletion.
    m_db.execute("INSERT INTO salesDetails (salesInvoiceId, productId) VALUES ('S1', 1)");
    m_ui->deleteRow(0);
    m_ui->confirmDelete();
    EXPECT_EQ(message(), "Cannot delete this product it exists in purchase/sales records");
    EXPECT_EQ(count("SELECT * FROM products"), 1);
}

TEST_F(ProductPageTest, NonStockProductSavesZeroPricesAndLimits) {
    fillTea(1);
    // Switched after filling, so the form already holds 80, 120 and 50, and the zeros below prove
    // that they were discarded.
    QTest::mouseClick(m_page->findChild<QCheckBox*>("nonStockSwitch"), Qt::LeftButton);
    EXPECT_FALSE(text("purchaseField")->isEnabled());
    text("purchaseField")->setText("99"); // cannot be typed, but a value must not leak through
    save();
    const DbRow row = *m_db.queryFirst("SELECT * FROM productDetails");
    EXPECT_EQ(row.value("nonStock").toLongLong(), 1);
    EXPECT_EQ(row.value("purchasePrice").toDouble(), 0.0);
    EXPECT_EQ(row.value("mrp").toDouble(), 0.0);
    // The selling price is the exception: a non-stock product is still sold, so its 110 is kept.
    EXPECT_EQ(row.value("sellingPrice").toDouble(), 110.0);
    EXPECT_EQ(row.value("maximumStock").toDouble(), 0.0);
    EXPECT_EQ(row.value("currentStock").toDouble(), 0.0);

    m_ui->clickRow(0);
    EXPECT_FALSE(m_page->findChild<QCheckBox*>("nonStockSwitch")->isEnabled());
    // setChecked works on a disabled switch, which gets past the screen's own barrier and shows
    // that save makes the check as well.
    m_page->findChild<QCheckBox*>("nonStockSwitch")->setChecked(false);
    m_page->save(); // F2
    EXPECT_EQ(message(), "Non-Stock products cannot be converted to Stock");
}

TEST_F(ProductPageTest, SwitchingCategoryClearsAForeignBrand) {
    EXPECT_FALSE(choice("brandField")->comboBox()->isEnabled());
    // With no category chosen, the list shows this hint in place of brands.
    EXPECT_EQ(choice("brandField")->comboBox()->itemText(0), "Select Category First");
    choose("categoryField", 1);
    choose("brandField", 1);
    EXPECT_EQ(choice("brandField")->selectedValue(), QVariant(qint64(1)));
    choose("categoryField", 2);
    // Brand 1 belongs to category 1. Left in place, it would be saved under a category it is not
    // part of.
    EXPECT_TRUE(choice("brandField")->selectedValue().isNull());
    choose("brandField", 2);
    // Choosing the same category again also runs the clearing step, which must keep a brand that
    // belongs to it.
    choose("categoryField", 2);
    EXPECT_EQ(choice("brandField")->selectedValue(), QVariant(qint64(2))) << "a brand of it stays";
}

TEST_F(ProductPageTest, SearchMatchesNameDescriptionOrCategoryInAnyCase) {
    fillTea(1);
    save();
    // Saving emptied the form, so the second product is filled in from the start.
    text("productName")->setText("Chips");
    choose("categoryField", 2);
    choose("brandField", 2);
    choose("uomField", "Packet");
    choose("taxField", 1);
    choose("discountField", 1);
    // The barcode "1" differs from that of Tea, so no question about a shared barcode interrupts
    // the save.
    for (const char* field : {"hsnField", "barcodeField", "purchaseField", "mrpField",
                              "sellingField", "maxStockField", "minStockField", "reorderField"})
        text(field)->setText("1");
    choose("supplierField", 1);
    save();
    // "SNACK" occurs in the category Snacks and not in the name Chips, so the match must come from
    // the category.
    m_ui->search("SNACK");
    ASSERT_EQ(list()->rowModel()->rowCount(), 1);
    EXPECT_EQ(list()->cellText(0, 1), "Chips");
    m_ui->search("tE");
    EXPECT_EQ(list()->cellText(0, 1), "Tea");
}

TEST_F(ProductPageTest, PicturesAreCopiedUnderNamesThatNeverCollide) {
    // Two cameras, two pictures called IMG_0001.png.
    QTemporaryDir cameraA, cameraB;
    const QString first = QDir(cameraA.path()).filePath("IMG_0001.png");
    const QString second = QDir(cameraB.path()).filePath("IMG_0001.png");
    // The different sizes identify the pictures later, when the copies have other file names.
    QImage red(8, 8, QImage::Format_RGB32), blue(16, 16, QImage::Format_RGB32);
    red.fill(Qt::red);
    blue.fill(Qt::blue);
    red.save(first);
    blue.save(second);
    QString picked = first;
    // The lambda refers to the variable, so assigning to picked changes what the next pick
    // returns.
    ImagePicker::setReplacement([&picked] { return picked; });

    pickPicture();
    const QString copy = m_page->pictureFile();
    EXPECT_TRUE(copy.startsWith(documentsPath() + "/prd_images/product_")) << copy.toStdString();
    EXPECT_TRUE(copy.endsWith(".png"));
    EXPECT_TRUE(m_console->contains("Image saved to: " + copy));
    // Compared for equality, so any permission for the group or for others would fail the test.
    EXPECT_EQ(QFile::permissions(copy),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);

    // Clearing starts another product but must leave the copied file alone, since a product may
    // already refer to it.
    m_ui->click("clearButton");
    picked = second;
    pickPicture();
    EXPECT_NE(m_page->pictureFile(), copy);
    EXPECT_EQ(QImage(copy).size(), QSize(8, 8)) << "the first product's picture is kept";
    EXPECT_EQ(QImage(m_page->pictureFile()).size(), QSize(16, 16));

    const QString kept = m_page->pictureFile();
    // The file was not created, so copying it fails after the dialog has returned a path.
    picked = QDir(cameraA.path()).filePath("missing.png");
    pickPicture();
    EXPECT_TRUE(message().startsWith("Failed to save image: "));
    EXPECT_EQ(m_page->pictureFile(), kept) << "the previous picture stays";
}

TEST_F(ProductPageTest, AFailedStockWriteShowsTheErrorAndLeavesNoProductOrPrice) {
    // ABORT undoes the failing statement but leaves earlier ones of the same transaction in place.
    // The zero counts below therefore show that the save itself rolls back whatever it had written
    // before the stock record.
    m_db.execute("CREATE TRIGGER failing BEFORE INSERT ON inventory BEGIN SELECT RAISE(ABORT, "
                 "'disk full'); END");
    fillTea(3);
    save();
    EXPECT_TRUE(message().startsWith("Exception: ")) << message().toStdString();
    EXPECT_TRUE(message().contains("disk full"));
    EXPECT_EQ(count("SELECT * FROM products"), 0);
    EXPECT_EQ(count("SELECT * FROM productSupplier"), 0);
    EXPECT_EQ(text("productName")->text(), "Tea") << "the form keeps what was typed";
}

TEST_F(ProductPageTest, ABarcodeOfAnotherProductIsSavedOnlyAfterConfirmation) {
    fillTea(1);
    save();
    // The form fills in the same barcode as the saved product, this time with another supplier and
    // name.
    fillTea(2);
    text("productName")->setText("Green Tea");
    save();
    auto* question = m_page->findChild<ConfirmDialog*>();
    ASSERT_TRUE(question);
    // The quotes are part of the match: the question has to name the product that holds the
    // barcode, and "Green Tea" in quotes would not fit.
    EXPECT_TRUE(question->question().contains("\"Tea\"")) << question->question().toStdString();
    QTest::mouseClick(question->findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
    // Without this the cancelled dialog would still be a child, and the next findChild could
    // return it in place of the new one.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(count("SELECT * FROM products"), 1);

    // Cancelling left the form filled, so saving again asks the same question without retyping.
    save();
    question = m_page->findChild<ConfirmDialog*>();
    ASSERT_TRUE(question);
    QTest::mouseClick(question->findChild<QPushButton*>("confirmButton"), Qt::LeftButton);
    EXPECT_EQ(count("SELECT * FROM products"), 2);
    EXPECT_EQ(message(), "Product added successfully");
}

// A second F2 right after a save finds the form emptied: it adds nothing.
TEST_F(ProductPageTest, SavingTwiceKeepsOneProduct) {
    fillTea(1);
    m_page->save(); // F2
    m_page->save();
    EXPECT_EQ(count("SELECT * FROM products"), 1);
    EXPECT_EQ(message(), "Please fill all required fields");
}

// The "+" beside Tax opens the Taxes screen; a tax added there is offered on
// closing it. Inactive taxes are not offered for new products.
TEST_F(ProductPageTest, ThePlusBesideTaxAddsATaxTheFormThenOffers) {
    // Compares the entire entry, name and rate, so an entry with a different rate does not count
    // as offered.
    const auto offered = [this](const QString& text) {
        QComboBox* combo = choice("taxField")->comboBox();
        return combo->findText(text) >= 0;
    };
    EXPECT_TRUE(offered("GST 18% (18.0%)")) << "the seeded slabs";
    // Changed directly in the table, so the form has to read the taxes again to notice it.
    m_db.execute("UPDATE tax SET activeOrNot = 'inactive' WHERE taxName = 'GST 12%'");
    m_page->findChild<QPushButton*>("clearButton")->click();
    choice("taxField")->addManageButton()->click();
    QApplication::processEvents();
    auto* taxes = m_page->findChild<RatePage*>("taxPage");
    ASSERT_TRUE(taxes) << "the Taxes screen did not open";
    taxes->findChild<StandardTextField*>("nameField")->setText("Tobacco");
    taxes->findChild<StandardTextField*>("rateField")->setText("28");
    // The rate and the cess are separate: the entry expected below shows 28.0%, not the sum of 40.
    taxes->findChild<StandardTextField*>("cessField")->setText("12");
    QTest::mouseClick(taxes->findChild<QPushButton*>("saveButton"), Qt::LeftButton);
    QTest::mouseClick(taxes->findChild<QPushButton*>("closeButton"), Qt::LeftButton);
    // Lets the closing of the screen finish, so that the form has reloaded its taxes before they
    // are checked.
    QApplication::processEvents();
    EXPECT_TRUE(offered("Tobacco (28.0%)"));
    EXPECT_FALSE(offered("GST 12% (12.0%)")) << "inactive";
    // The discount list has such a button too. The pointer is tested first, because a list without
    // one would give null.
    EXPECT_TRUE(choice("discountField")->addManageButton() &&
                !choice("discountField")->addManageButton()->isHidden());
}

} // namespace

/*
 * Drives the master data screens through their own controls on a test database, checking both what
 * the user sees and what is stored. A table of cases tells one shared scenario how to seed, open,
 * fill and block a screen, and the scenario runs once per case. Its steps build on each other:
 * Milk and Curd are added, Milk is renamed Dairy, Dairy is refused deletion and Curd is deleted.
 * The single tests after it cover behaviour special to one screen, such as locked records,
 * keyboard use and field errors.
 */
#include "db/master_data_operations.h"
#include "screens/brand.h"
#include "screens/category.h"
#include "screens/customer.h"
#include "screens/products.h"
#include "screens/rate_page.h"
#include "screens/supplier.h"
#include "support/master_screen_driver.h"
#include "support/test_database.h"
#include "widgets/commonwidgets.h"
#include "widgets/row_table.h"

#include <QCheckBox>
#include <QTest>

#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::test;

namespace {

// One master screen described for the shared scenario: how to open it on a
// seeded database, fill its form with a new record's name, and make a record
// undeletable.
struct MasterScreenCase {
    // Becomes the suffix of the generated test name, so it must be unique and made of letters and
    // digits.
    const char* name;
    // Returns a newly allocated screen that the caller owns.
    std::function<QWidget*(DBHelper&)> open;
    // Runs before the screen is opened. The Discount case uses it to empty its table instead of
    // adding to it, which is why that case can leave preexisting at 0.
    std::function<void(DBHelper&)> seed;
    // Called once per added record on the same screen, so it sets the dropdowns again too and
    // doesn't count on values left from the previous save.
    std::function<void(QWidget*, const QString&)> fill;
    int nameColumn;
    // Takes the name as its one placeholder and must return the id as the first column. The
    // scenario also counts its rows to tell an update from an insert.
    QString idQuery; // the record's id by its name
    // Expected messages, with the delete ones written for a record called Dairy. An empty deleted
    // text skips that check, but empty added and updated texts are still compared, so the Customer
    // case expects no message after a save.
    QString added, updated, deleted, refused;
    // Inserts a row that refers to the id, so that the following delete is refused.
    std::function<void(DBHelper&, const QVariant& id)> block;
    int preexisting = 0; // rows the screen lists before anything is added
    // Object name of the field retyped during the edit; the Product screen uses another one.
    const char* nameField = "nameField";
    bool saveNeedsName = true; // Save stays disabled on an empty form
};

// Test names show the screen, not the bytes of the case.
void PrintTo(const MasterScreenCase& c, std::ostream* os) {
    *os << c.name;
}

// The field must be the object name of an existing text field below the screen, because the lookup
// result is used unchecked.
void typeInto(QWidget* screen, const char* field, const QString& text) {
    screen->findChild<StandardTextField*>(field)->setText(text);
}

void chooseIn(QWidget* screen, const char* field, const QVariant& value) {
    auto* dropdown = screen->findChild<StandardDropdown*>(field);
    dropdown->setSelectedValue(value);
    // Emitted by hand so that whatever the screen has connected to a user's choice runs as well.
    emit dropdown->valueChosen(value);
}

// The entries are positional, so a new member in the middle of the struct shifts the values here.
// Trailing members left out take their defaults, for example 0 preexisting rows for Category.
std::vector<MasterScreenCase> cases() {
    auto nameOnly = [](QWidget* s, const QString& n) { typeInto(s, "nameField", n); };
    return {
        {"Category", [](DBHelper& db) { return new CategoryPage(db, [] {}); }, [](DBHelper&) {},
         nameOnly, 0, "SELECT categoryId FROM category WHERE categoryName = ?",
         "Category added successfully", "Category updated successfully", "Category 'Dairy' deleted",
         "Cannot delete 'Dairy' because products exist under it",
         [](DBHelper& db, const QVariant& id) {
             db.execute("INSERT INTO products (productName, categoryId) VALUES ('Milk', ?)", {id});
         }},
        {"Brand", [](DBHelper& db) { return new BrandPage(db, [] {}); },
         [](DBHelper& db) { CategoryOperations(db).insertCategory("Beverages", ""); },
         [](QWidget* s, const QString& n) {
             typeInto(s, "nameField", n);
             // Id 1 is the category seeded above, which counts on it being the first row of its
             // table.
             chooseIn(s, "categoryField", 1);
         },
         0, "SELECT brandId FROM brand WHERE brandName = ?", "Brand added successfully",
         "Brand updated successfully", "Brand 'Dairy' deleted",
         "Cannot delete 'Dairy' because products exist under it",
         [](DBHelper& db, const QVariant& id) {
             db.execute("INSERT INTO products (productName, brandId) VALUES ('Milk', ?)", {id});
         }},
        {"Customer", [](DBHelper& db) { return new CustomerPage(db, [] {}); }, [](DBHelper&) {},
         nameOnly, 0, "SELECT customerId FROM customer WHERE customerName = ?", "", "",
         "Customer deleted", "Cannot delete this customer: associated sales exist",
         [](DBHelper& db, const QVariant& id) {
             db.execute("INSERT INTO salesMasters (salesInvoiceId, customerId) VALUES ('S1', ?)",
                        {id});
         },
         1},
        {"Product",
         [](DBHelper& db) {
             return new ProductPage(
                 db, [] {}, "Meera");
         },
         [](DBHelper& db) {
             // The order matters: the brand refers to category 1, so the category goes in first.
             CategoryOperations(db).insertCategory("Beverages", "");
             BrandOperations(db).insertBrand("Tata", "", 1);
             SupplierOperations(db).insertSupplier({{"supplierName", "Kerala Traders"}});
         },
         [](QWidget* s, const QString& n) {
             typeInto(s, "productName", n);
             chooseIn(s, "categoryField", 1);
             chooseIn(s, "brandField", 1);
             // The unit is chosen by its text, while the other dropdowns here take ids.
             chooseIn(s, "uomField", "Packet");
             chooseIn(s, "taxField", 1);
             chooseIn(s, "discountField", 1);
             chooseIn(s, "supplierField", 1);
             typeInto(s, "barcodeField", n); // a bar code of its own
             // Purchase price, MRP and selling price all become 5, as do the three stock levels.
             // The scenario expects this to save, so equal values must stay acceptable to the
             // screen.
             for (const char* field : {"hsnField", "purchaseField", "mrpField", "sellingField",
                                       "maxStockField", "minStockField", "reorderField"})
                 typeInto(s, field, "5");
         },
         1, "SELECT productId FROM products WHERE productName = ?", "Product added successfully",
         "Product updated successfully", "",
         "Cannot delete this product it exists in purchase/sales records",
         [](DBHelper& db, const QVariant& id) {
             db.execute("INSERT INTO salesDetails (salesInvoiceId, productId) VALUES ('S1', ?)",
                        {id});
         },
         0, "productName", false},
        {"Tax", [](DBHelper& db) { return new RatePage(db, RateMaster::Kind::Tax, [] {}); },
         [](DBHelper&) {},
         [](QWidget* s, const QString& n) {
             typeInto(s, "nameField", n);
             // A fractional rate within the accepted range of 0 to 100 with at most three
             // decimals.
             typeInto(s, "rateField", "12.5");
         },
         0, "SELECT taxId FROM tax WHERE taxName = ?", "Tax added successfully",
         "Tax updated successfully", "Tax 'Dairy' deleted",
         "Cannot delete 'Dairy' because products or invoices use it: make it inactive",
         [](DBHelper& db, const QVariant& id) {
             db.execute("INSERT INTO products (productName, taxId) VALUES ('Milk', ?)", {id});
         },
         8},
        {"Discount",
         [](DBHelper& db) { return new RatePage(db, RateMaster::Kind::Discount, [] {}); },
         [](DBHelper& db) { db.execute("DELETE FROM discount"); },
         [](QWidget* s, const QString& n) {
             typeInto(s, "nameField", n);
             typeInto(s, "rateField", "5");
         },
         0, "SELECT discountId FROM discount WHERE discountName = ?", "Discount added successfully",
         "Discount updated successfully", "Discount 'Dairy' deleted",
         "Cannot delete 'Dairy' because products or invoices use it: make it inactive",
         [](DBHelper& db, const QVariant& id) {
             // Blocks through an invoice line, whereas the Tax case blocks through a product, so
             // both halves of the shared refusal text are exercised.
             db.execute("INSERT INTO purchaseDetails (purchaseInvoiceId, discountId) VALUES "
                        "('P1', ?)",
                        {id});
         }},
        {"Supplier", [](DBHelper& db) { return new SupplierPage(db, [] {}); }, [](DBHelper&) {},
         nameOnly, 0, "SELECT supplierId FROM supplier WHERE supplierName = ?",
         "Supplier added successfully", "Supplier updated successfully", "Supplier deleted",
         "Cannot delete this supplier, it exists in purchase/return records",
         [](DBHelper& db, const QVariant& id) {
             db.execute("INSERT INTO purchaseMasters (purchaseInvoiceId, supplierId) VALUES "
                        "('P1', ?)",
                        {id});
         }},
    };
}

// The database fixture supplies m_db and the parameter interface supplies the case.
class MasterScreenScenario : public DatabaseTest,
                             public ::testing::WithParamInterface<MasterScreenCase> {};

// Add, edit through a double click, search, and delete guarded by the data store,
// all through the screen's own controls.
TEST_P(MasterScreenScenario, AddEditSearchAndGuardedDelete) {
    const MasterScreenCase& c = GetParam();
    c.seed(m_db);
    // Declared before the driver, so the driver is destroyed first and never outlives the screen
    // it works on.
    std::unique_ptr<QWidget> screen(c.open(m_db));
    MasterScreenDriver ui(screen.get());
    const int column = c.nameColumn;

    if (c.saveNeedsName) {
        EXPECT_FALSE(ui.button("saveButton")->isEnabled()) << "nothing to save yet";
    }
    c.fill(screen.get(), "Milk");
    ui.click("saveButton");
    EXPECT_EQ(ui.message(), c.added);
    c.fill(screen.get(), "Curd");
    ui.click("saveButton");
    // Two records are needed because one will be refused deletion and the other deleted. For Tax
    // this means 8 + 2 = 10 rows. A wrong count stops the test, since the later steps look up
    // these rows.
    ASSERT_EQ(ui.rowCount(), c.preexisting + 2);
    // The lookup gives -1 for a name that isn't listed, so 0 or more means found.
    ASSERT_GE(ui.rowWith(column, "Milk"), 0);

    // Editing: captions and their accessible names turn to New / Update.
    ui.doubleClickRow(ui.rowWith(column, "Milk"));
    EXPECT_EQ(ui.button("saveButton")->text(), "Update");
    EXPECT_EQ(ui.accessibleName(ui.button("saveButton")), "Update");
    EXPECT_TRUE(ui.button("clearButton")->isVisible());
    EXPECT_EQ(ui.button("clearButton")->text(), "New");
    EXPECT_EQ(ui.list()->rowModel()->highlightedRow(), ui.rowWith(column, "Milk"));
    // Only the name is retyped; the other fields keep what the double click loaded.
    typeInto(screen.get(), c.nameField, "Dairy");
    ui.click("saveButton");
    EXPECT_EQ(ui.message(), c.updated);
    EXPECT_EQ(ui.button("saveButton")->text(), "Save") << "a save returns to adding";
    EXPECT_EQ(ui.rowWith(column, "Milk"), -1);
    EXPECT_EQ(m_db.query(c.idQuery, {"Dairy"}).size(), 1) << "updated, not added";

    // Search in any case.
    ui.search("dAIR");
    // A part of the name in mixed case must find Dairy alone, so no preexisting row may contain
    // that text.
    EXPECT_EQ(ui.rowCount(), 1);
    EXPECT_EQ(ui.list()->cellText(0, column), "Dairy");
    ui.search("");
    EXPECT_EQ(ui.rowCount(), c.preexisting + 2);

    // A delete the data store refuses keeps the record; an allowed one removes it.
    const DbRow idRow = m_db.query(c.idQuery, {"Dairy"}).first();
    // Read by position because the id column has a different name in each table.
    const QVariant id = idRow.value(idRow.columns().first());
    // The reference is written straight to the database after the screen has loaded its list, so
    // the refusal can't come from what the screen read earlier.
    c.block(m_db, id);
    ui.deleteRow(ui.rowWith(column, "Dairy"));
    // True even though the record stays: the result doesn't tell whether the delete succeeded, so
    // the message and the list are checked too.
    EXPECT_EQ(ui.confirmDelete(), true);
    EXPECT_EQ(ui.message(), c.refused);
    EXPECT_GE(ui.rowWith(column, "Dairy"), 0);

    ui.deleteRow(ui.rowWith(column, "Curd"));
    ui.cancelDelete();
    EXPECT_GE(ui.rowWith(column, "Curd"), 0) << "Cancel deletes nothing";
    ui.deleteRow(ui.rowWith(column, "Curd"));
    EXPECT_EQ(ui.confirmDelete(), true);
    if (!c.deleted.isEmpty()) {
        // The text is copied because replace changes a string in place. "Category 'Dairy' deleted"
        // becomes "Category 'Curd' deleted", while a text without a name, such as "Customer
        // deleted", stays as it is.
        EXPECT_EQ(ui.message(), QString(c.deleted).replace("Dairy", "Curd"));
    }
    EXPECT_EQ(ui.rowWith(column, "Curd"), -1);
    // Dairy is still there beside the preexisting rows, which makes 9 for Tax.
    EXPECT_EQ(ui.rowCount(), c.preexisting + 1);
}

// The cases are built while tests are registered, before any fixture exists, so they hold
// functions that create screens later and no widgets.
INSTANTIATE_TEST_SUITE_P(MasterScreens, MasterScreenScenario, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The tests below run once each and take no case, so they need a fixture without the parameter.
class MasterScreensTest : public DatabaseTest {};

// The deleted row is the one open in the form. If the form stayed in update mode, the next save
// would aim at a record that no longer exists.
TEST_F(MasterScreensTest, DeletingTheEditedCategoryEmptiesTheForm) {
    CategoryOperations(m_db).insertCategory("Beverages", "");
    CategoryPage page(m_db, [] {});
    MasterScreenDriver ui(&page);
    ui.doubleClickRow(0);
    ui.deleteRow(0);
    ui.confirmDelete();
    EXPECT_EQ(ui.button("saveButton")->text(), "Save");
    EXPECT_TRUE(page.findChild<StandardTextField*>("nameField")->text().isEmpty());
}

TEST_F(MasterScreensTest, F2OnACategorySavesLikeTheButton) {
    auto* page = new CategoryPage(m_db, [] {});
    ShortcutWrapper wrapper(
        page, [page] { page->save(); }, [] {});
    MasterScreenDriver ui(&wrapper);
    wrapper.activateWindow();
    // Window shortcuts work only in the active window, so the test stops here if activation fails.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&wrapper));
    typeInto(page, "nameField", "Snacks");
    // The key goes to the inner line edit, where a typing user has the focus, so F2 has to work
    // from inside a field.
    QTest::keyClick(page->findChild<StandardTextField*>("nameField")->lineEdit(), Qt::Key_F2);
    EXPECT_EQ(ui.message(), "Category added successfully");
    EXPECT_EQ(count("SELECT * FROM category WHERE categoryName = 'Snacks'"), 1);
}

TEST_F(MasterScreensTest, SingleClickOnABrandSelectsItForUpdateWithoutTouchingTheForm) {
    CategoryOperations(m_db).insertCategory("Beverages", "");
    CategoryOperations(m_db).insertCategory("Snacks", "");
    BrandOperations(m_db).insertBrand("Tata", "", 1);
    // Counts calls of the page's change callback. It is captured by reference and declared before
    // the page, so it outlives it.
    int changes = 0;
    BrandPage page(
        m_db, [] {}, [&] { ++changes; });
    MasterScreenDriver ui(&page);
    ui.clickRow(0);
    EXPECT_EQ(ui.button("saveButton")->text(), "Update");
    // The click has switched the button to Update but loaded nothing, so both the name and the
    // category are filled in below.
    EXPECT_TRUE(page.findChild<StandardTextField*>("nameField")->text().isEmpty());
    typeInto(&page, "nameField", "Lays");
    // Id 2 is Snacks, the second category inserted.
    chooseIn(&page, "categoryField", 2);
    ui.click("saveButton");
    EXPECT_EQ(ui.list()->cellText(0, 0), "Lays");
    EXPECT_EQ(ui.list()->cellText(0, 2), "Snacks");
    // One call in total: the save reports a change and the selecting click doesn't.
    EXPECT_EQ(changes, 1);
}

TEST_F(MasterScreensTest, ListActionsAreReachableFromTheKeyboard) {
    CategoryOperations(m_db).insertCategory("Beverages", "");
    CategoryPage page(m_db, [] {});
    MasterScreenDriver ui(&page);
    RowTableView* list = ui.list();
    list->setFocus();
    // The keys act on the current cell, so it is set before each key press.
    list->setCurrentIndex(list->model()->index(0, 0));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(ui.button("saveButton")->text(), "Update") << "Enter edits the line";
    EXPECT_EQ(page.findChild<StandardTextField*>("nameField")->text(), "Beverages");

    // The delete action sits in the last column, found by count so that added columns don't break
    // the test.
    const QModelIndex remove = list->model()->index(0, list->model()->columnCount() - 1);
    EXPECT_EQ(remove.data(Qt::AccessibleTextRole).toString(), "Delete");
    list->setCurrentIndex(remove);
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_TRUE(ui.confirmDelete()) << "Space on the delete symbol asks to delete";
    EXPECT_EQ(ui.rowCount(), 0);
}

TEST_F(MasterScreensTest, CashCustomerCannotBeRenamedOrDeleted) {
    CustomerPage page(m_db, [] {});
    MasterScreenDriver ui(&page);
    // The test inserts no customer, so this row comes with the database or the page. The steps
    // below rely on it being first.
    ASSERT_EQ(ui.list()->cellText(0, 0), "Cash");
    EXPECT_FALSE(ui.button("clearButton")->isVisible()) << "New shows only while editing";
    ui.doubleClickRow(0);
    typeInto(&page, "nameField", "Walk-in");
    ui.click("saveButton");
    EXPECT_EQ(ui.message(), "Operation failed");
    EXPECT_EQ(page.findChild<StandardTextField*>("nameField")->text(), "Walk-in")
        << "the form keeps its values";
    // The refused save left Walk-in in the form, so the old name is put back. The contact change
    // then goes through, which shows that only the name is locked.
    typeInto(&page, "nameField", "Cash");
    typeInto(&page, "contactField", "9000000000");
    ui.click("saveButton");
    EXPECT_EQ(ui.list()->cellText(0, 3), "9000000000");
    ui.deleteRow(0);
    ui.confirmDelete();
    // The text speaks of sales although this test records none; the Cash customer is refused with
    // the same message.
    EXPECT_EQ(ui.message(), "Cannot delete this customer: associated sales exist");
}

TEST_F(MasterScreensTest, CustomerSearchReachesGstAndAddress) {
    CustomerOperations(m_db).insertCustomer("Ravi", "", "", "32AAAPL1234C1Z5", "Palarivattom");
    CustomerPage page(m_db, [] {});
    MasterScreenDriver ui(&page);
    // "1234c" matches the middle of the GSTIN in the other case, and "PALARI" the start of the
    // address. The trailing c matters: the Cash customer's stored "GSTIN1234" would match "1234"
    // alone and make two rows.
    for (const char* text : {"1234c", "PALARI"}) {
        ui.search(text);
        ASSERT_EQ(ui.rowCount(), 1) << text;
        EXPECT_EQ(ui.list()->cellText(0, 0), "Ravi");
    }
}

TEST_F(MasterScreensTest, SupplierFormReturnsToDefaultsAndKeepsAnUnofferedStoredTerm) {
    SupplierOperations(m_db).insertSupplier(
        {{"supplierName", "Old Supplier"}, {"paymentTerms", "90 days"}});
    SupplierPage page(m_db, [] {});
    MasterScreenDriver ui(&page);
    // Typed key by key so that the field's input filtering takes part; the x is dropped and 9847
    // remains.
    QTest::keyClicks(page.findChild<StandardTextField*>("contactField")->lineEdit(), "98x47");
    EXPECT_EQ(page.findChild<StandardTextField*>("contactField")->text(), "9847");

    ui.doubleClickRow(0);
    // Only the switch is changed, so the 90 days checked below must survive a save that never
    // touched the term, although the dropdown doesn't offer it.
    page.findChild<QCheckBox*>("activeSwitch")->setChecked(false);
    ui.click("saveButton");
    const DbRow stored = SupplierOperations(m_db).getAllSuppliers().first();
    EXPECT_EQ(stored.value("paymentTerms").toString(), "90 days");
    EXPECT_EQ(stored.value("activeOrNot").toString(), "Inactive");
    EXPECT_EQ(ui.list()->cellText(0, 4), "− Inactive");
    // After the save the form is back at its defaults, 30 days and active, not at the values of
    // the supplier just saved.
    EXPECT_EQ(page.findChild<StandardDropdown*>("paymentTermsField")->selectedValue(),
              QVariant("30 days"));
    EXPECT_TRUE(page.findChild<QCheckBox*>("activeSwitch")->isChecked());
}

// A refused tax says why beside its field and writes nothing; a stored GSTIN
// that fails the check is warned about and saved again unchanged, a typed
// wrong one refused.
TEST_F(MasterScreensTest, RefusalsShowBesideTheirFields) {
    RatePage taxes(m_db, RateMaster::Kind::Tax, [] {});
    MasterScreenDriver ui(&taxes);
    typeInto(&taxes, "nameField", "GST 120%");
    typeInto(&taxes, "rateField", "120");
    ui.click("saveButton");
    EXPECT_EQ(taxes.findChild<StandardTextField*>("rateField")->errorText(),
              "The rate must be a number from 0 to 100, with at most three decimals");
    // The error text alone wouldn't prove that the row was held back, so the table is checked as
    // well.
    EXPECT_EQ(count("SELECT 1 FROM tax WHERE taxName = 'GST 120%'"), 0);

    CustomerOperations(m_db).getAllCustomer(); // the walk-in customer, stored GSTIN "GSTIN1234"
    // Starts without a GSTIN, so a stored number beginning with 27 can only come from the typing
    // below.
    CustomerOperations(m_db).insertCustomer("Pune Traders", "", "", "", "");
    CustomerPage customers(m_db, [] {});
    MasterScreenDriver list(&customers);
    auto* gstin = customers.findChild<StandardTextField*>("gstField");
    list.doubleClickRow(list.rowWith(0, "Cash"));
    EXPECT_TRUE(gstin->errorText().startsWith("Check this GSTIN: "))
        << gstin->errorText().toStdString();
    // Changes another field and leaves the doubtful GSTIN alone, so the save must go through with
    // it unchanged.
    typeInto(&customers, "locationField", "Kochi");
    list.click("saveButton");
    EXPECT_EQ(m_db.queryFirst("SELECT GSTNumber FROM customer WHERE customerName = 'Cash'")
                  ->value("GSTNumber")
                  .toString(),
              "GSTIN1234")
        << "never rewritten";

    list.doubleClickRow(list.rowWith(0, "Pune Traders"));
    // Differs from the accepted number below only in its last character, W in place of V, and in
    // letter case.
    typeInto(&customers, "gstField", "27AAPFU0939F1ZW");
    list.click("saveButton");
    EXPECT_EQ(gstin->errorText(), "The GSTIN's check character is wrong: V was expected, not W");
    EXPECT_EQ(count("SELECT 1 FROM customer WHERE GSTNumber LIKE '27%'"), 0);
    typeInto(&customers, "gstField", "27aapfu0939f1zv");
    // 27 is the first two digits of the GSTIN, and the dropdown takes it over before anything is
    // saved.
    EXPECT_EQ(customers.findChild<StandardDropdown*>("stateField")->selectedValue().toString(),
              "27")
        << "the state follows the GSTIN";
    list.click("saveButton");
    // The lower case input is stored in capitals, together with the state code derived from it.
    EXPECT_EQ(count("SELECT 1 FROM customer WHERE GSTNumber = '27AAPFU0939F1ZV' AND "
                    "stateCode = '27'"),
              1);
}

} // namespace

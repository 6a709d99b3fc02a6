// Every save of the program with the write made to fail, as a full disk or
// another window holding the database past the wait does: the screen says so in
// the shop's words, keeps what was typed and writes nothing.
#include "db/master_data_operations.h"
#include "screens/brand.h"
#include "screens/category.h"
#include "screens/company.h"
#include "screens/customer.h"
#include "screens/products.h"
#include "screens/sales_page_simple.h"
#include "screens/supplier.h"
#include "screens/users.h"
#include "support/failing_disk.h"
#include "support/shown_message.h"
#include "support/test_database.h"
#include "widgets/bill_line_table.h"
#include "widgets/bill_totals_panel.h"
#include "widgets/commonwidgets.h"
#include "widgets/message_bar.h"
#include "widgets/product_scan_field.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace orvanta;
using orvanta::test::FailingDisk;
using orvanta::test::shownMessage;

namespace {

// Expected wording is spelled out here in full, not taken from the program, so a change to a
// message shows up as a failed comparison in run().
const QString kDiskFull =
    QStringLiteral("The disk is full: nothing was saved. Free some space and save again.");
const QString kWriteFailed = QStringLiteral("The disk could not be written: nothing was saved. "
                                            "Check that it has free space and save again.");
const QString kBusy = QStringLiteral(
    "The database is busy in another window: nothing was saved. Try again in a moment.");

// DiskFull and FolderFull are handed to the FailingDisk; Locked sets no disk fault and instead
// holds a write transaction open on the fixture's own connection.
enum class Fault { DiskFull, FolderFull, Locked };

// Clears the field, then sends real key events so that the field's own input handling runs. The
// last assertion catches a field that dropped or changed characters. An ASSERT in a helper leaves
// the helper and not the test, so a failure here does not stop the steps that follow.
void type(QWidget* screen, const char* field, const QString& text) {
    auto* input = screen->findChild<StandardTextField*>(field);
    ASSERT_TRUE(input) << field;
    input->setText(QString());
    input->input()->setFocus();
    QTest::keyClicks(input->input(), text);
    ASSERT_EQ(input->text(), text) << field;
}

// Sets the value in code and then emits valueChosen by hand, so that whatever the screen connected
// to that signal runs as it would after a user's pick.
void choose(QWidget* screen, const char* field, const QVariant& value) {
    auto* dropdown = screen->findChild<StandardDropdown*>(field);
    ASSERT_TRUE(dropdown) << field;
    dropdown->setSelectedValue(value);
    emit dropdown->valueChosen(value);
}

// A screen may hold more than one button named saveButton, so the visible one is clicked, or the
// last of them if several are visible. The screen must therefore be shown first. Events are
// processed afterwards so that queued work from the click is done before the caller looks at the
// result.
void clickSave(QWidget* screen) {
    QPushButton* save = nullptr;
    for (auto* button : screen->findChildren<QPushButton*>("saveButton"))
        if (button->isVisible())
            save = button;
    ASSERT_TRUE(save);
    ASSERT_TRUE(save->isEnabled()) << "the form is complete";
    QTest::mouseClick(save, Qt::LeftButton);
    QApplication::processEvents();
}

// What the form holds: every field's text and choice, and the bill's lines.
QString formState(QWidget* screen) {
    // One "name=value" entry per text field and dropdown, joined into one string: two snapshots
    // compare with a single EXPECT_EQ, and a mismatch prints the field that changed.
    QStringList state;
    for (auto* field : screen->findChildren<StandardTextField*>())
        state.append(field->objectName() + '=' + field->text());
    for (auto* dropdown : screen->findChildren<StandardDropdown*>())
        state.append(dropdown->objectName() + '=' + dropdown->selectedValue().toString());
    // Bill lines are covered by their number alone, for example "lines=1" after one scan; screens
    // without a bill table skip this entry.
    if (auto* lines = screen->findChild<BillLineTable*>())
        state.append(QStringLiteral("lines=%1").arg(lines->model()->rowCount()));
    return state.join('\n');
}

// One screen and what it takes to bring it to the point of saving. run() calls the functions in
// the order seed, open, fill; the widget that open returns passes to the caller, which must delete
// it.
struct SaveCase {
    const char* name;
    std::function<void(DBHelper&)> seed; // on the other connection, before the screen opens
    std::function<QWidget*(DBHelper&)> open;
    std::function<void(QWidget*)> fill;
    QStringList tables; // none of them may gain a row
    QString prefix;     // what the screen puts before the failure
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case by name; the
// struct has no stream operator of its own.
void PrintTo(const SaveCase& c, std::ostream* os) {
    *os << c.name;
}

// The functions are only stored here and run later against each test's own database. A new screen
// is covered by adding an entry with a name not used yet, the names of its fields and the tables
// its save writes.
std::vector<SaveCase> cases() {
    auto nothing = [](DBHelper&) {};
    auto named = [](QWidget* s) { type(s, "nameField", "Dairy"); };
    return {
        {"company",
         nothing,
         [](DBHelper& db) { return new CompanyPage(db, [] { ADD_FAILURE() << "saved"; }); },
         [](QWidget* s) {
             type(s, "companyName", "Anand Stores");
             type(s, "companyAddress", "MG Road");
             type(s, "contactNumber", "9847012345");
         },
         {"company"},
         ""},
        {"category",
         nothing,
         [](DBHelper& db) { return new CategoryPage(db, [] {}); },
         named,
         {"category"},
         ""},
        {"brand",
         [](DBHelper& db) { CategoryOperations(db).insertCategory("Beverages", ""); },
         [](DBHelper& db) { return new BrandPage(db, [] {}); },
         [](QWidget* s) {
             type(s, "nameField", "Tata");
             choose(s, "categoryField", 1);
         },
         {"brand"},
         ""},
        {"customer",
         [](DBHelper& db) { CustomerOperations(db).getAllCustomer(); },
         [](DBHelper& db) { return new CustomerPage(db, [] {}); },
         [](QWidget* s) {
             type(s, "nameField", "Ravi");
             type(s, "contactField", "9000000001");
         },
         {"customer"},
         ""},
        {"supplier",
         nothing,
         [](DBHelper& db) { return new SupplierPage(db, [] {}); },
         [](QWidget* s) {
             type(s, "nameField", "Kerala Traders");
             type(s, "locationField", "Kochi");
         },
         {"supplier"},
         ""},
        {"product",
         [](DBHelper& db) {
             // The order matters: the brand is inserted with category 1, and the form later picks
             // category, brand and supplier by the value 1.
             CategoryOperations(db).insertCategory("Beverages", "");
             BrandOperations(db).insertBrand("Tata", "", 1);
             SupplierOperations(db).insertSupplier({{"supplierName", "Kerala Traders"}});
         },
         [](DBHelper& db) {
             return new ProductPage(
                 db, [] {}, "Meera");
         },
         [](QWidget* s) {
             type(s, "productName", "Tea");
             choose(s, "categoryField", 1);
             choose(s, "brandField", 1);
             choose(s, "uomField", "Packet");
             choose(s, "taxField", 2);
             choose(s, "discountField", 1);
             type(s, "hsnField", "0902");
             type(s, "barcodeField", "8901234567890");
             choose(s, "supplierField", 1);
             type(s, "purchaseField", "80");
             type(s, "mrpField", "120");
             type(s, "sellingField", "110");
             type(s, "maxStockField", "50");
             type(s, "minStockField", "5");
             type(s, "reorderField", "10");
         },
         {"products", "productSupplier", "inventory"},
         ""},
        {"user",
         nothing,
         [](DBHelper& db) {
             // The page needs a signed-in user, so the administrator's id is read from the
             // database instead of being assumed.
             const qint64 admin = db.getAdminUser()->value("userId").toLongLong();
             return new UserPage(db, {admin, "Admin", "admin"}, [] {});
         },
         [](QWidget* s) {
             type(s, "userNameField", "Meera");
             type(s, "contactField", "9000000001");
             type(s, "passwordField", "secret1");
             type(s, "confirmPasswordField", "secret1");
         },
         {"users", "userPrivilages"},
         ""},
        {"bill",
         [](DBHelper& db) {
             // The Tea product, its price row '1-1' and a stock of 5 have to exist before the page
             // opens, since the form is filled by scanning the barcode 8901.
             db.execute("INSERT INTO customer (customerName) VALUES ('Cash')");
             db.execute("INSERT INTO products (productId, productName, barCodeNumber, nonStock) "
                        "VALUES (1, 'Tea', '8901', 0)");
             db.execute("INSERT INTO productSupplier VALUES ('1-1', 1, 1, 90, 130, 118)");
             db.execute("INSERT INTO inventory (productId, productSupplierId, currentStock) "
                        "VALUES (1, '1-1', 5)");
         },
         [](DBHelper& db) { return new SalesPageSimple(db, "Meera", 1); },
         [](QWidget* s) {
             auto* scan = s->findChild<ProductScanField*>();
             scan->setFocus();
             QTest::keyClicks(scan, "8901");
             // Return ends the scan, as a barcode reader does after the digits, and turns the
             // typed code into a bill line.
             QTest::keyClick(scan, Qt::Key_Return);
         },
         {"salesMasters", "salesDetails", "stockLedger", "payment"},
         "Error saving sales: "},
    };
}

// Runs each SaveCase under each fault. The base class supplies m_db, which serves both as the
// other window and as the independent view of what reached the database.
class FailedSaveTest : public orvanta::test::DatabaseTest,
                       public ::testing::WithParamInterface<SaveCase> {
protected:
    // Counts through m_db and not through the screen's connection, so rows that the screen left in
    // an uncommitted transaction would not be counted.
    qsizetype rows() {
        qsizetype total = 0;
        for (const QString& table : GetParam().tables)
            total += count("SELECT * FROM " + table);
        return total;
    }

    // The screen works on a connection of its own, like a second window: it
    // writes through the failing disk and waits only briefly for a lock.
    void run(Fault fault) {
        // Declared before the connection so that it is in place when the database is opened and is
        // destroyed after it.
        FailingDisk disk;
        DBHelper window;
        // 200 ms keeps the Locked runs short: the lock is held for the whole click, so the wait is
        // bound to run out.
        window.setBusyTimeout(200);
        window.initialize();
        GetParam().seed(window);
        std::unique_ptr<QWidget> screen(GetParam().open(window));
        screen->resize(1400, 900);
        screen->show();
        QApplication::processEvents();
        GetParam().fill(screen.get());
        // Both snapshots are taken after the form is filled and before the fault starts, so
        // seeding and filling cannot be mistaken for an effect of the save.
        const QString typed = formState(screen.get());
        const qsizetype before = rows();

        // IMMEDIATE takes SQLite's write lock at once, whereas a plain BEGIN would hold no lock
        // until its first statement.
        if (fault == Fault::Locked)
            m_db.execute("BEGIN IMMEDIATE TRANSACTION"); // the other window is mid-save
        else
            disk.setFault(fault == Fault::DiskFull ? FailingDisk::Fault::DiskFull
                                                   : FailingDisk::Fault::FolderFull);
        clickSave(screen.get());
        // The fault ends before the checks, so that counting rows and closing the database run on
        // a working disk. The lock is released for the same reason.
        disk.setFault(FailingDisk::Fault::None);
        if (fault == Fault::Locked)
            m_db.execute("ROLLBACK");

        const QString words = fault == Fault::Locked     ? kBusy
                              : fault == Fault::DiskFull ? kDiskFull
                                                         : kWriteFailed;
        // Compares the whole message, prefix included: a bill on a locked database must read
        // "Error saving sales: The database is busy in another window: ...".
        EXPECT_EQ(shownMessage(screen.get()), GetParam().prefix + words);
        EXPECT_EQ(formState(screen.get()), typed) << "the form keeps what was typed";
        EXPECT_EQ(rows(), before) << "nothing is written";
        screen.reset();
    }
};

TEST_P(FailedSaveTest, FullDisk) {
    run(Fault::DiskFull);
}

TEST_P(FailedSaveTest, FullFolder) {
    run(Fault::FolderFull);
}

TEST_P(FailedSaveTest, LockedPastTheWait) {
    run(Fault::Locked);
}

// Eight cases under three faults give 24 tests, named like
// EverySave/FailedSaveTest.FullDisk/company. GoogleTest accepts only letters, digits and
// underscores in the last part and needs it to be unique.
INSTANTIATE_TEST_SUITE_P(EverySave, FailedSaveTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<SaveCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace

// Every control that reads the database, with the disk gone from under it: the
// screen says what could not be read, keeps what it showed and stays usable.
#include "db/master_data_operations.h"
#include "screens/category.h"
#include "screens/customer.h"
#include "screens/pending_payments_page.h"
#include "screens/products.h"
#include "screens/reports.h"
#include "screens/sales_page_simple.h"
#include "support/failing_disk.h"
#include "support/shown_message.h"
#include "support/test_database.h"
#include "widgets/commonwidgets.h"
#include "widgets/message_bar.h"
#include "widgets/party_picker_field.h"
#include "widgets/row_table.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace orvanta;
using orvanta::test::FailingDisk;
using orvanta::test::shownMessage;

namespace {

// Ends each expected message; a case supplies only the part before the colon.
const QString kUnreadable = QStringLiteral(": the disk could not be read or written.");

// The click opens the popup, which is the moment the list is read. The popup is hidden again so
// that it does not stay open over the screen. A failed assertion here leaves only this helper, not
// the calling test.
void openDropdown(QWidget* screen, const char* name) {
    auto* dropdown = screen->findChild<StandardDropdown*>(name);
    ASSERT_TRUE(dropdown) << name;
    QTest::mouseClick(dropdown->comboBox(), Qt::LeftButton);
    QApplication::processEvents();
    dropdown->comboBox()->hidePopup();
}

// Types into a party search field of the active screen and waits for its search.
void searchParties(QWidget* screen, const char* name) {
    // The field can take focus only in an active window.
    QApplication::setActiveWindow(screen);
    auto* party = screen->findChild<PartyPickerField*>(name);
    party->setFocus();
    QTest::keyClicks(party, "An");
    // The search runs when this timer fires, not at the key press. Once it is no longer active the
    // delay has passed, with two seconds as the limit.
    auto* delay = party->findChild<QTimer*>("partySearchDebounce");
    QTRY_VERIFY_WITH_TIMEOUT(!delay->isActive(), 2000);
}

// Products with a supplier line each, as the product list shows them.
void seedProducts(DBHelper& db, int count) {
    // The products below use category 1 and brand 1 as fixed numbers, so these two rows must be
    // the first in their tables.
    CategoryOperations(db).insertCategory("Grains", "");
    BrandOperations(db).insertBrand("Tata", "", 1);
    // One transaction covers all the inserts, 300 of them for 150 products, instead of a commit
    // for each.
    db.execute("BEGIN");
    for (int i = 1; i <= count; ++i) {
        // The number is padded to four digits so that text order matches number order: "Product
        // 0002" sorts before "Product 0010".
        db.execute("INSERT INTO products (productId, productName, categoryId, brandId) VALUES "
                   "(?, ?, 1, 1)",
                   {i, QStringLiteral("Product %1").arg(i, 4, 10, QLatin1Char('0'))});
        db.execute("INSERT INTO productSupplier (productSupplierId, productId, supplierId) "
                   "VALUES (?, ?, 1)",
                   {QStringLiteral("%1-1").arg(i), i});
    }
    db.execute("COMMIT");
}

// One control and the read it makes. The test runs the functions in the order seed, open, ready,
// act, and the disk normally fails between ready and act.
struct ReadCase {
    const char* name;
    std::function<void(DBHelper&)> seed;
    std::function<QWidget*(DBHelper&)> open;
    bool failFromTheStart;               // the screen opens on the failing disk
    std::function<void(QWidget*)> ready; // waits until the screen has read what it shows
    std::function<void(QWidget*)> act;
    QString doing; // what the message says could not be read
};

// googletest finds this by its name and prints the case's name with it, instead of the raw bytes
// of the struct.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

// Builds the table of cases. What a screen needs on open is read while the disk is still good,
// except in the first case, where opening is itself the read under test.
std::vector<ReadCase> cases() {
    auto nothing = [](DBHelper&) {};
    auto nothingMore = [](QWidget*) {};
    auto products = [](DBHelper& db) {
        return new ProductPage(
            db, [] {}, "Meera");
    };
    return {
        {"MasterListOnOpen", nothing, [](DBHelper& db) { return new CategoryPage(db, [] {}); },
         true, nothingMore, nothingMore, "The list could not be read"},
        {"MasterSearchAsTyped", nothing, [](DBHelper& db) { return new CustomerPage(db, [] {}); },
         false, nothingMore,
         [](QWidget* s) {
             auto* search = s->findChild<QLineEdit*>("searchField");
             search->setFocus();
             QTest::keyClicks(search, "Ra");
         },
         "The list could not be read"},
        {"ProductCategoriesDropDown", [](DBHelper& db) { seedProducts(db, 1); }, products, false,
         nothingMore, [](QWidget* s) { openDropdown(s, "categoryField"); },
         "The categories could not be read"},
        {"ProductBrandsDropDown", [](DBHelper& db) { seedProducts(db, 1); }, products, false,
         nothingMore,
         [](QWidget* s) {
             // Only a chosen category lists its brands.
             auto* category = s->findChild<StandardDropdown*>("categoryField");
             // Emits the signal by hand, as a user's choice would, so the page takes category 1 as
             // chosen before the brand list is opened.
             category->setSelectedValue(1);
             emit category->valueChosen(1);
             openDropdown(s, "brandField");
         },
         "The brands could not be read"},
        {"ProductListScrolledFurther", [](DBHelper& db) { seedProducts(db, 150); }, products, false,
         [](QWidget* s) {
             // Of the 150 products only 100 are loaded at first. Waiting for exactly that number
             // ensures the first read is over and that 50 rows are left for scrolling to fetch.
             auto* list = s->findChild<RowTableView*>("list");
             QTRY_COMPARE_WITH_TIMEOUT(list->model()->rowCount(), 100, 2000);
         },
         [](QWidget* s) {
             auto* list = s->findChild<RowTableView*>("list");
             QScrollBar* bar = list->verticalScrollBar();
             // Reaching the end of the scroll range is what asks for the next rows.
             bar->setValue(bar->maximum());
             QApplication::processEvents();
         },
         "The product list could not be read"},
        {"CounterCustomersSearched",
         [](DBHelper& db) { db.execute("INSERT INTO customer (customerName) VALUES ('Cash')"); },
         [](DBHelper& db) { return new SalesPageSimple(db, "Meera", 1); }, false, nothingMore,
         [](QWidget* s) { searchParties(s, "partyField"); }, "The customer list could not be read"},
        {"ReceivablesFilterSearched",
         [](DBHelper& db) { db.execute("INSERT INTO customer (customerName) VALUES ('Anand')"); },
         [](DBHelper& db) { return new PendingPaymentsPage(db, PaymentSide::Sales, [] {}); }, false,
         nothingMore, [](QWidget* s) { searchParties(s, "partyFilter"); },
         "The list of parties could not be read"},
        {"ReportNextPage",
         [](DBHelper& db) {
             // 250 rows give three pages, so a next page exists to be read. The report entry below
             // names this table as its view.
             db.execute("CREATE TABLE numbers (n INTEGER)");
             for (int i = 1; i <= 250; ++i)
                 db.execute("INSERT INTO numbers VALUES (?)", {i});
             db.execute("INSERT INTO reports (reportName, viewName, parameter, reportTyp, "
                        "reportOrder) VALUES ('Numbers', 'numbers', 'no', 'AAA', 1)");
         },
         [](DBHelper& db) {
             return new ReportsPage(db, {1, "Admin", "admin"}, [] {});
         },
         false,
         [](QWidget* s) {
             // The report loads a moment after it is chosen.
             QTRY_COMPARE_WITH_TIMEOUT(s->findChild<QLabel*>("pageLabel")->text(),
                                       QStringLiteral("Page 1 of 3"), 2000);
         },
         [](QWidget* s) { s->findChild<QPushButton*>("nextPage")->click(); },
         "The report's rows could not be read"},
    };
}

// Joins the database fixture with the parameter, so GetParam() is available in the test body.
class FailedReadTest : public orvanta::test::DatabaseTest,
                       public ::testing::WithParamInterface<ReadCase> {};

// The screen works on a connection of its own, opened on the failing disk.
TEST_P(FailedReadTest, ShowsWhatCouldNotBeReadAndStaysUsable) {
    // Locals are destroyed in reverse order, so the screen goes first, then its connection, then
    // the disk. Declaring them differently would let a screen outlive the database it holds.
    FailingDisk disk;
    DBHelper window;
    window.setBusyTimeout(200);
    window.initialize();
    GetParam().seed(window);
    // Seeding has to come before this, because its inserts need a working disk.
    if (GetParam().failFromTheStart)
        disk.setFault(FailingDisk::Fault::Unreadable);
    std::unique_ptr<QWidget> screen(GetParam().open(window));
    screen->resize(1400, 900);
    screen->show();
    QApplication::processEvents();
    // Reads still in progress must finish here; otherwise the fault could hit one of them instead
    // of the read made by act.
    GetParam().ready(screen.get());
    disk.setFault(FailingDisk::Fault::Unreadable);
    GetParam().act(screen.get());
    QApplication::processEvents();
    // The disk works again before the checks and the teardown, so only the action itself ran into
    // the fault.
    disk.setFault(FailingDisk::Fault::None);

    // The text must match in full, for example "The brands could not be read: the disk could not
    // be read or written."
    EXPECT_EQ(shownMessage(screen.get()), GetParam().doing + kUnreadable);
    EXPECT_TRUE(screen->isVisible()) << "the screen is still up";
    // Destroys the screen while its connection and the disk are still alive, so that a crash in
    // closing after a failed read shows up in this test.
    screen.reset();
}

INSTANTIATE_TEST_SUITE_P(EveryRead, FailedReadTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<ReadCase>& info) {
                             // The name becomes part of the test's name, so it must be unique and
                             // hold only letters, digits or underscores.
                             return std::string(info.param.name);
                         });

} // namespace

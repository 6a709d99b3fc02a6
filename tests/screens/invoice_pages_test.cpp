/*
 * Tests the invoice list, the invoice detail window and the way from one to the other, on a real
 * database with rows inserted by SQL. The list tests open the screen through the screen registry
 * and record the windows it asks for, or run a whole HomePage when window handling itself is
 * tested. The detail tests work through the payment dialogs as a user would, then compare the
 * figures shown with the stored rows. Several change the database behind an open page, to prove
 * that amounts are read again before they are recorded.
 */
#include "app/homepage.h"
#include "app/screen_registry.h"
#include "billing/bill_controller.h"
#include "db/transaction_operations.h"
#include "documents/invoice_document.h"
#include "documents/pdf_text.h"
#include "platform/pdf_output.h"
#include "platform/save_file_dialog.h"
#include "platform/settings.h"
#include "screens/invoice_detail_page.h"
#include "screens/invoice_list_page.h"
#include "screens/sales_page_simple.h"
#include "support/test_database.h"
#include "widgets/confirm_dialog.h"
#include "widgets/invoice_payment_dialogs.h"
#include "widgets/message_bar.h"
#include "widgets/page_window_frame.h"
#include "widgets/product_scan_field.h"
#include "widgets/row_table.h"

#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

// Finds a visible control by its exact accessible name, so these tests also hold the accessible
// names in place. A miss records a failure and returns null, so a caller that uses the result
// directly would crash after the message.
template <typename W> W* named(QWidget* root, const QString& name) {
    for (W* w : root->findChildren<W*>())
        if (w->accessibleName() == name && w->isVisible())
            return w;
    ADD_FAILURE() << "no control " << name.toStdString();
    return nullptr;
}

// The dialog of that kind the screen has open now.
template <typename D> D* openDialog(QWidget* root) {
    // Lets a dialog opened by the last click appear before the search. Closed dialogs may still be
    // children of the page, hence the visibility test.
    QApplication::processEvents();
    for (D* d : root->findChildren<D*>())
        if (d->isVisible())
            return d;
    return nullptr;
}

// The assertion leaves this helper only; the calling test carries on after a missing button.
void click(QWidget* root, const QString& button) {
    QPushButton* b = named<QPushButton>(root, button);
    ASSERT_TRUE(b);
    QTest::mouseClick(b, Qt::LeftButton);
}

QString lastMessage(QWidget* root) {
    return root->findChild<MessageBar*>()->lastMessage();
}

// Fixture for the list: one customer and one supplier, both with id 1, to which the rows of
// addSale and addPurchase refer.
class InvoiceListTest : public orvanta::test::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        m_db.execute("INSERT INTO customer (customerId, customerName) VALUES (1, 'Asha')");
        m_db.execute(
            "INSERT INTO supplier (supplierId, supplierName) VALUES (1, 'Kerala Traders')");
    }
    // The status is a QVariant so that a null can be stored, as sale S-07 needs. The tax is 9.5
    // whatever the value, since the list shows the stored figure.
    void addSale(const QString& number, const QString& date, const QVariant& status,
                 double value = 100) {
        m_db.execute("INSERT INTO salesMasters (salesInvoiceId, salesInvoiceDate, salesValue, "
                     "totalTaxAmount, customerId, status) VALUES (?, ?, ?, 9.5, 1, ?)",
                     {number, date, value, status});
    }
    void addPurchase(const QString& number, const QString& date, const QVariant& status) {
        m_db.execute("INSERT INTO purchaseMasters (purchaseInvoiceId, purchaseInvoiceDate, "
                     "purchaseValue, supplierId, status) VALUES (?, ?, 50, 1, ?)",
                     {number, date, status});
    }
    // The list as the workspace opens it; opened invoices are recorded.
    void open(const QString& key) {
        // Stands in for the workspace: closing is only counted, and a window the list asks for is
        // noted as "key | title" and built at once into m_detail.
        ScreenContext context{m_db, {1, "Meera", "admin"}, [this] { ++m_closed; }, {}};
        context.openWindow = [this](const QString& k, const QString& title,
                                    const ScreenContext::BuildWindow& build) {
            m_opened.append(k + " | " + title);
            m_detail.reset(build([] {}));
        };
        m_screen.reset(createScreen(key, context));
        ASSERT_TRUE(m_screen);
        // The page is looked up inside the created screen, which owns it; m_list must not be used
        // once m_screen is replaced.
        m_list = m_screen->findChild<InvoiceListPage*>();
        m_screen->resize(1300, 900);
        m_screen->show();
    }
    // Group keys as shown, each with its count caption and its rows' invoice numbers
    // and status chips.
    QStringList groups() {
        QStringList shown;
        for (RowTableView* table : m_list->findChildren<RowTableView*>()) {
            // Tables of groups that are not on show may exist, so hidden ones are left out.
            if (!table->isVisible())
                continue;
            QStringList rows;
            // Column 0 holds the invoice number and column 6 the status chip, giving for example
            // "S-05 PARTIAL".
            for (int r = 0; r < table->model()->rowCount(); ++r)
                rows << table->cellText(r, 0) + " " + table->cellText(r, 6);
            shown << table->accessibleName() + ": " + rows.join(", ");
        }
        return shown;
    }
    // Relies on the range button being the first push button found in the list; the sales test
    // checks its text to confirm that. The dialog is given the dates directly, and events are
    // processed so the list is reloaded on return.
    void pickRange(const QDate& start, const QDate& end) {
        QTest::mouseClick(m_list->findChild<QPushButton*>(), Qt::LeftButton);
        DateRangeDialog* dialog = openDialog<DateRangeDialog>(m_list);
        ASSERT_TRUE(dialog);
        dialog->choose(start, end);
        QApplication::processEvents();
    }

    std::unique_ptr<QWidget> m_screen;
    std::unique_ptr<QWidget> m_detail;
    InvoiceListPage* m_list = nullptr;
    QStringList m_opened;
    // How often the screen asked to be closed. The request comes with a delay, so tests wait for
    // it.
    int m_closed = 0;
};

TEST_F(InvoiceListTest, SalesOfTheLast30DaysGroupedByStatusWithoutTheCounterPaidOnes) {
    addSale("S-01", "2025-01-10 10:00:00", "pending"); // before the range
    addSale("S-02", "2025-03-01 09:00:00", "failed");
    addSale("S-03", "2025-03-02 09:00:00", "pending");
    addSale("S-04", "2025-03-03 09:00:00", "received");
    // Mixed case on purpose: a partial sale belongs to the PENDING group and its chip is shown in
    // capitals.
    addSale("S-05", "2025-03-04 09:00:00", "Partial");
    addSale("S-06", "2025-03-05 23:59:59", "paid");
    // A null status must still be listed, under UNKNOWN with the chip N/A.
    addSale("S-07", "2025-03-06 09:00:00", QVariant());
    addSale("S-08", "2025-03-07 09:00:00", "completed");
    addSale("S-09", "2025-03-08 09:00:00", "received");
    open("salespending");
    ASSERT_TRUE(m_list);
    // Thirty days back from 15 March 2025 is 13 February, so S-01 of 10 January falls outside.
    EXPECT_EQ(m_list->findChild<QPushButton*>()->text(),
              "2025-02-13 10:30:00 → 2025-03-15 10:30:00");
    // Checks three rules at once: the order of the groups, the higher invoice number first within
    // a group, and no trace of the paid S-06.
    EXPECT_EQ(groups(),
              QStringList({"PENDING invoices: S-05 PARTIAL, S-03 PENDING",
                           "COMPLETED invoices: S-08 COMPLETED", "FAILED invoices: S-02 FAILED",
                           "RECEIVED invoices: S-09 RECEIVED, S-04 RECEIVED",
                           "UNKNOWN invoices: S-07 N/A"}));
    EXPECT_TRUE(m_list->findChildren<QLabel*>().size() > 0);
    QStringList captions;
    for (QLabel* label : m_list->findChildren<QLabel*>())
        if (label->isVisible() && label->text().startsWith("("))
            captions << label->text();
    // The captions follow the order of the groups above: 2 pending, 1 completed, 1 failed, 2
    // received, 1 unknown.
    EXPECT_EQ(captions,
              QStringList({"(2 items)", "(1 items)", "(1 items)", "(2 items)", "(1 items)"}));
    RowTableView* pending = m_list->findChild<RowTableView*>("pending");
    EXPECT_EQ(pending->cellText(0, 1), "2025-03-04");
    EXPECT_EQ(pending->cellText(0, 2), "Asha");
    EXPECT_EQ(pending->cellText(0, 3), "₹100.00");
    EXPECT_EQ(pending->cellText(0, 4), "₹9.50");
    EXPECT_EQ(pending->cellText(0, 5), "₹0.00");

    // Whole days: 5 March at 23:59:59 is in; it is paid, so only the failed one shows.
    pickRange(QDate(2025, 3, 1), QDate(2025, 3, 5));
    EXPECT_EQ(m_list->rangeStart(), QDateTime(QDate(2025, 3, 1), QTime(0, 0)));
    // With 5 March as the last day, S-07, S-08 and S-09 drop out, and with them the UNKNOWN and
    // COMPLETED groups and one of the two received sales.
    EXPECT_EQ(groups(),
              QStringList({"PENDING invoices: S-05 PARTIAL, S-03 PENDING",
                           "FAILED invoices: S-02 FAILED", "RECEIVED invoices: S-04 RECEIVED"}));

    // A start after the end is named beside the start field; Apply keeps the
    // range, says so and leaves the dialog open for a correction.
    QTest::mouseClick(m_list->findChild<QPushButton*>(), Qt::LeftButton);
    auto* dialog = openDialog<DateRangeDialog>(m_list);
    ASSERT_TRUE(dialog);
    auto* startField = named<QDateEdit>(dialog, "Start Date");
    ASSERT_TRUE(startField);
    auto* problem = dialog->findChild<QLabel*>("rangeProblem");
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->text(), "");
    // The reason has to appear as soon as the date changes, before Apply is pressed.
    startField->setDate(QDate(2025, 3, 6));
    EXPECT_EQ(problem->text(), "The start date is after the end date");
    click(dialog, "Apply");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(problem->text(), "The start date is after the end date. The range stays as it was.");
    // The accessible name has to follow the text, or a screen reader would announce an outdated
    // reason.
    EXPECT_EQ(problem->accessibleName(), problem->text());
    // Both rectangles are mapped to the dialog's coordinates, because the two widgets need not
    // share a parent.
    const QRect fieldAt(startField->mapTo(dialog, QPoint()), startField->size());
    const QRect problemAt(problem->mapTo(dialog, QPoint()), problem->size());
    EXPECT_GE(problemAt.left(), fieldAt.right()) << "beside the field";
    // The message starts above the bottom edge of the field, so it stands next to the field and
    // not under it.
    EXPECT_LT(problemAt.top(), fieldAt.bottom());
    // The refused range of 6 to 5 March must leave both ends as they were set by the earlier pick.
    EXPECT_EQ(m_list->rangeStart(), QDateTime(QDate(2025, 3, 1), QTime(0, 0)));
    EXPECT_EQ(m_list->rangeEnd(), QDateTime(QDate(2025, 3, 5), QTime(0, 0)));
    EXPECT_EQ(groups().size(), 3) << "the list stays as it was";
    startField->setDate(QDate(2025, 3, 2));
    EXPECT_EQ(problem->text(), "") << "a corrected start clears the reason";
    click(dialog, "Cancel");
    EXPECT_EQ(m_list->rangeStart(), QDateTime(QDate(2025, 3, 1), QTime(0, 0)));

    // Searched by text and without regard to visibility, since the label is expected to exist
    // while hidden.
    QLabel* none = nullptr;
    for (QLabel* label : m_list->findChildren<QLabel*>())
        if (label->text() == "No sales found")
            none = label;
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->isVisible());
    // The one sale of that day is S-06, which is paid and therefore not listed. The "No sales
    // found" message stays hidden because a sale does exist.
    pickRange(QDate(2025, 3, 5), QDate(2025, 3, 5));
    EXPECT_EQ(groups(), QStringList()) << "only a paid invoice: no groups";
    EXPECT_FALSE(none->isVisible()) << "and no message";
    // No sale at all is dated in February, so here the message must appear.
    pickRange(QDate(2025, 2, 1), QDate(2025, 2, 28));
    EXPECT_TRUE(none->isVisible());

    // A long range counts its groups another way, with the same result.
    pickRange(QDate(2024, 10, 1), QDate(2025, 3, 15));
    EXPECT_FALSE(none->isVisible());
    EXPECT_EQ(groups().first(), "PENDING invoices: S-05 PARTIAL, S-03 PENDING, S-01 PENDING");
    EXPECT_EQ(groups().size(), 5);
}

TEST_F(InvoiceListTest, PurchasesShowThePaidGroupAndOpenAnInvoiceInPlaceOfTheList) {
    addPurchase("P-1", "2025-03-01 09:00:00", "paid");
    addPurchase("P-2", "2025-03-02 09:00:00", "Partial");
    // A status outside the usual set gets a group of its own, headed by the status in capitals.
    addPurchase("P-3", "2025-03-03 09:00:00", "on hold");
    addPurchase("P-4", "2025-03-04 09:00:00", "failed");
    addPurchase("P-5", "2025-03-05 09:00:00", "completed");
    open("purchasepending");
    // Unlike the sales list, the purchase list does show paid invoices.
    EXPECT_EQ(groups(),
              QStringList({"PENDING invoices: P-2 PARTIAL", "COMPLETED invoices: P-5 COMPLETED",
                           "PAID invoices: P-1 PAID", "FAILED invoices: P-4 FAILED",
                           "ON HOLD invoices: P-3 ON HOLD"}));

    RowTableView* pending = m_list->findChild<RowTableView*>("pending");
    EXPECT_EQ(pending->cellText(0, 2), "Kerala Traders");
    // Item views take mouse events on their viewport, so the click goes there. It lands on the
    // supplier's name, showing that a row can be opened from a cell other than the invoice number.
    QTest::mouseClick(pending->viewport(), Qt::LeftButton, {},
                      pending->visualRect(pending->model()->index(0, 2)).center());
    EXPECT_EQ(m_opened, QStringList({"purchase_details_P-2 | Purchase P-2"}));
    ASSERT_TRUE(m_detail);
    auto* detail = m_detail->findChild<InvoiceDetailPage*>();
    ASSERT_TRUE(detail);
    // The page was built with the invoice number alone, so the supplier's name proves that it
    // loaded the row.
    EXPECT_EQ(detail->invoiceRow().value("supplierName"), "Kerala Traders");
    // Right after the click the close request must not have come yet; the next line keeps events
    // running until it does.
    EXPECT_EQ(m_closed, 0);
    QTRY_COMPARE(m_closed, 1); // the list closes 100 ms later
}

TEST_F(InvoiceListTest, ALongGroupIsReadAPageAtATimeAsItIsScrolled) {
    // Creates 230 sales, more than two pages of 100. Numbers are padded to four digits so that
    // they sort as text, and the dates cycle through 1 to 9 March, so an order by date would
    // differ from the order by number. Both statuses used fall into the pending group.
    for (int i = 1; i <= 230; ++i)
        addSale(QStringLiteral("S-%1").arg(i, 4, 10, QLatin1Char('0')),
                QStringLiteral("2025-03-%1 09:00:00").arg(1 + i % 9, 2, 10, QLatin1Char('0')),
                i % 3 ? "pending" : "Partial");
    open("salespending");
    RowTableView* pending = m_list->findChild<RowTableView*>("pending");
    ASSERT_TRUE(pending);
    EXPECT_EQ(pending->model()->rowCount(), 100);
    // Numbers run downwards from S-0230 in row 0, so row 99 holds 230 - 99 = 131.
    EXPECT_EQ(pending->cellText(99, 0), "S-0131");
    // Fetches the way a view does when it is scrolled to the end, until the model reports nothing
    // more.
    while (pending->model()->canFetchMore({}))
        pending->model()->fetchMore({});
    ASSERT_EQ(pending->model()->rowCount(), 230);
    // Row 100 must be S-0130: a repeated S-0131 or a jump to S-0129 would mean that the pages
    // overlap or leave a gap.
    EXPECT_EQ(pending->cellText(100, 0), "S-0130") << "the next page continues below the last";
    EXPECT_EQ(pending->cellText(229, 0), "S-0001");
}

TEST_F(InvoiceListTest, TheWorkspaceOpensTheDetailWindowInPlaceOfTheListAndEscapeLeavesANewSale) {
    m_db.execute("INSERT INTO company (companyName) VALUES ('Anand Stores')");
    addSale("S-1", "2025-03-10 09:00:00", "pending");
    // A real HomePage is used here, because replacing one window by another and the handling of
    // Escape depend on the workspace and not on the list alone.
    HomePage home(m_db, {1, "Meera", "admin"});
    home.resize(1400, 900);
    home.show();
    home.openEntry("salespending");
    auto* list = home.findChild<InvoiceListPage*>();
    ASSERT_TRUE(list);
    RowTableView* table = list->findChild<RowTableView*>("pending");
    ASSERT_TRUE(table);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualRect(table->model()->index(0, 0)).center());
    ASSERT_TRUE(home.windows().find("sales_details_S-1"));
    EXPECT_EQ(home.windows().find("sales_details_S-1")->title, "Sales S-1");
    // The list closes itself after a delay, so its absence has to be waited for.
    QTRY_VERIFY(!home.windows().find("salespending"));

    // Opening it again brings the same window forward.
    home.openEntry("salespending");
    // The first list is closed by now, so the page and its table must be looked up again instead
    // of using the old pointers.
    list = home.frameFor("salespending")->findChild<InvoiceListPage*>();
    table = list->findChild<RowTableView*>("pending");
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualRect(table->model()->index(0, 0)).center());
    // Two windows, the reopened list and the one detail window: a second detail window for S-1
    // would make three.
    EXPECT_EQ(home.windows().windows().size(), 2) << "the list closes 100 ms later";
    auto* detail = home.frameFor("sales_details_S-1")->findChild<InvoiceDetailPage*>();
    ASSERT_TRUE(detail);

    click(detail, "New Sale");
    // QPointer becomes null if Escape deletes the sale, so the check below may look at it either
    // way.
    QPointer<SalesPageSimple> sale = detail->findChild<SalesPageSimple*>();
    ASSERT_TRUE(sale);
    // Qt delivers focus and window shortcuts to the active window only, and a window shown by a
    // test is not sure to be active.
    QApplication::setActiveWindow(&home);
    sale->scanField()->setFocus();
    QTest::keyClick(sale->scanField(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(!sale || !sale->isVisible());
    bool balanceShown = false;
    // A visible balance figure shows that the invoice itself is back in view after the sale.
    for (QLabel* l : detail->findChildren<QLabel*>())
        balanceShown =
            balanceShown || (l->accessibleName().startsWith("Balance:") && l->isVisible());
    EXPECT_TRUE(balanceShown);
    EXPECT_TRUE(home.windows().find("sales_details_S-1")) << "Escape left the sale only";

    // A new sale holding a line asks before Escape throws it away.
    m_db.execute(
        "INSERT OR REPLACE INTO tax (taxId, taxName, taxPercentage) VALUES (1, 'GST 18', 18)");
    // nonStock is 1, so the sale can take the product although no inventory row is inserted.
    m_db.execute("INSERT INTO products (productId, productName, barCodeNumber, nonStock, taxId) "
                 "VALUES (1, 'Tea', '8901', 1, 1)");
    m_db.execute("INSERT INTO productSupplier VALUES ('1-1', 1, 1, 100, 130, 118)");
    click(detail, "New Sale");
    sale = detail->findChild<SalesPageSimple*>();
    ASSERT_TRUE(sale);
    sale->scanField()->setFocus();
    QTest::keyClicks(sale->scanField(), "8901");
    QTest::keyClick(sale->scanField(), Qt::Key_Return);
    ASSERT_EQ(sale->controller().bill().lines().size(), 1);
    // The sale now holds a line, so the same key that left the empty sale at once must bring up a
    // question first.
    QTest::keyClick(sale->scanField(), Qt::Key_Escape);
    ConfirmDialog* question = nullptr;
    for (ConfirmDialog* dialog : home.findChildren<ConfirmDialog*>())
        if (dialog->isVisible())
            question = dialog;
    ASSERT_TRUE(question);
    // The cancel button stands for "Keep editing"; the sale and its line have to survive it.
    QTest::mouseClick(question->findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(sale && sale->isVisible()) << "Keep editing keeps the sale";
    EXPECT_EQ(sale->controller().bill().lines().size(), 1);
}

// ---- detail ----

class InvoiceDetailTest : public orvanta::test::DatabaseTest {
protected:
    // Seeds sale S-1 for customer 2. The figures fit together: 3.75 × 118 = 442.50, plus 7.50
    // makes 450, and the tax contained in 450 at 18 % is 450 × 18 / 118 = 68.64.
    void SetUp() override {
        DatabaseTest::SetUp();
        m_db.execute("INSERT INTO company (companyName) VALUES ('Anand Stores')");
        m_db.execute("INSERT INTO customer (customerId, customerName) VALUES "
                     "(1, 'Walk-in Customer'), (2, 'Asha')");
        m_db.execute("INSERT INTO supplier (supplierId, supplierName, activeOrNot) VALUES "
                     "(1, 'Kerala Traders', 'Active')");
        m_db.execute(
            "INSERT OR REPLACE INTO tax (taxId, taxName, taxPercentage) VALUES (1, 'GST 18', 18)");
        m_db.execute("INSERT INTO products (productId, productName, nonStock, taxId) VALUES "
                     "(1, 'Tea', 0, 1)");
        m_db.execute("INSERT INTO productSupplier VALUES ('1-1', 1, 1, 100, 130, 118)");
        m_db.execute("INSERT INTO inventory (productId, productSupplierId, currentStock) VALUES "
                     "(1, '1-1', 50)");
        // 118 a unit at 18 % inside: 3.75 kg and a second line, 450 in all.
        m_db.execute("INSERT INTO salesMasters (salesInvoiceId, salesInvoiceDate, salesValue, "
                     "totalTaxAmount, totalDiscountAmount, customerId, status, TotalPaid) "
                     "VALUES ('S-1', '2025-03-10 10:00:00', 450, 68.64, 0, 2, 'pending', 0)");
        // Product 999 has no row in products; the second line shows how the page names an item it
        // cannot look up.
        m_db.execute("INSERT INTO salesDetails (salesInvoiceId, productId, quantity, "
                     "sellingPrice, discountAmount, serialNumber) VALUES "
                     "('S-1', 1, 3.75, 118, 0, 1), ('S-1', 999, 1, 7.5, 0, 2)");
    }
    // The page goes before the database it works on. The save dialog and the shell runner are
    // static hooks that may capture locals of a test, so both are emptied for the next one.
    void TearDown() override {
        m_page.reset();
        SaveFileDialog::setImplementation({});
        Shell::setRunner({});
        DatabaseTest::TearDown();
    }
    // May be called again within a test to read the invoice anew; the earlier page and its dialogs
    // are then destroyed, so pointers into them are dead.
    void open(PaymentSide side, const QString& number) {
        m_page = std::make_unique<InvoiceDetailPage>(m_db, side, number, "Meera", 1);
        m_page->resize(1300, 800);
        m_page->show();
    }
    // A shown figure by its caption; its name also carries the figure.
    QString label(QString caption) {
        if (caption.endsWith(':'))
            caption.chop(1);
        for (QLabel* l : m_page->findChildren<QLabel*>())
            if (l->accessibleName() == caption || l->accessibleName().startsWith(caption + ":"))
                return l->text();
        ADD_FAILURE() << "no figure " << caption.toStdString();
        return {};
    }
    // Found by its text, which changes with the state of the invoice, so both wordings are
    // accepted; null if neither is there.
    QPushButton* payButton() {
        for (QPushButton* b : m_page->findChildren<QPushButton*>())
            if (b->text() == "Make Payment" || b->text() == "Payment Completed")
                return b;
        return nullptr;
    }
    // "Make Payment", then the method dialog's choice and "Continue".
    void startPayment(const QString& method) {
        // Ends with the amount dialog open for the chosen method. Nothing is recorded until that
        // dialog is confirmed.
        QTest::mouseClick(payButton(), Qt::LeftButton);
        PaymentMethodDialog* dialog = openDialog<PaymentMethodDialog>(m_page.get());
        ASSERT_TRUE(dialog);
        click(dialog, method);
        EXPECT_EQ(dialog->method(), method);
        click(dialog, "Continue");
    }
    // The same dialog class takes the amount for card and UPI as well; its window title tells them
    // apart.
    CashPaymentDialog* cashDialog() { return openDialog<CashPaymentDialog>(m_page.get()); }
    qsizetype payments() { return count("SELECT * FROM payment"); }

    std::unique_ptr<InvoiceDetailPage> m_page;
};

TEST_F(InvoiceDetailTest, ShowsTheLinesTheStoredValueAndWhatThePaymentRowsPaid) {
    // A part payment made elsewhere; TotalPaid was never raised.
    PaymentOperations(m_db).insertPayment("sales", "S-1", "2025-03-11 10:00:00", "UPI", "partial",
                                          100);
    open(PaymentSide::Sales, "S-1");
    RowTableView* lines = named<RowTableView>(m_page.get(), "Sales Details");
    ASSERT_EQ(lines->model()->rowCount(), 2);
    EXPECT_EQ(lines->cellText(0, 1), "Tea");
    EXPECT_EQ(lines->cellText(0, 2), "118.00");
    EXPECT_EQ(lines->cellText(0, 3), "3.75") << "a weighed quantity in full";
    EXPECT_EQ(lines->cellText(0, 5), "442.50");
    // The line without a product keeps its place under the name "Item" instead of being dropped.
    EXPECT_EQ(lines->cellText(1, 1), "Item");
    EXPECT_EQ(label("Sub Total"), "Sub Total:  450.00");
    EXPECT_EQ(label("Tax"), "Tax:  68.64");
    EXPECT_EQ(label("Total"), "Total:  450.00") << "tax is inside the prices";
    EXPECT_EQ(label("Date"), "2025-03-10");
    EXPECT_EQ(label("Total Amount:"), "₹450.00");
    // 100 comes from the payment row although TotalPaid is 0, which leaves 450 - 100 = 350.
    EXPECT_EQ(label("Amount Paid:"), "₹100.00");
    EXPECT_EQ(label("Balance:"), "₹350.00");
    EXPECT_EQ(label("Status:"), "PENDING");
    EXPECT_EQ(label("Customer Info"), "Asha");
    EXPECT_EQ(payButton()->text(), "Make Payment");
    EXPECT_EQ(payButton()->accessibleName(), "Make Payment");

    // Paid in full at the counter: the rows settle it whatever TotalPaid says.
    m_db.execute("INSERT INTO purchaseMasters (purchaseInvoiceId, purchaseInvoiceDate, "
                 "purchaseValue, totalTaxAmount, supplierId, status) VALUES "
                 "('P-1', '2025-03-10T10:00:00', 9.4905, 1.7, 1, 'paid')");
    // Stored value 9.4905 less 9.49 paid leaves 0.0005, below half a paisa (0.005), so the invoice
    // counts as paid.
    PaymentOperations(m_db).insertPayment("purchase", "P-1", "2025-03-10 10:00:00", "Cash", "paid",
                                          9.49);
    open(PaymentSide::Purchase, "P-1");
    EXPECT_EQ(label("Date"), "2025-03-10") << "an ISO date-time";
    EXPECT_EQ(label("Balance:"), "₹0.00");
    EXPECT_EQ(label("Supplier Info"), "Kerala Traders");
    EXPECT_TRUE(m_page->isPaid()) << "within half a paisa is settled";
    EXPECT_EQ(payButton()->text(), "Payment Completed");
    EXPECT_EQ(payButton()->accessibleName(), "Payment Completed");
    EXPECT_FALSE(payButton()->isEnabled());
}

TEST_F(InvoiceDetailTest, CashPaymentRecordsWhatSettlesAndShowsTheChange) {
    open(PaymentSide::Sales, "S-1");
    // Amounts that are not payments: refused beside the amount, the dialog
    // stays for a correction, nothing written.
    struct Refused {
        const char* typed;
        const char* why;
    };
    startPayment("Cash");
    CashPaymentDialog* cash = cashDialog();
    ASSERT_TRUE(cash);
    // The same dialog is used for all four inputs, so each pass also shows that a refusal does not
    // block the next try. "1,000" is refused and not read as 1 or 1000.
    for (const Refused& r :
         {Refused{"abc", "Enter the amount as a number, for example 1000.50"},
          Refused{"1,000", "Enter the amount as a number, for example 1000.50"},
          Refused{"-5", "Enter an amount above 0"}, Refused{"0", "Enter an amount above 0"}}) {
        cash->amountField()->setText(r.typed);
        click(cash, "Confirm");
        EXPECT_TRUE(cash->isVisible()) << r.typed;
        auto* refusal = cash->findChild<QLabel*>("amountRefusal");
        EXPECT_TRUE(refusal->isVisible()) << r.typed;
        EXPECT_EQ(refusal->text(), r.why) << r.typed;
        EXPECT_EQ(cash->amountField()->text(), r.typed) << "kept for a correction";
    }
    EXPECT_EQ(payments(), 0);
    // A change of the text has to remove the refusal before Confirm is pressed again.
    cash->amountField()->setText("450");
    EXPECT_FALSE(cash->findChild<QLabel*>("amountRefusal")->isVisible()) << "typing clears it";
    click(cash, "Cancel");
    EXPECT_EQ(payments(), 0);

    startPayment("Cash");
    cash = cashDialog();
    ASSERT_TRUE(cash);
    EXPECT_EQ(cash->amountField()->text(), "450.00");
    EXPECT_EQ(cash->differenceText(), "Change: 0.00");
    QLineEdit* field = named<QLineEdit>(cash, "Amount Received");
    // The field comes filled with the whole balance, so it is cleared before typing; otherwise 200
    // would be added to "450.00".
    field->clear();
    QTest::keyClicks(field, "200");
    // The difference is the amount received less the balance: 200 - 450 = -250. A negative figure
    // does not stop the payment; it is recorded as a part payment.
    EXPECT_EQ(cash->differenceText(), "Change: -250.00");
    EXPECT_TRUE(cash->differenceIsNegative());
    click(cash, "Confirm");
    EXPECT_EQ(lastMessage(m_page.get()), "Payment successful");
    EXPECT_EQ(label("Amount Paid:"), "₹200.00");
    EXPECT_EQ(label("Balance:"), "₹250.00");
    EXPECT_EQ(label("Status:"), "PARTIAL");

    startPayment("Cash");
    cash = cashDialog();
    ASSERT_TRUE(cash);
    EXPECT_EQ(cash->amountField()->text(), "250.00") << "what remains";
    // 500 against a balance of 250 gives 250 change, and the payment recorded must be 250 and not
    // 500.
    cash->amountField()->setText("500");
    EXPECT_EQ(cash->differenceText(), "Change: 250.00");
    EXPECT_FALSE(cash->differenceIsNegative());
    click(cash, "Confirm");
    EXPECT_EQ(lastMessage(m_page.get()), "Payment successful. Change: ₹250.00");
    const DbRows rows =
        m_db.query("SELECT paymentAmount, paymentMethod, paymentStatus, flag FROM payment "
                   "ORDER BY paymentId");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_DOUBLE_EQ(rows[0].value("paymentAmount").toDouble(), 200);
    EXPECT_EQ(rows[0].value("paymentStatus"), "partial");
    EXPECT_DOUBLE_EQ(rows[1].value("paymentAmount").toDouble(), 250) << "the change is not paid";
    // The payment that settles a sale is stored as "received", the earlier one as "partial".
    EXPECT_EQ(rows[1].value("paymentStatus"), "received");
    EXPECT_EQ(rows[1].value("flag"), "sales");
    EXPECT_EQ(rows[1].value("paymentMethod"), "Cash");
    const auto master = m_db.queryFirst("SELECT status, TotalPaid FROM salesMasters");
    EXPECT_EQ(master->value("status"), "received");
    // Here TotalPaid is raised along with the status: 200 + 250 = 450.
    EXPECT_DOUBLE_EQ(master->value("TotalPaid").toDouble(), 450);
    EXPECT_EQ(label("Balance:"), "₹0.00");
    EXPECT_EQ(payButton()->text(), "Payment Completed");
    EXPECT_FALSE(payButton()->isEnabled());
}

TEST_F(InvoiceDetailTest, APurchaseIsPaidInPartsUntilItIsPaid) {
    m_db.execute("INSERT INTO purchaseMasters (purchaseInvoiceId, purchaseInvoiceDate, "
                 "purchaseValue, supplierId, status) VALUES "
                 "('P-1', '2025-03-10 10:00:00', 100, 1, 'pending')");
    open(PaymentSide::Purchase, "P-1");
    EXPECT_EQ(payButton()->toolTip(), "Make payment for this purchase");
    startPayment("Cash");
    CashPaymentDialog* cash = cashDialog();
    ASSERT_TRUE(cash);
    QLineEdit* field = named<QLineEdit>(cash, "Amount to Pay");
    field->setText("40");
    // For a purchase the same difference is worded as what remains: 40 - 100 = -60.
    EXPECT_EQ(cash->differenceText(), "Remaining: -60.00");
    click(cash, "Confirm");
    EXPECT_EQ(lastMessage(m_page.get()), "Payment successful");
    auto master = m_db.queryFirst("SELECT status, TotalPaid FROM purchaseMasters");
    EXPECT_EQ(master->value("status"), "partial");
    EXPECT_DOUBLE_EQ(master->value("TotalPaid").toDouble(), 40);
    EXPECT_EQ(label("Balance:"), "₹60.00");

    startPayment("Cash");
    cash = cashDialog();
    ASSERT_TRUE(cash);
    click(cash, "Confirm"); // the remaining 60, as offered
    master = m_db.queryFirst("SELECT status, TotalPaid FROM purchaseMasters");
    // A settled purchase ends as "paid", where a settled sale ends as "received".
    EXPECT_EQ(master->value("status"), "paid");
    EXPECT_EQ(m_db.queryFirst("SELECT paymentStatus, flag FROM payment WHERE paymentAmount = 60")
                  ->value("flag"),
              "purchase");
    EXPECT_EQ(payButton()->text(), "Payment Completed");
    EXPECT_EQ(payButton()->toolTip(), "Payment already completed");
}

TEST_F(InvoiceDetailTest, AnInvoicePaidFromAnotherWindowIsNotPaidTwice) {
    open(PaymentSide::Sales, "S-1");
    startPayment("Cash");
    CashPaymentDialog* cash = cashDialog();
    ASSERT_TRUE(cash);
    // The Receivables screen takes the whole amount while the dialog is open.
    PaymentOperations(m_db).insertPayment("sales", "S-1", "2025-03-15 10:00:00", "UPI", "received",
                                          450);
    // The dialog still offers 450, so the balance has to be read again on Confirm; trusting the
    // offered amount would record 900 for an invoice of 450.
    click(cash, "Confirm");
    EXPECT_EQ(lastMessage(m_page.get()), "This invoice is already paid");
    EXPECT_EQ(payments(), 1);
    EXPECT_EQ(payButton()->text(), "Payment Completed") << "the screen shows where it stands";

    // Part of it paid elsewhere: only the rest is recorded, the remainder is change.
    m_db.execute("DELETE FROM payment");
    PaymentOperations(m_db).insertPayment("sales", "S-1", "2025-03-15 10:00:00", "UPI", "partial",
                                          400);
    // The page is opened with 400 paid and the row is then replaced by one of 440, so the page's
    // own figure of 50 is out of date when the payment starts.
    open(PaymentSide::Sales, "S-1");
    m_db.execute("DELETE FROM payment");
    PaymentOperations(m_db).insertPayment("sales", "S-1", "2025-03-15 10:00:00", "UPI", "partial",
                                          440);
    startPayment("Cash");
    cash = cashDialog();
    ASSERT_TRUE(cash);
    EXPECT_EQ(cash->amountField()->text(), "10.00") << "re-read when the payment starts";
    // Changed once more while the dialog is open: 450 - 445 leaves 5 due. Of the 10 offered, 5 is
    // recorded and 5 is change, and the total comes to exactly 450.
    m_db.execute("UPDATE payment SET paymentAmount = 445");
    click(cash, "Confirm");
    EXPECT_EQ(lastMessage(m_page.get()), "Payment successful. Change: ₹5.00");
    EXPECT_DOUBLE_EQ(
        m_db.queryFirst("SELECT SUM(paymentAmount) AS s FROM payment")->value("s").toDouble(), 450);
}

TEST_F(InvoiceDetailTest, CardAndUpiAreRecordedOnceTheAmountIsConfirmed) {
    open(PaymentSide::Sales, "S-1");
    // Cancelled: nothing recorded, and nothing said to have been.
    startPayment("Card");
    CashPaymentDialog* amount = cashDialog();
    ASSERT_TRUE(amount);
    EXPECT_EQ(amount->windowTitle(), "Card Payment");
    // Choosing a card and continuing is not yet a payment; cancelling the amount must leave no row
    // and no success message.
    click(amount, "Cancel");
    EXPECT_EQ(payments(), 0);
    EXPECT_NE(lastMessage(m_page.get()), "Card payment processed");

    startPayment("Card");
    amount = cashDialog();
    ASSERT_TRUE(amount);
    named<QLineEdit>(amount, "Amount Paid by Card")->setText("200");
    click(amount, "Confirm");
    EXPECT_EQ(lastMessage(m_page.get()), "Payment successful");
    startPayment("UPI");
    amount = cashDialog();
    ASSERT_TRUE(amount);
    EXPECT_EQ(amount->windowTitle(), "UPI Payment");
    // The 200 paid by card is already taken off: 450 - 200 = 250.
    EXPECT_EQ(amount->amountField()->text(), "250.00") << "what is left";
    click(amount, "Confirm");
    EXPECT_EQ(count("SELECT * FROM payment WHERE paymentMethod = 'Card' AND paymentAmount = 200"),
              1);
    EXPECT_EQ(count("SELECT * FROM payment WHERE paymentMethod = 'UPI' AND paymentAmount = 250"),
              1);
    EXPECT_EQ(label("Balance:"), "₹0.00");
}

TEST_F(InvoiceDetailTest, UpiShowsTheCodeOrHowToSetThePayee) {
    open(PaymentSide::Sales, "S-1");
    startPayment("UPI");
    ASSERT_TRUE(cashDialog());
    click(cashDialog(), "Cancel");

    QTest::mouseClick(payButton(), Qt::LeftButton);
    PaymentMethodDialog* dialog = openDialog<PaymentMethodDialog>(m_page.get());
    ASSERT_TRUE(dialog);
    // The choice was kept although the amount dialog was cancelled, so the method counts as chosen
    // from "Continue" on.
    EXPECT_EQ(dialog->method(), "UPI") << "the last method continued with";
    EXPECT_TRUE(dialog->upiText().isEmpty());
    bool told = false;
    // Looks for the name of the setting in a visible label, which is enough to show that the
    // dialog tells the user what to set.
    for (QLabel* l : dialog->findChildren<QLabel*>())
        told = told || (l->isVisible() && l->text().contains("payeeAddress"));
    EXPECT_TRUE(told) << "no payee: how to set it instead of a code";
    dialog->reject();

    {
        // The inner block matters: QSettings writes its values out when it is destroyed, so they
        // are in the file before the next dialog opens.
        QSettings settings(Settings::filePath(), QSettings::IniFormat);
        settings.setValue("upi/payeeAddress", "anand@upi");
        settings.setValue("upi/payeeName", "Anand Stores");
    }
    // Changed without opening the page again; the amount 99.50 in the code below shows that the
    // value is read when the payment starts.
    m_db.execute("UPDATE salesMasters SET salesValue = 99.5");
    QTest::mouseClick(payButton(), Qt::LeftButton);
    dialog = openDialog<PaymentMethodDialog>(m_page.get());
    ASSERT_TRUE(dialog);
    // The amount has two decimals and the space in the payee's name is encoded as %20, while the @
    // of the address stays as it is.
    EXPECT_EQ(dialog->upiText(),
              "upi://pay?pa=anand@upi&pn=Anand%20Stores&tn=Purchase&am=99.50&cu=INR");
    EXPECT_TRUE(named<QLabel>(dialog, "UPI QR code")->pixmap().width() > 0);
    click(dialog, "Card");
    // The card fields show after "Card" is chosen, and the CVV must be masked.
    EXPECT_EQ(named<QLineEdit>(dialog, "CVV")->echoMode(), QLineEdit::Password);
    dialog->reject();
}

TEST_F(InvoiceDetailTest, TheReprintHasTheOriginalsGrandTotalAndPrints) {
    // The callback answers 50.0 whatever it is asked, so its answer does not depend on the
    // inventory table.
    BillController bill(m_db, InvoiceKind::Sales, "Meera", 1,
                        [](const QVariant&) { return std::optional<double>(50.0); });
    ASSERT_TRUE(bill.choosePartyId(2));
    DbRow tea;
    tea.set("productId", 1);
    tea.set("productName", "Tea");
    tea.set("sellingPrice", 118.0);
    tea.set("taxPercentage", 18.0);
    tea.set("discountPercentage", 10.0);
    tea.set("productSupplierId", "1-1");
    tea.set("nonStock", 0);
    // Two units at 118 make 236; 10 % off leaves 212.40, and the flat discount of 12.40 brings the
    // total to 200.
    bill.bill().add(tea);
    bill.bill().add(tea);
    bill.setFlatDiscountText("12.40");
    ASSERT_TRUE(bill.save().has_value());
    // Copies the bill as it was sold into a document source, giving the original's total to
    // compare with the one rebuilt from the stored rows.
    BillDocumentSource source;
    for (const InvoiceLine& line : bill.bill().lines())
        source.lines.append({line.productId, line.productName, line.quantity, line.price,
                             line.taxPercentage, line.discountPercentage});
    source.partyName = "Asha";
    source.partyId = 2;
    source.invoiceNumber = bill.savedInvoiceId();
    source.billDate = bill.billDate();
    source.flatDiscount = bill.flatDiscount();
    const double original = buildBillDocument(m_db, InvoiceKind::Sales, source).summary.grandTotal;
    EXPECT_DOUBLE_EQ(original, 200.0);

    open(PaymentSide::Sales, bill.savedInvoiceId());
    QTemporaryDir scratch;
    const QString path = scratch.filePath("reprint.pdf");
    // Answers the file dialog with a path in the temporary folder, so that the PDF button runs to
    // the end without a user.
    SaveFileDialog::setImplementation(
        [&path](QWidget*, const SaveFileRequest&) { return std::optional<QString>(path); });
    click(m_page.get(), "PDF");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = orvanta::test::readPdf(file.readAll()).text;
    EXPECT_TRUE(text.contains(QRegularExpression(R"(Grand Total :\s+200.00)")))
        << text.toStdString();

    QStringList printed;
    // Records the last argument, which is the file to print, and starts no program. The Finished
    // callback is not called, so the test covers the request and not its outcome.
    Shell::setRunner([&printed](const ShellCommand& command, Shell::Finished) {
        printed << command.arguments.last();
    });
    click(m_page.get(), "Print");
    ASSERT_EQ(printed.size(), 1);
    EXPECT_TRUE(printed[0].endsWith("invoice_" + bill.savedInvoiceId() + ".pdf"));
}

TEST_F(InvoiceDetailTest, NewSaleOpensInsideTheWindowAndClosesBackToTheInvoice) {
    open(PaymentSide::Sales, "S-1");
    click(m_page.get(), "New Sale");
    auto* sale = m_page->findChild<SalesPageSimple*>();
    ASSERT_TRUE(sale);
    EXPECT_TRUE(sale->isVisible());
    sale->close();
    QApplication::processEvents();
    EXPECT_FALSE(sale->isVisible());
    // The balance label is found only if visible, so this also shows that the invoice took the
    // place of the sale.
    EXPECT_TRUE(named<QLabel>(m_page.get(), "Balance: ₹450.00")->isVisible());
    // With no new bill open there is nothing to close, which closeNewBill reports as false.
    EXPECT_FALSE(m_page->closeNewBill()) << "the invoice is in view already";
}

} // namespace
namespace {

// On a 1366×768 screen the status chips keep their own size whether the list
// holds one group or several.
TEST_F(InvoiceListTest, StatusChipsKeepTheirSizeOnA1366By768Screen) {
    m_db.execute("INSERT INTO company (companyName) VALUES ('Anand Stores')");
    addSale("S-1", "2025-03-10 09:00:00", "pending");
    // The second pass adds to the same database: first S-1 alone, then S-1, S-2 and S-3 with three
    // different statuses, so one group becomes three. A new HomePage is built each time so the
    // layout starts afresh.
    for (const bool several : {false, true}) {
        SCOPED_TRACE(several ? "several groups" : "one group");
        if (several) {
            addSale("S-2", "2025-03-10 09:00:00", "failed");
            addSale("S-3", "2025-03-10 09:00:00", "received");
        }
        HomePage home(m_db, {1, "Meera", "admin"});
        home.resize(1366, 768);
        home.show();
        home.openEntry("salespending");
        QApplication::processEvents();
        auto* list = home.findChild<InvoiceListPage*>();
        ASSERT_TRUE(list);
        int chips = 0;
        // Chips are recognised by their text being in capitals. A caption such as "(1 items)" is
        // ruled out by its bracket, and the count after the loop catches a label taken or missed
        // by mistake.
        for (QLabel* label : list->findChildren<QLabel*>())
            if (label->isVisible() && label->text() == label->text().toUpper() &&
                !label->text().startsWith("(")) {
                ++chips;
                SCOPED_TRACE(label->text().toStdString());
                // sizeHint is the size the chip asks for; a larger one would mean that the layout
                // stretched it to fill free space.
                EXPECT_LE(label->height(), label->sizeHint().height());
                EXPECT_LE(label->width(), label->sizeHint().width());
            }
        EXPECT_EQ(chips, several ? 3 : 1);
    }
}

} // namespace

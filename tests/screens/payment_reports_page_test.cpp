/*
 * Drives the receivable and payable report screens with mouse clicks and key presses over a test
 * database, then reads back cell texts, labels and callback counters. The receivables tests start
 * on the pending payments page and enter the reports through its button, so the way in and back is
 * tested too; the payables test builds its page directly. Controls are found by accessible name,
 * which makes those names part of what is checked. Rows are inserted before the report that should
 * show them is opened.
 */
#include "db/transaction_operations.h"
#include "screens/payable_reports_page.h"
#include "screens/pending_payments_page.h"
#include "screens/receivables_reports_page.h"
#include "support/test_database.h"
#include "widgets/commonwidgets.h"
#include "widgets/row_table.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

// Searches all descendants of root, not root itself, and returns the first whose accessible name
// matches exactly. Two controls of one type with the same name are therefore told apart only by
// passing a narrower root.
template <typename W> W* named(QWidget* root, const QString& name) {
    for (W* w : root->findChildren<W*>())
        if (w->accessibleName() == name)
            return w;
    // This records a failure without stopping the test, so the caller still receives null and must
    // not rely on the pointer after a miss.
    ADD_FAILURE() << "no control " << name.toStdString();
    return nullptr;
}

// Reads what the cells display, in the current row order, so comparing the result checks
// formatting and sorting together.
QStringList column(RowTableView* list, int index) {
    QStringList texts;
    for (int row = 0; row < list->model()->rowCount(); ++row)
        texts << list->cellText(row, index);
    return texts;
}

// visualRect answers in viewport coordinates, so the click has to go to the viewport and not to
// the table itself. The row must exist and be laid out, or the rectangle is empty.
void clickRow(RowTableView* list, int row) {
    const QRect cell = list->visualRect(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
}

// The Receivables screen as the workspace opens it (inside its key wrapper),
// with two customers' invoices and their payments.
class PaymentReportsPageTest : public orvanta::test::DatabaseTest {
protected:
    // Leaves S-1 at 500 - 200 - 100 = 200 owed and S-2 at 80 - 30 = 50. S-3 keeps its full 40 with
    // no payment, which gives the tests a customer whose history is empty.
    void SetUp() override {
        DatabaseTest::SetUp();
        m_db.execute("INSERT INTO customer (customerId, customerName) VALUES (1, 'Asha'), "
                     "(2, 'Ravi'), (3, 'Meera')");
        m_db.execute("INSERT INTO salesMasters (salesInvoiceId, salesInvoiceDate, salesValue, "
                     "customerId, status) VALUES ('S-1', '2025-03-10 10:00:00', 500, 1, "
                     "'pending'), ('S-2', '2025-03-09 10:00:00', 80, 2, 'pending'), "
                     "('S-3', '2025-03-09 11:00:00', 40, 3, 'pending')");
        PaymentOperations payments(m_db);
        payments.insertPayment("sales", "S-1", "2025-03-11 09:00:00", "Cash", "received", 200);
        payments.insertPayment("sales", "S-1", "2025-03-12 09:00:00", "UPI", "received", 100);
        payments.insertPayment("sales", "S-2", "2025-03-12 10:00:00", "Cash", "received", 30);
        auto* page = new PendingPaymentsPage(m_db, PaymentSide::Sales, [this] { ++m_closed; });
        // The empty first function leaves the save key without an action. The second is what
        // Escape runs, and it lets the page decide between leaving the reports and closing the
        // screen.
        m_screen = std::make_unique<ShortcutWrapper>(page, std::function<void()>(),
                                                     [page] { page->goBackOrClose(); });
        // 1200 is above the 800 limit for stacking, so tests start with the panels side by side.
        m_screen->resize(1200, 800);
        m_screen->show();
    }
    // Returns the page through its base type. The check inside does not end the test, so callers
    // assert on the result before using it.
    PaymentReportsPage* openReports() {
        QTest::mouseClick(named<QPushButton>(m_screen.get(), "Reports"), Qt::LeftButton);
        auto* reports = m_screen->findChild<ReceivablesReportsPage*>();
        EXPECT_TRUE(reports && reports->isVisible());
        return reports;
    }
    // Tells whether a reports page is still on screen. A page that is hidden but still alive
    // counts as not shown.
    bool reportsShown() {
        // A page released with deleteLater stays a child until its delete event is delivered.
        // Without this step, findChild here and in the next openReports could return the page that
        // was just left.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto* reports = m_screen->findChild<PaymentReportsPage*>();
        return reports && reports->isVisible();
    }

    // Keys reach the wrapper's shortcuts only in the active window.
    void pressEscapeIn(QWidget* field) {
        m_screen->activateWindow();
        // A failed assertion here leaves this helper only, and the calling test goes on to its
        // next check.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_screen.get()));
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Escape);
    }

    std::unique_ptr<ShortcutWrapper> m_screen;
    // Counts how often the pending page asked to be closed; leaving the reports must not raise it.
    int m_closed = 0;
};

TEST_F(PaymentReportsPageTest, SummarySearchSelectionAndHistorySearch) {
    PaymentReportsPage* reports = openReports();
    ASSERT_TRUE(reports);
    auto* summary = named<RowTableView>(reports, "Customer reports");
    auto* history = named<RowTableView>(reports, "Payment History");
    auto* count = named<QLabel>(reports, "Count");
    // Meera is counted although she has paid nothing: the summary lists customers with invoices,
    // not only those with payments.
    EXPECT_EQ(count->text(), "Showing: 3 of 3 customers");
    EXPECT_TRUE(m_console->contains("📋 ReceivablereportsSummaryListView data:"));
    EXPECT_TRUE(m_console->contains("📋 ReceivableHistoryListView data:"));
    // Newest payment first; the balance is what the invoice owed after it.
    EXPECT_EQ(column(history, 1), QStringList({"S-2", "S-1", "S-1"}));
    EXPECT_EQ(column(history, 5), QStringList({"₹30.00", "₹100.00", "₹200.00"}));
    // S-2 owed 80 - 30 = 50 after its payment. S-1 owed 500 - 200 = 300 after the first and 200
    // after the second, so the older row keeps 300 and does not show today's balance.
    EXPECT_EQ(column(history, 7), QStringList({"₹50.00", "₹200.00", "₹300.00"}));
    EXPECT_EQ(column(history, 2), QStringList({"Partial", "Partial", "Partial"}));

    // Typed in capitals to show that the search ignores case. The second number of the count stays
    // at 3 because it is the total before filtering.
    QTest::keyClicks(named<QLineEdit>(reports, "Search by Invoice/Customer"), "ASH");
    EXPECT_EQ(count->text(), "Showing: 1 of 3 customers");
    ASSERT_EQ(column(summary, 0), QStringList({"Asha"}));
    EXPECT_EQ(summary->cellText(0, 1), "1");
    EXPECT_EQ(summary->cellText(0, 2), "₹500.00");
    // Outstanding amount: 500 invoiced less the payments of 200 and 100.
    EXPECT_EQ(summary->cellText(0, 3), "₹200.00");

    clickRow(summary, 0);
    EXPECT_EQ(summary->rowModel()->highlightedRow(), 0);
    EXPECT_EQ(column(history, 1), QStringList({"S-1", "S-1"}));
    // Another customer's invoice found by the history search; cleared, the
    // chosen customer's payments come back.
    auto* historySearch = named<QLineEdit>(reports, "Search in Payment History");
    // Asha is still selected, so finding Ravi's payment shows that a history search looks beyond
    // the chosen customer.
    QTest::keyClicks(historySearch, "s-2");
    EXPECT_EQ(column(history, 0), QStringList({"Ravi"}));
    historySearch->clear();
    EXPECT_EQ(column(history, 1), QStringList({"S-1", "S-1"}));

    named<QLineEdit>(reports, "Search by Invoice/Customer")->clear();
    // The row is looked up by name, so the test does not depend on how the summary is sorted.
    const int meera = static_cast<int>(column(summary, 0).indexOf("Meera"));
    clickRow(summary, meera);
    // Meera has an invoice but no payment, so the history is empty and its placeholder text names
    // her.
    EXPECT_EQ(history->model()->rowCount(), 0);
    EXPECT_EQ(history->emptyText(), "No payment history for Meera");

    QTest::mouseClick(named<QToolButton>(reports, "Refresh"), Qt::LeftButton);
    // Refresh drops the selection as well as reading again: no row is highlighted, the three
    // payments of all customers return, and the placeholder loses the customer's name.
    EXPECT_EQ(summary->rowModel()->highlightedRow(), -1);
    EXPECT_EQ(history->model()->rowCount(), 3);
    EXPECT_EQ(history->emptyText(), "No payment history available");
}

TEST_F(PaymentReportsPageTest, BackArrowAndEscapeReturnToThePendingList) {
    PaymentReportsPage* reports = openReports();
    ASSERT_TRUE(reports);
    QTest::mouseClick(named<QToolButton>(reports, "Back"), Qt::LeftButton);
    EXPECT_FALSE(reportsShown());
    EXPECT_TRUE(named<QPushButton>(m_screen.get(), "Reports")->isVisible());

    // A payment made meanwhile is in the report opened again.
    PaymentOperations(m_db).insertPayment("sales", "S-3", "2025-03-13 10:00:00", "Cash", "received",
                                          40);
    reports = openReports();
    ASSERT_TRUE(reports);
    auto* history = named<RowTableView>(reports, "Payment History");
    // The payment of 13 March is later than the three from SetUp, so it must be in the first row.
    // It covers the whole 40, which turns the status to Paid and the balance to zero.
    EXPECT_EQ(history->cellText(0, 1), "S-3");
    EXPECT_EQ(history->cellText(0, 2), "Paid");
    EXPECT_EQ(history->cellText(0, 7), "₹0.00");

    // The first Escape leaves the reports and must not reach the close callback. The second,
    // pressed in a field of the pending page, closes the screen.
    pressEscapeIn(named<QLineEdit>(reports, "Search in Payment History"));
    EXPECT_FALSE(reportsShown());
    EXPECT_EQ(m_closed, 0);
    pressEscapeIn(named<QLineEdit>(m_screen.get(), "Amount To Pay"));
    EXPECT_EQ(m_closed, 1);
}

TEST_F(PaymentReportsPageTest, NarrowScreensStackThePanelsInOneColumn) {
    PaymentReportsPage* reports = openReports();
    ASSERT_TRUE(reports);
    auto* summary = named<RowTableView>(reports, "Customer reports");
    auto* history = named<RowTableView>(reports, "Payment History");
    auto* back = named<QToolButton>(reports, "Back");
    // The two tables have different parents, so their own positions cannot be compared; mapping
    // both to the window gives them a common origin.
    const auto top = [](QWidget* w) { return w->mapTo(w->window(), QPoint(0, 0)); };
    // 801 and 800 test both sides of the limit, and the last step back to 1200 shows that the
    // stacked layout is undone.
    for (const int width : {801, 800, 640, 1200}) {
        SCOPED_TRACE(width);
        m_screen->resize(width, 700);
        // Layout changes are posted as events, so positions read before this call could belong to
        // the previous width.
        QCoreApplication::processEvents();
        const bool narrow = width <= 800;
        // The arrow is hidden in the narrow layout.
        EXPECT_EQ(back->isVisible(), !narrow);
        if (narrow) {
            EXPECT_GT(top(history).y(), top(summary).y() + summary->height());
            EXPECT_EQ(summary->parentWidget()->height(), 400);
            EXPECT_EQ(history->parentWidget()->height(), 400);
        } else {
            EXPECT_GT(top(history).x(), top(summary).x() + summary->width());
        }
    }

    pressEscapeIn(named<QLineEdit>(reports, "Search in Payment History"));
    // This must come before the lookups below. Both pages have a table called "Payment History",
    // and the call also removes the reports page, so the name can then match only the pending
    // page's table.
    ASSERT_FALSE(reportsShown());
    auto* list = named<RowTableView>(m_screen.get(), "Pending invoices");
    auto* pendingHistory = named<RowTableView>(m_screen.get(), "Payment History");
    m_screen->resize(800, 700);
    QCoreApplication::processEvents();
    auto* listBox = qobject_cast<QGroupBox*>(list->parentWidget());
    ASSERT_TRUE(listBox);
    EXPECT_EQ(listBox->title(), "All Pending Invoices");
    // The pending page uses the same limit of 800, but its stacked panels are 300 high where those
    // of the reports are 400.
    EXPECT_EQ(listBox->height(), 300);
    EXPECT_EQ(pendingHistory->parentWidget()->height(), 300);
    EXPECT_GT(top(pendingHistory).y(), top(list).y() + list->height());
    EXPECT_EQ(top(pendingHistory->parentWidget()).x(), top(listBox).x());
    m_screen->resize(801, 700);
    QCoreApplication::processEvents();
    EXPECT_GT(top(pendingHistory).x(), top(list).x() + list->width());
}

// Has no SetUp of its own because its test first needs a database without suppliers.
class PayableReportsPageTest : public orvanta::test::DatabaseTest {};

TEST_F(PayableReportsPageTest, SuppliersSummaryAndHistory) {
    // Declared before both pages because their callbacks hold a reference to it.
    int back = 0;
    {
        // Built in its own scope so that it is gone before the suppliers are inserted. It reads
        // the empty tables and must show placeholders and a count of 0 of 0.
        PayableReportsPage empty(m_db, [&] { ++back; });
        EXPECT_EQ(named<RowTableView>(&empty, "Supplier reports")->emptyText(),
                  "No supplier reports");
        EXPECT_EQ(named<QLabel>(&empty, "Count")->text(), "Showing: 0 of 0 suppliers");
    }
    m_db.execute("INSERT INTO supplier (supplierId, supplierName) VALUES (1, 'Kerala Traders'), "
                 "(2, 'Mysore Mills')");
    m_db.execute("INSERT INTO purchaseMasters (purchaseInvoiceId, purchaseInvoiceDate, "
                 "purchaseValue, supplierId, status) VALUES ('P-1', '2025-03-01 10:00:00', 500, "
                 "1, 'pending'), ('P-2', '2025-03-02 10:00:00', 90, 2, 'pending')");
    PaymentOperations(m_db).insertPayment("purchase", "P-1", "2025-03-02 09:00:00", "Cash", "paid",
                                          125.5);
    PayableReportsPage page(m_db, [&] { ++back; });
    page.resize(1000, 600);
    page.show();
    bool titled = false;
    // The title is found by its text, since any label on the page may carry it.
    for (QLabel* label : page.findChildren<QLabel*>())
        titled = titled || label->text() == "Payable Invoices";
    EXPECT_TRUE(titled);
    auto* summary = named<RowTableView>(&page, "Supplier reports");
    auto* history = named<RowTableView>(&page, "Payment History");
    EXPECT_EQ(summary->model()->headerData(0, Qt::Horizontal).toString(), "Supplier");
    QTest::keyClicks(named<QLineEdit>(&page, "Search by Supplier"), "mills");
    EXPECT_EQ(named<QLabel>(&page, "Count")->text(), "Showing: 1 of 2 suppliers");
    // The search left one row, so row 0 is Mysore Mills, a supplier with an invoice and no
    // payment.
    clickRow(summary, 0);
    EXPECT_EQ(history->emptyText(), "No payment history for Mysore Mills");
    QTest::keyClicks(named<QLineEdit>(&page, "Search in Payment History"), "p-1");
    ASSERT_EQ(history->model()->rowCount(), 1);
    EXPECT_EQ(history->cellText(0, 0), "Kerala Traders");
    EXPECT_EQ(history->cellText(0, 5), "₹125.50");
    // 500 - 125.50 leaves 374.50, which also checks that paise survive storing and formatting.
    EXPECT_EQ(history->cellText(0, 7), "₹374.50");
    EXPECT_TRUE(m_console->contains("📋 PayableHistoryListView data:"));
    EXPECT_TRUE(m_console->contains("📋 PayablereportsSummaryListView data:"));
    QTest::mouseClick(named<QToolButton>(&page, "Back"), Qt::LeftButton);
    // One click gives one call. The count would be higher if destroying the first page had called
    // back as well.
    EXPECT_EQ(back, 1);
}

} // namespace

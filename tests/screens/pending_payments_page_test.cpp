/*
 * Tests taking payments against pending sales invoices: choosing an invoice, paying part or all of
 * it, filtering by customer and reading long lists in pages. The fixture shows one page over two
 * invoices and keeps pointers to its two tables and the amount field, which the tests fill and
 * click. Results are checked on the screen and, where money is written, in the payment table as
 * well. Some accessible names contain the value shown, so finding such a control already proves
 * part of the result.
 */
#include "db/transaction_operations.h"
#include "screens/pending_payments_page.h"
#include "support/picker_driver.h"
#include "support/test_database.h"
#include "widgets/message_bar.h"
#include "widgets/party_picker_field.h"
#include "widgets/row_table.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

// S-1 is a day newer than S-2 and comes first in the list, so row 0 is Asha's invoice of 500 until
// it is paid or filtered out.
class PendingPaymentsPageTest : public orvanta::test::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        m_db.execute("INSERT INTO customer (customerId, customerName) VALUES (1, 'Asha'), "
                     "(2, 'Ravi')");
        m_db.execute("INSERT INTO salesMasters (salesInvoiceId, salesInvoiceDate, salesValue, "
                     "customerId, status) VALUES ('S-1', '2025-03-10 10:00:00', 500, 1, "
                     "'pending'), ('S-2', '2025-03-09 10:00:00', 80, 2, 'pending')");
        m_page = std::make_unique<PendingPaymentsPage>(m_db, PaymentSide::Sales, [] {});
        m_page->resize(1200, 800);
        m_page->show();
        QApplication::setActiveWindow(m_page.get()); // the filter lists once it has the focus
        // These three belong to the page and are looked up once, so they are valid only as long as
        // m_page lives.
        m_list = find<RowTableView>("Pending invoices");
        m_history = find<RowTableView>("Payment History");
        m_amount = find<QLineEdit>("Amount To Pay");
    }
    // The name must match in full, including any value in it: "Balance: ₹300.00" is not found
    // while the balance is 500. A miss records a failure and returns null.
    template <typename W> W* find(const QString& name) {
        for (W* w : m_page->findChildren<W*>())
            if (w->accessibleName() == name)
                return w;
        ADD_FAILURE() << "no control " << name.toStdString();
        return nullptr;
    }
    void clickRow(int row) {
        const QRect cell = m_list->visualRect(m_list->model()->index(row, 0));
        QTest::mouseClick(m_list->viewport(), Qt::LeftButton, {}, cell.center());
    }
    // setText replaces the suggested amount and bypasses any input validator, so even text such as
    // "abc" reaches the check behind Pay.
    void pay(const QString& amount) {
        m_amount->setText(amount);
        QTest::mouseClick(find<QPushButton>("Pay"), Qt::LeftButton);
    }
    // Choosing the entry makes the page read its list again, which tests also use to pick up rows
    // inserted behind its back.
    void showAllParties() {
        auto* filter = find<PartyPickerField>("Filter by Customer");
        QTest::mouseClick(filter, Qt::LeftButton);
        test::clickEntry(filter, "All Customers");
    }
    QString message() { return m_page->findChild<MessageBar*>()->lastMessage(); }

    std::unique_ptr<PendingPaymentsPage> m_page;
    RowTableView* m_list = nullptr;
    RowTableView* m_history = nullptr;
    QLineEdit* m_amount = nullptr;
};

TEST_F(PendingPaymentsPageTest, PartPaymentsUntilTheInvoiceLeavesTheList) {
    ASSERT_EQ(m_list->model()->rowCount(), 2);
    clickRow(0);
    // Choosing an invoice suggests its whole balance as the amount.
    EXPECT_EQ(m_amount->text(), "500.00");
    EXPECT_EQ(find<QLabel>("Balance: ₹500.00")->text(), "₹500.00");

    // 600 is more than the 500 owed, "abc" is no number, and -5 and 0 are not above zero. The
    // message checked after the loop belongs to the last one, "0".
    for (const char* refused : {"600", "abc", "-5", "0"}) {
        pay(refused);
        EXPECT_FALSE(message().isEmpty());
        EXPECT_NE(message(), "Payment successful") << refused;
    }
    EXPECT_EQ(message(), "Enter an amount above 0");
    // Checked in the table because a refusal on screen would not prove that nothing was stored.
    EXPECT_EQ(count("SELECT * FROM payment"), 0);

    find<QComboBox>("Payment Mode")->setCurrentText("UPI");
    find<QLineEdit>("Comments")->setText("first part");
    pay("200");
    EXPECT_EQ(message(), "Payment successful");
    EXPECT_TRUE(m_amount->text().isEmpty());
    // Paid 200 and owing 500 - 200 = 300, the invoice stays in row 0 and stays chosen, so the next
    // payment needs no new click.
    EXPECT_EQ(m_list->cellText(0, 3), "₹200.00");
    EXPECT_EQ(m_list->cellText(0, 4), "₹300.00");
    EXPECT_EQ(m_list->cellText(0, 5), "Partial");
    EXPECT_EQ(find<QLabel>("Balance: ₹300.00")->text(), "₹300.00");
    ASSERT_EQ(m_history->model()->rowCount(), 1);
    EXPECT_EQ(m_history->cellText(0, 1), "UPI");
    EXPECT_EQ(m_history->cellText(0, 3), "first part");

    // The rest paid from another window meanwhile: nothing is written twice.
    PaymentOperations(m_db).insertPayment("sales", "S-1", "2025-03-15 10:00:00", "Cash", "received",
                                          300);
    // The page still shows 300 as owed, so this passes unless the balance is read again from the
    // database at the time of paying.
    pay("300");
    EXPECT_EQ(message(), "This invoice is already paid");
    // One payment of 200 from the page and one of 300 from outside; a third row would mean the
    // invoice was paid twice.
    EXPECT_EQ(count("SELECT * FROM payment"), 2);
    ASSERT_EQ(m_list->model()->rowCount(), 1) << "the paid invoice left the list";
    EXPECT_EQ(m_list->cellText(0, 0), "S-2");
    // With nothing chosen the label's accessible name is "Invoice No" without a number, so the
    // lookup itself depends on the selection being cleared.
    EXPECT_TRUE(find<QLabel>("Invoice No")->text().isEmpty());
    EXPECT_EQ(m_history->model()->rowCount(), 0);
}

// The filter searches the parties as typed; "All Customers" heads the list.
TEST_F(PendingPaymentsPageTest, FilterOffersThePartiesAndClearsAnotherPartysSelection) {
    auto* filter = find<PartyPickerField>("Filter by Customer");
    EXPECT_EQ(filter->text(), "All Customers");
    // S-1 belongs to Asha, so narrowing the list to Ravi below hides the chosen invoice, and its
    // details must go too. Otherwise a payment could be made on an invoice that is not in the
    // list.
    clickRow(0);
    EXPECT_EQ(find<QLabel>("Invoice No: S-1")->text(), "S-1");
    QTest::mouseClick(filter, Qt::LeftButton);
    EXPECT_EQ(test::listed(filter), QStringList({"All Customers", "Asha", "Ravi"}));
    test::typeSearch(filter, "rav");
    EXPECT_EQ(test::listed(filter), QStringList({"Ravi"}));
    test::clickEntry(filter, "Ravi");
    ASSERT_EQ(m_list->model()->rowCount(), 1);
    EXPECT_EQ(m_list->cellText(0, 0), "S-2");
    EXPECT_TRUE(find<QLabel>("Invoice No")->text().isEmpty());

    showAllParties();
    EXPECT_EQ(filter->text(), "All Customers");
    EXPECT_EQ(m_list->model()->rowCount(), 2);
}

// A page of parties holds "All Customers" and the first names; the next page
// goes on from there without skipping or repeating one.
TEST_F(PendingPaymentsPageTest, FilterPagesTheWholeListWithAllFirst) {
    // One transaction around the 60 inserts saves a commit for every row.
    m_db.execute("BEGIN");
    // Numbers are padded to two digits so that sorting by name gives the same order as counting:
    // 02 comes before 10.
    for (int i = 1; i <= 60; ++i)
        m_db.execute("INSERT INTO customer (customerName) VALUES (?)",
                     {QStringLiteral("Customer %1").arg(i, 2, 10, QLatin1Char('0'))});
    m_db.execute("COMMIT");
    auto* filter = find<PartyPickerField>("Filter by Customer");
    QTest::mouseClick(filter, Qt::LeftButton);
    QStringList shown = test::listed(filter);
    // 50 entries and the "Show more" line: "All Customers", Asha and Customer 01 to 48.
    ASSERT_EQ(shown.size(), 51);
    EXPECT_EQ(shown.mid(0, 4),
              QStringList({"All Customers", "Asha", "Customer 01", "Customer 02"}));
    EXPECT_EQ(shown.last(), "Show more customers");
    test::clickEntry(filter, "Show more customers");
    shown = test::listed(filter);
    ASSERT_EQ(shown.size(), 63) << "All and 62 customers";
    // Positions 49 and 50 lie across the page boundary. Customer 48 ended the first page, and
    // Customer 49 now stands where the "Show more" line was.
    EXPECT_EQ(shown.mid(49, 2), QStringList({"Customer 48", "Customer 49"}));
    EXPECT_EQ(shown.last(), "Ravi");
}

// A shop owed on hundreds of invoices: the list reads a page, scrolling reads the
// rest, and an invoice chosen far down stays chosen after a part payment.
TEST_F(PendingPaymentsPageTest, ALongListReadsOnAsScrolledAndKeepsAChosenInvoice) {
    // The 450 invoices share one date, so page boundaries fall between rows that the date cannot
    // order. A list sorted by date alone could repeat or skip some of them.
    for (int n = 0; n < 450; ++n)
        m_db.execute("INSERT INTO salesMasters (salesInvoiceId, salesInvoiceDate, salesValue, "
                     "customerId, status) VALUES (?, '2025-01-01 10:00:00', 100, 1, 'pending')",
                     {QString("OLD-%1").arg(n, 3, 10, QChar('0'))});
    showAllParties(); // reads the list again
    EXPECT_LT(m_list->model()->rowCount(), 452) << "read a page at a time";
    // Scrolling is what makes the view fetch, and the loop ends when the model reports nothing
    // further: 450 old invoices and the two from SetUp.
    while (m_list->model()->canFetchMore({})) {
        m_list->scrollToBottom();
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(m_list->model()->rowCount(), 452);
    // The row count alone would not notice one invoice repeated and another missing; the set of
    // distinct numbers does.
    QSet<QString> shown;
    for (int row = 0; row < 452; ++row)
        shown.insert(m_list->cellText(row, 0));
    EXPECT_EQ(shown.size(), 452) << "each invoice once";

    clickRow(451);
    // The number is read from the row, since the test does not assume which old invoice comes
    // last.
    const QString chosen = m_list->cellText(451, 0);
    pay("40");
    EXPECT_EQ(message(), "Payment successful");
    // The chosen invoice lies beyond the first page, so it must survive the list being refreshed
    // after the payment. Its balance is 100 - 40 = 60.
    EXPECT_EQ(find<QLabel>("Invoice No: " + chosen)->text(), chosen);
    EXPECT_EQ(find<QLabel>("Balance: ₹60.00")->text(), "₹60.00");
}

} // namespace

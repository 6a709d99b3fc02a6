/*
 * Checks the payment history and the per-party summary for both sides, sales and purchases,
 * against balances worked out by hand. SetUp stores the invoices by SQL and the payments through
 * PaymentOperations, so the reports read rows written the way the program writes them.
 * PartialPaymentOperations gives the whole history at once, while PaymentReport has to be loaded
 * first and then gives it in pages, filtered by party or search text. The tests compare the two
 * and show what a load fixes until the next one.
 */
#include "billing/payment_report.h"
#include "db/partial_payment_operations.h"
#include "db/transaction_operations.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

// Worked by hand: what each invoice still owes right after each payment.
//   S-1 (Asha) 1000:   300 on the 11th -> 700; 200 on the 12th -> 500;
//                      500 on the 13th, then 0 the same moment -> 0 ("Paid")
//   S-2 (Ravi) 9.4905: 9.49 -> 0.0005, within half a paisa: "Paid"
//   S-3 (no customer) 250: 100 -> 150
//   a purchase payment numbered S-1 counts on neither side's sales figures;
//   P-1 (Kerala Traders) 500: 100 -> 400; 400 -> 0
class PaymentReportTest : public orvanta::test::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        m_db.execute("INSERT INTO customer (customerId, customerName) VALUES (1, 'Asha'), "
                     "(2, 'Ravi')");
        m_db.execute("INSERT INTO supplier (supplierId, supplierName) VALUES (1, 'Kerala "
                     "Traders')");
        m_db.execute("INSERT INTO salesMasters (salesInvoiceId, salesInvoiceDate, salesValue, "
                     "customerId, status) VALUES ('S-1', '2025-03-10 10:00:00', 1000, 1, "
                     "'pending'), ('S-2', '2025-03-10 11:00:00', 9.4905, 2, 'pending'), "
                     "('S-3', '2025-03-10 12:00:00', 250, NULL, 'pending')");
        m_db.execute("INSERT INTO purchaseMasters (purchaseInvoiceId, purchaseInvoiceDate, "
                     "purchaseValue, supplierId, status) VALUES ('P-1', '2025-03-01 10:00:00', "
                     "500, 1, 'pending')");
        pay("sales", "S-1", "2025-03-11 09:00:00", 300);
        pay("sales", "S-1", "2025-03-12 09:00:00", 200);
        // Shares its number with a sales invoice, so only the flag keeps the 999 out of S-1's
        // balance. If reports matched on the number alone, S-1 would seem overpaid.
        pay("purchase", "S-1", "2025-03-12 10:00:00", 999);
        pay("sales", "S-2", "2025-03-12 11:00:00", 9.49);
        pay("sales", "S-1", "2025-03-13 09:00:00", 500);
        pay("sales", "S-1", "2025-03-13 09:00:00", 0);
        pay("sales", "S-3", "2025-03-14 09:00:00", 100);
        pay("purchase", "P-1", "2025-03-02 09:00:00", 100);
        pay("purchase", "P-1", "2025-03-03 09:00:00", 400);
    }
    // A failed ASSERT leaves only this helper, not its caller: SetUp would go on with the next
    // payment, and the test would still be marked as failed.
    void pay(const QString& flag, const QString& invoice, const QString& date, double amount) {
        ASSERT_GT(PaymentOperations(m_db)
                      .insertPayment(flag, invoice, date, "Cash", "received", amount)
                      .value(),
                  0);
    }
    static QStringList invoices(const DbRows& rows, const QString& column = "salesInvoiceId") {
        QStringList ids;
        for (const DbRow& row : rows)
            ids << row.value(column).toString();
        return ids;
    }
};

TEST_F(PaymentReportTest, RunningBalanceIsWhatEachInvoiceOwedAfterEachPayment) {
    struct Expected {
        const char* invoice;
        double amount;
        double balance;
        const char* status;
    };
    // Newest payment first. The two S-1 payments of the 13th share one timestamp, and the one
    // entered later, the 0, comes first. The balances run the other way, from the bottom up: 1000
    // - 300 = 700, 700 - 200 = 500, 500 - 500 = 0.
    const Expected sales[] = {{"S-3", 100, 150, "Partial"}, {"S-1", 0, 0, "Paid"},
                              {"S-1", 500, 0, "Paid"},      {"S-2", 9.49, 0.0005, "Paid"},
                              {"S-1", 200, 500, "Partial"}, {"S-1", 300, 700, "Partial"}};
    const DbRows report = PartialPaymentOperations(m_db).getReceivablePaymentReport().value();
    ASSERT_EQ(report.size(), std::size(sales));
    for (size_t i = 0; i < std::size(sales); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(report[i].value("salesInvoiceId").toString(), sales[i].invoice);
        EXPECT_DOUBLE_EQ(report[i].value("paymentAmount").toDouble(), sales[i].amount);
        // 9.4905 - 9.49 is not exactly 0.0005 in binary, so the balance is compared within a
        // tolerance.
        EXPECT_NEAR(report[i].value("runningBalance").toDouble(), sales[i].balance, 1e-9);
        EXPECT_EQ(report[i].value("status").toString(), sales[i].status);
    }
    const DbRows payable = PartialPaymentOperations(m_db).getPayablePaymentReport().value();
    ASSERT_EQ(payable.size(), 2);
    EXPECT_DOUBLE_EQ(payable[0].value("runningBalance").toDouble(), 0);
    EXPECT_EQ(payable[0].value("status").toString(), "Paid");
    EXPECT_DOUBLE_EQ(payable[1].value("runningBalance").toDouble(), 400);
    EXPECT_EQ(payable[1].value("supplierName").toString(), "Kerala Traders");
}

TEST_F(PaymentReportTest, PagesFollowTheReportsOrderAndFiltersNarrowThem) {
    PaymentReport report(m_db, PaymentSide::Sales);
    ASSERT_TRUE(report.load());
    QStringList paged;
    std::optional<DbRow> resume;
    int pages = 0;
    // An empty resume asks for the first page, and a page without resumeAfter is the last. The
    // limit of ten rounds ends the loop should the resume point ever fail to move on.
    do {
        const PaymentReport::Page page = report.historyPage(resume, 2).value();
        paged << invoices(page.rows);
        resume = page.resumeAfter;
        ++pages;
    } while (resume && pages < 10);
    // With two rows a page the first break falls between the two S-1 payments of the same moment:
    // S-3 and the 0, then the 500 and S-2. Resuming by time alone would lose or repeat one of
    // them.
    EXPECT_EQ(paged, invoices(PartialPaymentOperations(m_db).getReceivablePaymentReport().value()));

    const DbRow asha = report.summaryMatching("ASH").value(0);
    EXPECT_EQ(asha.value("customerName").toString(), "Asha");
    report.selectParty(asha);
    // All four payments on Asha's only invoice, S-1, including the one of 0.
    EXPECT_EQ(invoices(report.historyPage({})->rows), QStringList({"S-1", "S-1", "S-1", "S-1"}));
    // A search replaces the party filter while it holds text, whoever it finds.
    report.setHistorySearch("s-2");
    // Asha is still the selected party, yet the search finds Ravi's invoice.
    EXPECT_EQ(invoices(report.historyPage({})->rows), QStringList({"S-2"}));
    report.setHistorySearch("rAV");
    EXPECT_EQ(invoices(report.historyPage({})->rows), QStringList({"S-2"}));
    report.setHistorySearch("%");
    EXPECT_TRUE(report.historyPage({})->rows.isEmpty());
    report.setHistorySearch(QString());
    // Emptying the search brings back the party filter set before it: Asha's four rows, not all
    // six.
    EXPECT_EQ(report.historyPage({})->rows.size(), 4);

    // A row without the party's id filters by its name, case ignored.
    DbRow byName;
    byName.set("customerName", "ravi");
    report.selectParty(byName);
    EXPECT_EQ(invoices(report.historyPage({})->rows), QStringList({"S-2"}));
    report.clearFilters();
    EXPECT_EQ(report.historyPage({})->rows.size(), 6);
}

TEST_F(PaymentReportTest, SummaryCountsPerPartyAndTheHistoryIsReadOnce) {
    PaymentReport report(m_db, PaymentSide::Sales);
    ASSERT_TRUE(report.load());
    ASSERT_EQ(report.summaryRows().size(), 3);
    EXPECT_EQ(report.summaryMatching("").size(), 3);
    EXPECT_EQ(report.summaryMatching("a").size(), 2); // Asha, Ravi; not the nameless one
    // Ravi's half a paisa still unpaid counts as settled.
    const auto pendingOf = [](const PaymentReport& summary) {
        QMap<QString, QPair<double, double>> figures; // name -> value, pending
        for (const DbRow& row : summary.summaryRows()) {
            EXPECT_EQ(row.value("totalInvoices").toInt(), 1);
            figures[row.value(summary.partyNameColumn()).toString()] = {
                row.value("totalInvoiceValue").toDouble(), row.value("totalPending").toDouble()};
        }
        return figures;
    };
    const QMap<QString, QPair<double, double>> expected{
        {"Asha", {1000, 0}}, {"Ravi", {9.4905, 0}}, {"", {250, 150}}};
    // The map compares doubles exactly, so Ravi's pending figure has to be 0 itself and not the
    // 0.0005 left by 9.4905 - 9.49.
    EXPECT_EQ(pendingOf(report), expected);

    // Like the summary, the history stays as it was read until the next load.
    pay("sales", "S-3", "2025-03-15 09:00:00", 150);
    EXPECT_EQ(report.historyPage({})->rows.size(), 6);
    EXPECT_EQ(pendingOf(report)[""].second, 150);
    ASSERT_TRUE(report.load());
    // The new load takes in the 150 just paid: seven rows instead of six, and S-3 owes 250 - 100 -
    // 150 = 0.
    EXPECT_EQ(report.historyPage({})->rows.size(), 7);
    EXPECT_EQ(pendingOf(report)[""].second, 0);

    PaymentReport payable(m_db, PaymentSide::Purchase);
    ASSERT_TRUE(payable.load());
    EXPECT_EQ(invoices(payable.historyPage({})->rows, "purchaseInvoiceId"),
              QStringList({"P-1", "P-1"}));
    EXPECT_EQ(payable.summaryMatching("kerala").size(), 1);
    EXPECT_EQ(pendingOf(payable),
              (QMap<QString, QPair<double, double>>{{"Kerala Traders", {500, 0}}}));

    m_db.execute("DROP VIEW view_PayableReportsInvoices");
    EXPECT_FALSE(payable.load());
    // A failed load does not leave the rows of the earlier, successful one in place.
    EXPECT_TRUE(payable.summaryRows().isEmpty());
    m_db.execute("DROP VIEW view_ReceivablePaymentReport");
    // The load settles which payments count, but the page is still read through the view: with the
    // view gone it fails although this report was loaded and paged before.
    EXPECT_FALSE(report.historyPage({}));
    EXPECT_TRUE(m_console->hasLineStartingWith("Error getting payment history: "));
}

} // namespace

/*
 * Checks what is still owed on sales and purchase invoices, how part payments move an invoice's
 * total and status, and what the histories and reports list. Invoices are inserted with plain SQL,
 * while payments mostly go through PaymentOperations, the way the pending lists expect to find
 * them. Those lists work from payment rows matched by invoice number and flag. The update methods
 * instead work on the TotalPaid column of the invoice, so the tests for them set that column
 * directly.
 */
#include "db/partial_payment_operations.h"
#include "db/transaction_operations.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

class PartialPaymentTest : public orvanta::test::DatabaseTest {
protected:
    // The base SetUp must run first, as the insert needs the database it prepares.
    void SetUp() override {
        DatabaseTest::SetUp();
        m_db.execute("INSERT INTO customer (customerId, customerName) VALUES (1, 'Ravi'), "
                     "(2, 'Meera')");
    }
    // TotalPaid is left out, so it holds the column's default until a test or an update sets it. A
    // null customerId makes a sale without a customer.
    void addSale(const QString& id, double value, const QVariant& customerId,
                 const QString& date = "2025-03-10 12:00:00") {
        m_db.execute("INSERT INTO salesMasters (salesInvoiceId, salesInvoiceDate, salesValue, "
                     "customerId, status) VALUES (?, ?, ?, ?, 'pending')",
                     {id, date, value, customerId});
    }
    void pay(const QString& id, double amount, const QString& flag = "sales",
             const QString& date = "2025-03-11 09:00:00") {
        // A fatal assertion in a helper returns from the helper only; the calling test carries on
        // with the failure recorded.
        ASSERT_GT(m_payments.insertPayment(flag, id, date, "Cash", "received", amount).value(), 0);
    }
    // The pointer leads into the caller's list, so that list must outlive it. It is null when the
    // invoice is not listed.
    const DbRow* pendingRow(const DbRows& rows, const QString& id) {
        for (const DbRow& row : rows)
            if (row.value("invoiceNumber").toString() == id)
                return &row;
        return nullptr;
    }

    PartialPaymentOperations m_partial{m_db};
    PaymentOperations m_payments{m_db};
};

TEST_F(PartialPaymentTest, PendingFollowsThePaymentsOfTheSalesFlagOnly) {
    // Of the six sales, three are still owed. S-PART has 1000 - 300 - 200 = 500 left, S-NONE keeps
    // its full 1000 because its payment carries the purchase flag, and S-ANON owes 50 without a
    // customer. S-PAID comes to 0, S-OVER to -200 and S-ZERO was worth nothing, so these drop out.
    addSale("S-PART", 1000, 1, "2025-03-01 10:00:00");
    addSale("S-PAID", 1000, 1, "2025-03-02 10:00:00");
    addSale("S-NONE", 1000, 2, "2025-03-03 10:00:00");
    addSale("S-OVER", 1000, 2, "2025-03-04 10:00:00");
    addSale("S-ZERO", 0, QVariant(), "2025-03-05 10:00:00");
    addSale("S-ANON", 50, QVariant(), "2025-03-06 10:00:00");
    pay("S-PART", 300);
    pay("S-PART", 200);
    pay("S-PAID", 1000);
    pay("S-NONE", 400, "purchase"); // a purchase payment with a colliding number
    pay("S-OVER", 1200);

    const DbRows rows = m_partial.getSalesPendingInvoices().value();
    QStringList order;
    for (const DbRow& row : rows)
        order.append(row.value("invoiceNumber").toString());
    EXPECT_EQ(order, QStringList({"S-ANON", "S-NONE", "S-PART"})) << "newest first";

    const DbRow* partial = pendingRow(rows, "S-PART");
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->columns(), QStringList({"rowKey", "invoiceNumber", "date", "customerName",
                                               "invoiceTotal", "pending", "balance", "status"}));
    EXPECT_DOUBLE_EQ(partial->value("pending").toDouble(), 500);
    EXPECT_DOUBLE_EQ(partial->value("balance").toDouble(), 500);
    EXPECT_EQ(partial->value("status").toString(), "Partial");
    EXPECT_EQ(partial->value("customerName").toString(), "Ravi");
    const DbRow* none = pendingRow(rows, "S-NONE");
    EXPECT_DOUBLE_EQ(none->value("pending").toDouble(), 1000);
    EXPECT_EQ(none->value("status").toString(), "Pending");
    EXPECT_TRUE(pendingRow(rows, "S-ANON")->value("customerName").isNull());

    const DbRows ravi = m_partial.getSalesPendingInvoices({.partyId = 1}).value();
    ASSERT_EQ(ravi.size(), 1);
    EXPECT_EQ(ravi[0].value("invoiceNumber").toString(), "S-PART");
    EXPECT_EQ(m_partial.getSalesPendingInvoices({.invoiceNumber = "S-NONE"}).value().size(), 1);
    // Asking for an invoice by number does not lift the rule that something must be owed.
    EXPECT_TRUE(m_partial.getSalesPendingInvoices({.invoiceNumber = "S-PAID"}).value().isEmpty());
}

// Pages of two walk every owing invoice once, in the order of a single read: ties
// on the date and undated invoices (last) included.
TEST_F(PartialPaymentTest, PagesResumeAfterTheirLastRow) {
    addSale("A", 10, 1, "2025-03-01 10:00:00");
    // B, C and D share one moment, so a page of two has to break inside the tie. Resuming by date
    // alone would repeat or skip some of them.
    addSale("B", 10, 1, "2025-03-02 10:00:00");
    addSale("C", 10, 2, "2025-03-02 10:00:00");
    addSale("D", 10, 2, "2025-03-02 10:00:00");
    addSale("E", 10, 1, "2025-03-03 10:00:00");
    // These sales have no date; a plain "earlier than" comparison with NULL matches nothing, so
    // paging has to treat them separately.
    m_db.execute("INSERT INTO salesMasters (salesInvoiceId, salesValue, customerId) VALUES "
                 "('U1', 10, 1), ('U2', 10, 2), ('U3', 10, 1)");
    const auto orderOf = [](const DbRows& rows) {
        QStringList order;
        for (const DbRow& row : rows)
            order.append(row.value("invoiceNumber").toString());
        return order;
    };
    // The walk runs once over all eight invoices and once over customer 1, who has A, B, E, U1 and
    // U3.
    for (const std::optional<qint64> party : {std::optional<qint64>(), std::optional<qint64>(1)}) {
        const QStringList whole = orderOf(m_partial.getSalesPendingInvoices({party}).value());
        QStringList paged;
        std::optional<DbRow> after;
        // The limit stops the test if the resume point fails to advance. Eight rows need four full
        // pages and an empty fifth; five rows end with the third page.
        for (int page = 0; page < 10; ++page) {
            const DbRows rows =
                m_partial.getSalesPendingInvoices({.partyId = party, .after = after, .limit = 2})
                    .value();
            paged += orderOf(rows);
            if (rows.size() < 2)
                break;
            // The whole last row serves as the resume point and is copied, as rows is gone before
            // the next turn.
            after = rows.last();
        }
        EXPECT_EQ(paged, whole);
        EXPECT_EQ(whole.size(), party ? 5 : 8);
        EXPECT_EQ(whole.first(), "E");
        EXPECT_TRUE(whole.last().startsWith("U"));
    }
}

TEST_F(PartialPaymentTest, PurchaseSideCountsPurchasePaymentsOnly) {
    m_db.execute("INSERT INTO supplier (supplierId, supplierName) VALUES (3, 'Kerala Traders')");
    m_db.execute("INSERT INTO purchaseMasters (purchaseInvoiceId, purchaseInvoiceDate, "
                 "purchaseValue, supplierId) VALUES ('P1', '2025-03-01 10:00:00', 500, 3)");
    // 500 - 200 leaves 300. If the sales payment with the same number counted too, nothing would
    // be owed and P1 would vanish from the list.
    pay("P1", 200, "purchase");
    pay("P1", 300, "sales");
    const DbRows rows = m_partial.getPurchasePendingInvoices({.partyId = 3}).value();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_DOUBLE_EQ(rows[0].value("pending").toDouble(), 300);
    EXPECT_EQ(rows[0].value("supplierName").toString(), "Kerala Traders");
    EXPECT_TRUE(m_partial.getPurchasePendingInvoices({.partyId = 4}).value().isEmpty());
    EXPECT_EQ(m_partial.getPurchasePaymentHistory("P1").value().size(), 1);
}

// One part payment on an invoice worth 1000. storedPaid is a QVariant so that a NULL total can be
// told from zero.
struct PaymentCase {
    QVariant storedPaid;
    double amount;
    double expectedPaid;
    const char* expectedStatus;
};

TEST_F(PartialPaymentTest, PartPaymentAdvancesTotalPaidAndStatus) {
    // 300 of 1000 is Partial, and 300 + 700 reaches 1000 and is Paid. A payment of 1200 is also
    // Paid, with the total kept at 1200 and not capped. A NULL total counts as 0, so paying 0
    // leaves it Pending and paying 250 makes it Partial.
    const PaymentCase cases[] = {
        {0.0, 300, 300, "Partial"},    {300.0, 700, 1000, "Paid"},        {0.0, 1200, 1200, "Paid"},
        {QVariant(), 0, 0, "Pending"}, {QVariant(), 250, 250, "Partial"},
    };
    for (const PaymentCase& c : cases) {
        m_db.execute("DELETE FROM salesMasters");
        addSale("S1", 1000, 1);
        // No WHERE is needed, because the table was emptied and holds just this one sale.
        m_db.execute("UPDATE salesMasters SET TotalPaid = ?", {c.storedPaid});
        ASSERT_TRUE(m_partial.updateSalesInvoicePayment("S1", c.amount));
        const DbRow row = *m_db.queryFirst("SELECT TotalPaid, status FROM salesMasters");
        EXPECT_DOUBLE_EQ(row.value("TotalPaid").toDouble(), c.expectedPaid);
        EXPECT_EQ(row.value("status").toString(), c.expectedStatus);
    }
}

TEST_F(PartialPaymentTest, PartPaymentRefusesMissingInvoicesAndUnreadableAmounts) {
    EXPECT_EQ(m_partial.updateSalesInvoicePayment("S404", 10).error().kind,
              Failure::Kind::NotFound);
    // A refused payment must not create the invoice it was meant for.
    EXPECT_EQ(count("SELECT * FROM salesMasters"), 0);

    addSale("S1", 1000, 1);
    // SQLite stores text in a numeric column when it cannot convert it. The update must fail on
    // such a total and not read it as 0, which would overwrite it.
    m_db.execute("UPDATE salesMasters SET TotalPaid = 'lots'");
    EXPECT_FALSE(m_partial.updateSalesInvoicePayment("S1", 10));
    EXPECT_TRUE(m_console->hasLineStartingWith("Update sales invoice payment failed: "));
    EXPECT_EQ(m_db.queryFirst("SELECT TotalPaid FROM salesMasters")->value("TotalPaid"),
              QVariant(QString("lots")));

    EXPECT_FALSE(m_partial.updatePurchaseInvoicePayment("P404", 10));
}

TEST_F(PartialPaymentTest, HistoriesAndReportsNewestFirst) {
    addSale("S1", 1000, 1);
    pay("S1", 300, "sales", "2025-03-11 09:00:00");
    pay("S1", 200, "sales", "2025-03-12 09:00:00");
    const DbRows history = m_partial.getSalesPaymentHistory("S1").value();
    ASSERT_EQ(history.size(), 2);
    EXPECT_EQ(history[0].value("paymentAmount").toDouble(), 200);
    EXPECT_EQ(history[0].value("salesInvoiceId").toString(), "S1");

    const DbRows report = m_partial.getReceivablePaymentReport().value();
    ASSERT_EQ(report.size(), 2);
    // The first row is the newest payment, so its running balance takes in both payments.
    EXPECT_DOUBLE_EQ(report[0].value("runningBalance").toDouble(), 500);
    // Two payments on one invoice make a single summary row.
    EXPECT_EQ(m_partial.getReceivableReportsSummary().size(), 1);
    EXPECT_TRUE(m_partial.getPayableReportsSummary().isEmpty());

    // Without its view the history cannot be read; the failure comes back in the result and the
    // printed line names the invoice.
    m_db.execute("DROP VIEW view_ReceivableHistory");
    EXPECT_FALSE(m_partial.getSalesPaymentHistory("S1"));
    EXPECT_TRUE(m_console->hasLineStartingWith("Error getting sales payment history S1: "));
}

} // namespace

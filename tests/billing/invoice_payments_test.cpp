/*
 * Drives InvoicePayments against a real test database, for sales and purchase invoices, and reads
 * the outcome back from the tables. Invoices are mostly inserted straight into the master tables,
 * paid through payPart or payAtDetail, then compared in three places: the master row, position()
 * and the pending list. The later tests cover what surrounds a payment: rollback when the invoice
 * update fails, refusals that write nothing, and payment rows changed by plain SQL. The last one
 * saves and pays through BillController, so that the value a bill stores and the amount it pays
 * have to agree.
 */
#include "billing/bill_controller.h"
#include "billing/invoice_payments.h"
#include "db/partial_payment_operations.h"
#include "db/transaction_operations.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

#include <vector>

using namespace orvanta;

namespace {

// Selects the entry point of a step: Part calls payPart, Detail calls payAtDetail. The two differ
// in ways the table relies on: payPart refuses more than the balance and leaves "Paid" or
// "Partial" on the invoice, while payAtDetail takes the excess as change and leaves "received",
// "paid" or "partial".
enum class At { Part, Detail };

struct Step {
    At at;
    const char* amount;
    const char* message; // "Payment successful" when it goes through
    // The amount that counts against the invoice, which is not always the amount typed: 500 typed
    // at the detail screen for a 450 invoice records 450 and gives 50 change. Refused steps have 0
    // in both fields.
    double recorded;
    double change;
};

struct PaymentCase {
    const char* name;
    PaymentSide side;
    double value;
    std::vector<Step> steps;
    const char* status; // the invoice's status afterwards
    double pending;     // 0: not in the pending list
};

class InvoicePaymentsTest : public orvanta::test::DatabaseTest {
protected:
    // The base SetUp has to run first, since the inserts use its database. Party 1 on either side
    // is the one addInvoice writes into its rows and the counter bill chooses.
    void SetUp() override {
        DatabaseTest::SetUp();
        m_db.execute("INSERT INTO customer (customerId, customerName) VALUES (1, 'Asha')");
        m_db.execute("INSERT INTO supplier (supplierId, supplierName) VALUES (1, 'Nilgiri')");
    }
    // Both statements bind the number first and the value second, so one argument list serves
    // either side. TotalPaid is not given, so any amount found there later comes from payments.
    void addInvoice(PaymentSide side, const QString& number, double value) {
        m_db.execute(side == PaymentSide::Sales
                         ? "INSERT INTO salesMasters (salesInvoiceId, salesInvoiceDate, "
                           "salesValue, customerId, status) VALUES (?, '2025-03-10 10:00:00', ?, "
                           "1, 'pending')"
                         : "INSERT INTO purchaseMasters (purchaseInvoiceId, purchaseInvoiceDate, "
                           "purchaseValue, supplierId, status) VALUES (?, '2025-03-10 10:00:00', "
                           "?, 1, 'pending')",
                     {number, value});
    }
    DbRows pendingOf(PaymentSide side) {
        PartialPaymentOperations partial(m_db);
        return side == PaymentSide::Sales ? partial.getSalesPendingInvoices().value()
                                          : partial.getPurchasePendingInvoices().value();
    }
    // Dereferences the query result without a check, so the invoice must already exist on that
    // side.
    DbRow master(PaymentSide side, const QString& number) {
        return *m_db.queryFirst(side == PaymentSide::Sales
                                    ? "SELECT * FROM salesMasters WHERE salesInvoiceId = ?"
                                    : "SELECT * FROM purchaseMasters WHERE purchaseInvoiceId = ?",
                                {number});
    }
    // Makes the invoice update fail after the payment row is written.
    void breakInvoiceUpdates() {
        // The trigger fires only for an UPDATE that sets status, so inserting invoices still
        // works. In SQLite, RAISE(ABORT) undoes just the failing statement and keeps earlier ones
        // in the transaction; a payment row written before it disappears only if the payment code
        // rolls back itself.
        for (const char* table : {"salesMasters", "purchaseMasters"})
            m_db.execute(QStringLiteral("CREATE TEMP TRIGGER fail_%1 BEFORE UPDATE OF status ON "
                                        "%1 BEGIN SELECT RAISE(ABORT, 'injected failure'); END")
                             .arg(QLatin1String(table)));
    }
};

constexpr auto S = PaymentSide::Sales;
constexpr auto P = PaymentSide::Purchase;
// Also marks success in the table: a step is expected to go through exactly when its message
// equals this text.
const char* const kOk = "Payment successful";
const char* const kNumber = "Enter the amount as a number, for example 1000.50";
const char* const kAboveZero = "Enter an amount above 0";

TEST_F(InvoicePaymentsTest, TableOfPayments) {
    // The settling cases sit around half a paisa (0.005). Paying 9.49 of 9.4905 leaves 0.0005,
    // which counts as settled; paying 9.50 of 9.4951 is 0.0049 too much, yet it is accepted,
    // recorded as 9.50 and gives no change. An amount of 0.001 is readable and positive but still
    // gets the "above 0" message, while "1,000" and "1e3" are refused as unreadable.
    const PaymentCase cases[] = {
        {"part, part, rest",
         S,
         1000,
         {{At::Part, "300", kOk, 300, 0},
          {At::Part, " 200.00 ", kOk, 200, 0},
          {At::Part, "500", kOk, 500, 0}},
         "Paid",
         0},
        {"part payments leave the rest pending",
         P,
         180,
         {{At::Part, "170", kOk, 170, 0}},
         "Partial",
         10},
        {"more than the balance refused at a part payment",
         S,
         500,
         {{At::Part, "600", "The amount is more than the balance of ₹500.00", 0, 0}},
         "pending",
         500},
        {"unreadable, zero and negative amounts refused",
         S,
         1000,
         {{At::Part, "abc", kNumber, 0, 0},
          {At::Part, "1,000", kNumber, 0, 0},
          {At::Part, "", kNumber, 0, 0},
          {At::Part, "1e3", kNumber, 0, 0},
          {At::Part, "0", kAboveZero, 0, 0},
          {At::Part, "0.001", kAboveZero, 0, 0},
          {At::Part, "-5", kAboveZero, 0, 0},
          {At::Detail, "0", kAboveZero, 0, 0}},
         "pending",
         1000},
        {"a remainder under half a paisa settles",
         S,
         9.4905,
         {{At::Part, "9.49", kOk, 9.49, 0}},
         "Paid",
         0},
        {"the balance as shown, rounded up, settles without refusal",
         P,
         9.4951,
         {{At::Part, "9.50", kOk, 9.50, 0}},
         "Paid",
         0},
        {"detail screen records what settles and gives change",
         S,
         450,
         {{At::Detail, "500", kOk, 450, 50}},
         "received",
         0},
        {"detail screen part payment of a purchase",
         P,
         100,
         {{At::Detail, "40", kOk, 40, 0}, {At::Detail, "60", kOk, 60, 0}},
         "paid",
         0},
        {"detail screen partial", S, 450, {{At::Detail, "200", kOk, 200, 0}}, "partial", 250},
        {"nothing more once settled elsewhere",
         S,
         100,
         {{At::Part, "100", kOk, 100, 0},
          {At::Detail, "10", "This invoice is already paid", 0, 0},
          {At::Part, "10", "This invoice is already paid", 0, 0}},
         "Paid",
         0},
    };
    // All cases share one database, because the fixture is set up once per test and not per case.
    // A number of its own keeps each invoice apart from the rows earlier cases left behind.
    int n = 0;
    for (const PaymentCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString number = QStringLiteral("INV-%1").arg(++n);
        addInvoice(c.side, number, c.value);
        // One object serves every step of a case, so each payment has to see the ones before it:
        // the last 500 of the 1000 invoice is accepted as the rest only because 300 and 200
        // already count.
        InvoicePayments payments(m_db, c.side);
        double recordedSum = 0;
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.amount);
            const auto outcome = step.at == At::Part
                                     ? payments.payPart(number, step.amount, "UPI", "note")
                                     : payments.payAtDetail(number, step.amount, "Cash");
            EXPECT_EQ(shownText(outcome), QString::fromUtf8(step.message));
            // Checked apart from the text, so that a failure carrying the success message, or the
            // reverse, is noticed.
            EXPECT_EQ(outcome.has_value(), QString::fromUtf8(step.message) == kOk);
            // A refused step adds 0, so recordedSum stays the total of accepted payments and can
            // be compared with what the database holds.
            const double recorded = outcome ? outcome->recorded : 0.0;
            EXPECT_NEAR(recorded, step.recorded, 1e-9);
            EXPECT_NEAR(outcome ? outcome->change : 0.0, step.change, 1e-9);
            recordedSum += recorded;
        }
        const DbRow row = master(c.side, number);
        // The status is the one left by the last accepted payment. In the "settled elsewhere" case
        // it stays "Paid", although a detail payment was tried and refused afterwards.
        EXPECT_EQ(row.value("status").toString(), c.status);
        const auto position = payments.position(number);
        ASSERT_TRUE(position);
        EXPECT_NEAR(position->paid, recordedSum, 1e-9);
        if (recordedSum > 0) {
            EXPECT_NEAR(row.value("TotalPaid").toDouble(), recordedSum, 1e-9);
        }
        // Must stay alive while listed is used, because listed points into it.
        const DbRows pending = pendingOf(c.side);
        const DbRow* listed = nullptr;
        for (const DbRow& p : pending)
            if (p.value("invoiceNumber").toString() == number)
                listed = &p;
        // A zero here asks for two things: the invoice is absent from the list, and position()
        // calls it settled.
        if (c.pending == 0) {
            EXPECT_EQ(listed, nullptr) << "a settled invoice is not pending";
            EXPECT_TRUE(position->settled());
        } else {
            ASSERT_NE(listed, nullptr);
            EXPECT_NEAR(listed->value("pending").toDouble(), c.pending, 1e-9);
            EXPECT_NEAR(listed->value("balance").toDouble(), c.pending, 1e-9);
            // The list words the status in its own way: an invoice whose master row says "pending"
            // or "partial" is listed as "Pending" or "Partial".
            EXPECT_EQ(listed->value("status").toString(), recordedSum > 0 ? "Partial" : "Pending");
        }
    }
}

TEST_F(InvoicePaymentsTest, AFailureBetweenPaymentAndInvoiceUpdateLeavesNeither) {
    addInvoice(S, "S-1", 500);
    addInvoice(P, "P-1", 500);
    // Comes after the invoices are in place and before any payment, so the injected failure can
    // only hit the payments.
    breakInvoiceUpdates();
    InvoicePayments sales(m_db, S);
    InvoicePayments purchases(m_db, P);
    const auto part = sales.payPart("S-1", "200", "Cash", "");
    EXPECT_FALSE(part.has_value());
    EXPECT_TRUE(shownText(part).startsWith("Payment failed: ")) << shownText(part).toStdString();
    EXPECT_FALSE(purchases.payAtDetail("P-1", "500", "Cash"));
    // One count covers both sides, as sales and purchase payments share this table.
    EXPECT_EQ(count("SELECT * FROM payment"), 0);
    EXPECT_EQ(master(S, "S-1").value("status").toString(), "pending");
    // The full 500 is pending again, so the paid amount was rolled back along with the payment
    // row.
    EXPECT_NEAR(pendingOf(S).at(0).value("pending").toDouble(), 500, 1e-9);
    EXPECT_NEAR(pendingOf(P).at(0).value("pending").toDouble(), 500, 1e-9);
}

TEST_F(InvoicePaymentsTest, UnknownInvoiceAndOverlongCommentWriteNothing) {
    addInvoice(S, "S-1", 500);
    InvoicePayments sales(m_db, S);
    EXPECT_EQ(shownText(sales.payPart("S-9", "10", "Cash", "")), "Invoice not found: S-9");
    EXPECT_EQ(shownText(sales.payPart("S-1", "10", "Cash", QString(5000, 'x'))),
              "Comments can be at most 1000 characters");
    // Exactly 1000 characters is still accepted. This is the only call of the three that writes,
    // which is why the count below is 1.
    EXPECT_TRUE(sales.payPart("S-1", "10", "Cash", QString(1000, 'x')));
    EXPECT_EQ(count("SELECT * FROM payment"), 1);
}

// Paid amounts follow the payment rows however they are written, deleted or
// moved, so the pending list stays right for rows no screen of ours wrote.
TEST_F(InvoicePaymentsTest, PaidAmountsFollowThePaymentRows) {
    addInvoice(S, "X-1", 300);
    addInvoice(P, "X-1", 300); // the same number on both sides
    PaymentOperations pay(m_db);
    pay.insertPayment("sales", "X-1", "2025-03-11 10:00:00", "Cash", "received", 100);
    // The id is kept because this row is later moved to the other side and then deleted.
    const qint64 moved =
        pay.insertPayment("purchase", "X-1", "2025-03-11 10:00:00", "Cash", "paid", 50).value();
    pay.insertPayment("sales", "EARLY", "2025-03-11 10:00:00", "Cash", "received", 40);
    addInvoice(S, "EARLY", 40); // written after its payment
    // Sales X-1 owes 300 - 100 = 200 and purchase X-1 owes 300 - 50 = 250. A total matched by
    // number alone, without the side, would give 150 for both.
    EXPECT_NEAR(pendingOf(S).at(0).value("pending").toDouble(), 200, 1e-9);
    EXPECT_EQ(pendingOf(S).size(), 1) << "EARLY is settled by its earlier payment";
    EXPECT_NEAR(pendingOf(P).at(0).value("pending").toDouble(), 250, 1e-9);
    // Changes side and amount in one statement, so the old side must lose 50 while the new one
    // gains 200. Sales X-1 then has 100 + 200 = 300 and is settled, and purchase X-1 owes its full
    // 300 again.
    m_db.execute("UPDATE payment SET flag = 'sales', paymentAmount = 200 WHERE paymentId = ?",
                 {moved});
    EXPECT_TRUE(pendingOf(S).isEmpty());
    EXPECT_NEAR(pendingOf(P).at(0).value("pending").toDouble(), 300, 1e-9);
    // Deleting the moved row takes its 200 off the sales side, which is back to owing 200.
    m_db.execute("DELETE FROM payment WHERE paymentId = ?", {moved});
    EXPECT_NEAR(pendingOf(S).at(0).value("pending").toDouble(), 200, 1e-9);
}

TEST_F(InvoicePaymentsTest, ACounterPaidBillWithAFlatDiscountOwesNothing) {
    m_db.execute("INSERT INTO products (productId, productName, nonStock) VALUES (1, 'Tea', 0)");
    // No column names are given, so the values depend on the table's column order and count; a
    // column added to productSupplier breaks this insert.
    m_db.execute("INSERT INTO productSupplier VALUES ('1-1', 1, 1, 100, 130, 90)");
    m_db.execute("INSERT INTO inventory (productId, productSupplierId, currentStock) VALUES "
                 "(1, '1-1', 10)");
    DbRow tea;
    tea.set("productId", 1);
    tea.set("productName", "Tea");
    tea.set("sellingPrice", 90.0);
    tea.set("purchasePrice", 90.0);
    tea.set("taxPercentage", 0.0);
    tea.set("discountPercentage", 0.0);
    tea.set("productSupplierId", "1-1");
    tea.set("nonStock", 0);
    // The row has the same price for selling and purchasing and no tax, so both kinds of bill come
    // to the same total.
    for (const InvoiceKind kind : {InvoiceKind::Sales, InvoiceKind::Purchase}) {
        BillController bill(m_db, kind, "Meera", 1,
                            [](const QVariant&) { return std::optional<double>(10.0); });
        bill.choosePartyId(1);
        // add() returns the reason for a refusal, so an empty text means the line was taken.
        // Adding the tea twice bills two of them.
        ASSERT_TRUE(bill.bill().add(tea).isEmpty());
        ASSERT_TRUE(bill.bill().add(tea).isEmpty());
        bill.setFlatDiscountText("10");
        ASSERT_TRUE(bill.save().has_value());
        ASSERT_TRUE(bill.pay().has_value());
    }
    EXPECT_TRUE(pendingOf(S).isEmpty());
    EXPECT_TRUE(pendingOf(P).isEmpty());
    const DbRow sale = *m_db.queryFirst("SELECT * FROM salesMasters");
    // Two at 90 make 180, less the flat 10 gives 170. If 180 were stored instead, the 170 paid
    // would leave 10 pending for ever.
    EXPECT_NEAR(sale.value("salesValue").toDouble(), 170, 1e-9) << "the amount actually billed";
    EXPECT_NEAR(sale.value("totalDiscountAmount").toDouble(), 10, 1e-9);
    // Even 1 more is refused, since the invoice is fully paid.
    EXPECT_FALSE(
        InvoicePayments(m_db, S).payPart(sale.value("salesInvoiceId").toString(), "1", "Cash", ""));
}

} // namespace

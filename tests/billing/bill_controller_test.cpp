/*
 * Takes a bill through choosing a party, adding lines, saving and paying against a seeded
 * database, checking both the controller's answers and the rows left in the tables. Payment comes
 * after a successful save, and a paid bill gives way to an empty one in the same controller.
 * Failures are provoked with SQL triggers or a changed supplier row, and the cause is then removed
 * to show that the same bill still goes through. The expected amounts all rest on the one product
 * row that the tests add.
 */
#include "billing/bill_controller.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

class BillControllerTest : public orvanta::test::DatabaseTest {
protected:
    // The base set-up goes first, since the inserts expect the tables to exist and nothing here
    // creates them. The 0001 invoice numbers expected below also rely on each test starting
    // without invoices.
    void SetUp() override {
        DatabaseTest::SetUp();
        m_db.execute("INSERT INTO customer (customerId, customerName) VALUES (1, 'Walk-in "
                     "Customer'), (2, 'Asha')");
        // The second supplier has a NULL status, and the locking test still expects it to be
        // selectable.
        m_db.execute("INSERT INTO supplier (supplierId, supplierName, activeOrNot) VALUES "
                     "(1, 'Nilgiri Traders', 'Active'), (2, 'Old Mills', NULL)");
        m_db.execute(
            "INSERT INTO products (productId, productName, nonStock) VALUES (1, 'Tea', 0)");
        // The link key '1-1' has to agree with the inventory row and with tea().
        m_db.execute("INSERT INTO productSupplier VALUES ('1-1', 1, 1, 100, 130, 118)");
        m_db.execute("INSERT INTO inventory (productId, productSupplierId, currentStock) VALUES "
                     "(1, '1-1', 10)");
    }
    // Carries both prices, so one row serves sales and purchases. A unit sold is 118 less 10% =
    // 106.20 with the tax inside; a unit bought is 100 less 10% = 90, with 18% tax = 16.20 on top.
    static DbRow tea() {
        DbRow row;
        row.set("productId", 1);
        row.set("productName", "Tea");
        row.set("sellingPrice", 118.0);
        row.set("purchasePrice", 100.0);
        row.set("taxPercentage", 18.0);
        row.set("discountPercentage", 10.0);
        row.set("productSupplierId", "1-1");
        row.set("nonStock", 0);
        return row;
    }
    // Answers ten for whatever product is asked, without reading the inventory table.
    StockLookup tenInStock() {
        return [](const QVariant&) { return std::optional<double>(10.0); };
    }
    // Zero means that nothing was left behind in these four tables. Updates to existing rows, such
    // as a changed status, do not alter the sum.
    qsizetype written() {
        return count("SELECT * FROM salesMasters") + count("SELECT * FROM purchaseMasters") +
               count("SELECT * FROM stockLedger") + count("SELECT * FROM payment");
    }
};

TEST_F(BillControllerTest, PartyIsLockedWhileTheBillHasLines) {
    BillController bill(m_db, InvoiceKind::Purchase, "Meera", 1);
    EXPECT_TRUE(bill.invoiceNumber().isEmpty()) << "no preview without a supplier";
    ASSERT_TRUE(bill.choosePartyId(1));
    EXPECT_EQ(bill.invoiceNumber(), "PINV-2025-0001");
    bill.bill().add(tea());
    // The same product again raises the quantity to 2 instead of opening a second line, so one
    // decrease leaves a line and one remove then empties the bill.
    bill.bill().add(tea());
    EXPECT_FALSE(bill.partySelectable());
    EXPECT_FALSE(bill.choosePartyId(2));
    EXPECT_EQ(bill.partyId().toInt(), 1);
    bill.bill().decrease(0);
    EXPECT_FALSE(bill.choosePartyId(2)) << "one line left: still locked";
    bill.bill().remove(0);
    EXPECT_TRUE(bill.choosePartyId(2));
    EXPECT_EQ(bill.partyId().toInt(), 2);
}

TEST_F(BillControllerTest, SaleSavesOncePaysTheTotalAndStartsANewBill) {
    BillController bill(m_db, InvoiceKind::Sales, "Meera", 7, tenInStock());
    bill.choosePartyId(2);
    bill.setPickedDate(QDate(2025, 3, 10));
    bill.bill().add(tea());
    bill.bill().add(tea());
    bill.setFlatDiscountText("12.40");
    bill.setComments("counter 2");
    // 2 x 118 = 236.00, less 10% (23.60) = 212.40, less the flat 12.40 = 200.00.
    EXPECT_DOUBLE_EQ(bill.totalAmount(), 200.0);

    const auto saved = bill.save();
    // Stops the test on failure, because the query for the master row is dereferenced unchecked
    // and needs the saved invoice.
    ASSERT_TRUE(saved.has_value()) << shownText(saved).toStdString();
    EXPECT_EQ(shownText(saved), "Sales saved successfully (SINV-2025-0001)");
    EXPECT_TRUE(bill.isSaved());
    EXPECT_EQ(bill.savedInvoiceId(), "SINV-2025-0001");
    EXPECT_EQ(bill.billDate(), QDateTime(QDate(2025, 3, 10), QTime(10, 30)));
    const DbRow master = *m_db.queryFirst("SELECT * FROM salesMasters");
    // Worth what is paid for it: net of the flat discount, which the discount
    // total counts.
    EXPECT_NEAR(master.value("salesValue").toDouble(), 200.0, 1e-9);
    EXPECT_NEAR(master.value("totalDiscountAmount").toDouble(), 23.6 + 12.4, 1e-9);
    EXPECT_EQ(master.value("salesInvoiceDate").toString(), "2025-03-10 10:30:00");
    EXPECT_EQ(master.value("comments").toString(), "counter 2");
    EXPECT_EQ(master.value("userId").toInt(), 7);
    EXPECT_FALSE(bill.save().has_value()) << "saving twice is impossible";
    EXPECT_EQ(count("SELECT * FROM salesMasters"), 1);

    bill.setPaymentMethod(PaymentMethod::Upi);
    const auto paid = bill.pay();
    ASSERT_TRUE(paid.has_value()) << shownText(paid).toStdString();
    EXPECT_EQ(shownText(paid), "Payment processed successfully");
    const DbRow payment = *m_db.queryFirst("SELECT * FROM payment");
    EXPECT_NEAR(payment.value("paymentAmount").toDouble(), 200.0, 1e-9);
    // Flag and status follow the kind of bill: a sale is 'sales' and 'received', while a purchase
    // is 'purchase' and 'paid'.
    EXPECT_EQ(payment.value("flag").toString(), "sales");
    EXPECT_EQ(payment.value("paymentStatus").toString(), "received");
    EXPECT_EQ(payment.value("invoiceId").toString(), "SINV-2025-0001");
    EXPECT_EQ(m_db.queryFirst("SELECT status FROM salesMasters")->value("status").toString(),
              "paid");

    // A new bill: empty, unsaved, no party, no number; date and method stay.
    EXPECT_TRUE(bill.bill().isEmpty());
    EXPECT_FALSE(bill.isSaved());
    EXPECT_FALSE(bill.hasParty());
    EXPECT_TRUE(bill.invoiceNumber().isEmpty());
    EXPECT_TRUE(bill.comments().isEmpty());
    EXPECT_EQ(bill.flatDiscountText(), "0.00");
    EXPECT_EQ(bill.paymentMethod(), PaymentMethod::Upi);
    EXPECT_EQ(bill.pickedDate(), QDate(2025, 3, 10));
    // Choosing a party brings the number preview back, now at 0002 because 0001 is stored.
    bill.choosePartyId(1);
    EXPECT_EQ(bill.invoiceNumber(), "SINV-2025-0002");
}

TEST_F(BillControllerTest, FailedSaveOrPaymentWritesNothingAndKeepsTheBill) {
    BillController bill(m_db, InvoiceKind::Sales, "Meera", 1, tenInStock());
    bill.choosePartyId(1);
    bill.bill().add(tea());
    // The save fails at its stock ledger insert, so any master row it had already written would be
    // counted by written() unless it was rolled back.
    m_db.execute("CREATE TRIGGER full BEFORE INSERT ON stockLedger BEGIN "
                 "SELECT RAISE(ABORT, 'database or disk is full'); END");
    const auto failed = bill.save();
    EXPECT_FALSE(failed.has_value());
    EXPECT_TRUE(shownText(failed).startsWith("Error saving sales: ") &&
                shownText(failed).endsWith("database or disk is full"))
        << shownText(failed).toStdString();
    EXPECT_TRUE(m_console->contains(shownText(failed)));
    EXPECT_FALSE(bill.isSaved());
    EXPECT_EQ(bill.bill().lines().size(), 1);
    EXPECT_EQ(written(), 0);

    m_db.execute("DROP TRIGGER full");
    ASSERT_TRUE(bill.save().has_value());
    // The saved invoice has rows of its own, so the failed payment is measured against this count
    // and not against zero.
    const qsizetype afterSave = written();
    // Fires on a change of status, which makes the payment fail at marking the invoice as paid.
    m_db.execute("CREATE TRIGGER locked BEFORE UPDATE OF status ON salesMasters BEGIN "
                 "SELECT RAISE(ABORT, 'locked'); END");
    const auto unpaid = bill.pay();
    EXPECT_EQ(shownText(unpaid), "Payment failed: Exception: Failed to update sales status");
    EXPECT_EQ(written(), afterSave) << "the payment row went back with the status";
    EXPECT_TRUE(bill.isSaved());
    EXPECT_EQ(bill.bill().lines().size(), 1);
}

TEST_F(BillControllerTest, PurchaseRefusalsWriteNothing) {
    BillController bill(m_db, InvoiceKind::Purchase, "Meera", 1);
    // With neither a supplier nor lines, the missing supplier is reported first.
    EXPECT_EQ(shownText(bill.save()), "Please select a supplier");
    bill.choosePartyId(1);
    EXPECT_EQ(shownText(bill.save()), "Please add at least one item to purchase");
    bill.bill().add(tea());
    // The supplier becomes inactive after being chosen, so the refusal shows that save() looks at
    // the current status and does not rely on the earlier choice.
    m_db.execute("UPDATE supplier SET activeOrNot = 'Inactive' WHERE supplierId = 1");
    EXPECT_EQ(shownText(bill.save()), "This supplier is no longer active; choose another supplier");
    EXPECT_FALSE(bill.isSaved());
    EXPECT_EQ(written(), 0);

    m_db.execute("UPDATE supplier SET activeOrNot = 'Active' WHERE supplierId = 1");
    const auto saved = bill.save();
    ASSERT_TRUE(saved.has_value()) << shownText(saved).toStdString();
    // Still number 0001: the refused attempts used none up.
    EXPECT_EQ(shownText(saved), "Purchase saved successfully (PINV-2025-0001)");
    bill.setFlatDiscountText("10"); // after saving: the invoice's worth is fixed
    ASSERT_TRUE(bill.pay().has_value());
    const DbRow payment = *m_db.queryFirst("SELECT * FROM payment");
    EXPECT_EQ(payment.value("flag").toString(), "purchase");
    EXPECT_EQ(payment.value("paymentStatus").toString(), "paid");
    // 100 less 10% = 90. The flat 10 typed after saving would have made it 80. The tax, 18% of 90
    // = 16.20, is stored in its own column and is not part of the amount paid.
    EXPECT_NEAR(payment.value("paymentAmount").toDouble(), 90.0, 1e-9);
    const DbRow master = *m_db.queryFirst("SELECT * FROM purchaseMasters");
    EXPECT_EQ(master.value("status").toString(), "paid");
    EXPECT_NEAR(master.value("purchaseValue").toDouble(), 90.0, 1e-9);
    EXPECT_NEAR(master.value("totalTaxAmount").toDouble(), 16.2, 1e-9);
}

} // namespace

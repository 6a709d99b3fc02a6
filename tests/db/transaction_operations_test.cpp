/*
 * Tests the classes that write and read bills, returns, stock ledger entries and payments, and the
 * numbers that new invoices get. Rows go in through the operations under test, or through plain
 * SQL where a test needs data they would not write, and are then read back by query or by list.
 * Failures are checked twice: in the returned result and in the line printed to the console. The
 * expected numbers and default dates rest on a fixed clock in March 2025, which one test moves
 * into 2026.
 */
#include "db/transaction_operations.h"
#include "platform/clock.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

// Holds the sales and numbering operations over the fixture's database; tests of other kinds make
// their own operations over the same m_db.
class TransactionRecordsTest : public orvanta::test::DatabaseTest {
protected:
    // Stores a sale of 100 with the given number, without a customer unless one is named. The
    // assertion leaves only this helper when it fails, so the calling test goes on.
    void addSale(const QString& id, const QString& date = "2025-03-10 12:00:00",
                 const QVariant& customerId = QVariant()) {
        ASSERT_GT(m_sales
                      .insertSalesMasters({{"salesInvoiceId", id},
                                           {"salesInvoiceDate", date},
                                           {"salesValue", 100.0},
                                           {"status", "pending"},
                                           {"customerId", customerId}})
                      .value(),
                  0);
    }

    SalesOperations m_sales{m_db};
    InvoiceNumberOperations m_numbers{m_db};
};

struct NumberCase {
    const char* stored; // "" for none
    const char* expected;
};

TEST_F(TransactionRecordsTest, SalesNumbersFollowTheHighestCounterOfTheYear) {
    // The next number is the highest counter of the clock's year plus one, padded to at least four
    // digits, so 9999 is followed by 10000. Endings that are not plain digits, such as ABCD or
    // 0007-X, are passed over, which leaves 0001 as if nothing were stored.
    const NumberCase cases[] = {
        {"", "SINV-2025-0001"},
        {"SINV-2024-0042", "SINV-2025-0001"}, // a new year starts again
        {"SINV-2025-0009", "SINV-2025-0010"},
        {"SINV-2025-0999", "SINV-2025-1000"},
        {"SINV-2025-ABCD", "SINV-2025-0001"},
        {"SINV-2025-0007-X", "SINV-2025-0001"},
        {"SINV-2025-9999", "SINV-2025-10000"},
    };
    for (const NumberCase& c : cases) {
        // Emptying the table first lets each case see its own stored number alone.
        m_db.execute("DELETE FROM salesMasters");
        if (*c.stored)
            addSale(c.stored);
        EXPECT_EQ(m_numbers.generateSalesInvoiceId(), c.expected) << "after " << c.stored;
    }
}

TEST_F(TransactionRecordsTest, NumbersPastNineThousandNineHundredNinetyNineCompareAsNumbers) {
    // Sorted as text, 9999 comes after 10001, and the next number would be 10000, which is already
    // taken. The highest number is also not the last one added, so insertion order gives no right
    // answer either.
    for (const char* id : {"SINV-2025-9998", "SINV-2025-9999", "SINV-2025-10000", "SINV-2025-10001",
                           "SINV-2025-0005", "SINV-2025-ABCD"})
        addSale(id);
    EXPECT_EQ(m_numbers.generateSalesInvoiceId(), "SINV-2025-10002");
}

TEST_F(TransactionRecordsTest, EachKindNumbersItsOwnTable) {
    addSale("SINV-2025-0004");
    PurchaseOperations purchases(m_db);
    purchases.insertPurchaseMasters({{"purchaseInvoiceId", "PINV-2025-0002"}}).value();
    SalesReturnOperations salesReturns(m_db);
    PurchaseReturnOperations purchaseReturns(m_db);
    EXPECT_EQ(m_numbers.generatePurchaseInvoiceId(), "PINV-2025-0003");
    EXPECT_EQ(salesReturns.generateSalesReturnInvoiceId(), "SRINV-2025-0001");
    EXPECT_EQ(purchaseReturns.generatePurchaseReturnInvoiceId(), "PRINV-2025-0001");
    // Moves the clock to one second into 2026. The stored sale SINV-2025-0004 no longer counts,
    // and numbering begins at 0001 under the new year.
    Clock::setFixed(QDateTime(QDate(2026, 1, 1), QTime(0, 0, 1)));
    EXPECT_EQ(m_numbers.generateSalesInvoiceId(), "SINV-2026-0001");
}

TEST_F(TransactionRecordsTest, MasterDefaultsAndDuplicateNumbers) {
    // With no number given, the current time as text becomes the invoice id, and the status
    // becomes "Pending" with a capital, unlike the "pending" that addSale passes.
    const qint64 rowId = m_sales.insertSalesMasters({{"salesValue", 10.0}}).value();
    EXPECT_GT(rowId, 0);
    const DbRow row = *m_db.queryFirst("SELECT * FROM salesMasters");
    EXPECT_EQ(row.value("salesInvoiceId").toString(), "2025-03-15 10:30:00");
    EXPECT_EQ(row.value("status").toString(), "Pending");
    EXPECT_EQ(row.value("TotalPaid").toDouble(), 0.0);

    addSale("SINV-2025-0001");
    // The repeated number comes back as a failed result with a console line rather than as an
    // exception, so callers have to look at the result.
    EXPECT_FALSE(m_sales.insertSalesMasters({{"salesInvoiceId", "SINV-2025-0001"}}));
    EXPECT_TRUE(m_console->hasLineStartingWith("Insert sales failed: "));

    SalesReturnOperations returns(m_db);
    ASSERT_GT(returns
                  .insertSalesReturnMasters({{"salesReturnInvoiceId", "SRINV-2025-0001"},
                                             {"salesInvoiceId", "SINV-2025-0001"}})
                  .value(),
              0);
    EXPECT_EQ(m_db.queryFirst("SELECT salesInvoiceId FROM salesReturnMasters")
                  ->value("salesInvoiceId")
                  .toString(),
              "SINV-2025-0001");
}

TEST_F(TransactionRecordsTest, LinesAreNumberedPerInvoice) {
    // S2 comes between the lines of S1 to show that the count belongs to the invoice and not to
    // the table: the third S1 line gets 3.
    for (const char* invoice : {"S1", "S1", "S2", "S1"})
        ASSERT_TRUE(m_sales.insertSalesDetails(
            {{"salesInvoiceId", invoice}, {"productId", 1}, {"quantity", 1.0}}));
    const DbRows rows =
        m_db.query("SELECT salesInvoiceId, serialNumber FROM salesDetails ORDER BY rowid");
    QList<qint64> serials;
    for (const DbRow& row : rows)
        serials.append(row.value("serialNumber").toLongLong());
    EXPECT_EQ(serials, QList<qint64>({1, 2, 1, 3}));

    // A serial number that is not a number leaves nothing to count on from. The next line is then
    // refused instead of starting again at 1, and the invoice keeps its single row.
    m_db.execute("INSERT INTO salesDetails (salesInvoiceId, serialNumber) VALUES ('S3', 'x')");
    EXPECT_FALSE(m_sales.insertSalesDetails({{"salesInvoiceId", "S3"}, {"productId", 1}}));
    EXPECT_TRUE(m_console->hasLineStartingWith("Insert sales item failed: "));
    EXPECT_EQ(count("SELECT * FROM salesDetails WHERE salesInvoiceId = 'S3'"), 1);
}

TEST_F(TransactionRecordsTest, StatusUpdatesAccumulateTotalPaid) {
    addSale("SINV-2025-0001");
    // Each amount is added to what was paid before, 30 + 70 = 100, and the call without an amount
    // changes the status but not the total.
    ASSERT_TRUE(m_sales.updateSalesStatus("SINV-2025-0001", "partial", 30.0));
    ASSERT_TRUE(m_sales.updateSalesStatus("SINV-2025-0001", "paid", 70.0));
    ASSERT_TRUE(m_sales.updateSalesStatus("SINV-2025-0001", "received"));
    const DbRow row = *m_db.queryFirst("SELECT * FROM salesMasters");
    EXPECT_EQ(row.value("TotalPaid").toDouble(), 100.0);
    EXPECT_EQ(row.value("status").toString(), "received");
    EXPECT_TRUE(m_sales.updateSalesStatus("SINV-2025-9999", "paid")) << "no row is no failure";
}

TEST_F(TransactionRecordsTest, MasterListsFilterByWholeDaysWithTheCustomerName) {
    m_db.execute("INSERT INTO customer (customerId, customerName) VALUES (1, 'Ravi')");
    addSale("SINV-2025-0001", "2025-03-01 09:00:00", 1);
    // Customer 2 has no record here, and the sale lies one second before the sixth, at the edge
    // that the filters below test.
    addSale("SINV-2025-0002", "2025-03-05 23:59:59", 2);
    addSale("SINV-2025-0003", "2025-03-06 00:00:00", 1);

    const DbRows all = m_sales.getSalesMasters();
    ASSERT_EQ(all.size(), 3);
    // The newest sale comes first. A sale whose customer is not found stays in the list with a
    // null name.
    EXPECT_EQ(all[0].value("salesInvoiceId").toString(), "SINV-2025-0003");
    EXPECT_EQ(all[0].value("customerName").toString(), "Ravi");
    EXPECT_TRUE(all[1].value("customerName").isNull());

    // The filter takes a first and a last day, both included, and no first day means no lower
    // limit. Up to the fifth it finds two sales, with the one at 23:59:59 counted and the one at
    // midnight of the sixth not; the fifth alone finds one.
    EXPECT_EQ(m_sales.getSalesMasters({std::nullopt, QString("2025-03-05")}).size(), 2);
    EXPECT_EQ(m_sales.getSalesMasters({QString("2025-03-05"), QString("2025-03-05")}).size(), 1);
}

TEST_F(TransactionRecordsTest, DetailListsCarryTheProductsCurrentValues) {
    m_db.execute("INSERT INTO products (productId, productName, HSNCode, uom, taxId) "
                 "VALUES (5, 'Tea', '0902', 'Packet', 2)");
    // The line is saved with pcs and tax 1 while the product says Packet and tax 2, so the list
    // shows which of the two it takes.
    m_sales.insertSalesDetails({{"salesInvoiceId", "S1"},
                                {"productId", 5},
                                {"uom", "pcs"},
                                {"taxId", 1},
                                {"quantity", 2.0}});
    m_sales.insertSalesDetails({{"salesInvoiceId", "S1"}, {"productId", 6}, {"uom", "pcs"}});
    const DbRows rows = m_sales.getSalesDetailsByInvoiceId("S1");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].value("uom").toString(), "Packet");
    EXPECT_EQ(rows[0].value("taxId").toLongLong(), 2);
    EXPECT_EQ(rows[0].value("HSNCode").toString(), "0902");
    // Product 6 has no record: its line is still listed, but the unit is null even though the line
    // was saved with pcs.
    EXPECT_TRUE(rows[1].value("productName").isNull());
    EXPECT_TRUE(rows[1].value("uom").isNull());
}

TEST_F(TransactionRecordsTest, QuantityMapsTakeTheLastRowAndFailWhole) {
    SalesReturnOperations returns(m_db);
    // Product 5 is sold on two lines, 2 and then 3. The map keeps the later 3 and does not add
    // them up to 5.
    m_sales.insertSalesDetails({{"salesInvoiceId", "S1"}, {"productId", 5}, {"quantity", 2}});
    m_sales.insertSalesDetails({{"salesInvoiceId", "S1"}, {"productId", 5}, {"quantity", 3}});
    m_sales.insertSalesDetails({{"salesInvoiceId", "S1"}, {"productId", 6}, {"quantity", 1.5}});
    const QuantityMap sold = returns.getSoldQuantitiesByInvoice("S1").value();
    EXPECT_EQ(sold, (QuantityMap{{5, 3.0}, {6, 1.5}}));
    // An invoice with no lines gives an empty map, which is a success and prints nothing; callers
    // must tell it apart from a failure.
    EXPECT_TRUE(returns.getSoldQuantitiesByInvoice("S404").value().isEmpty());
    EXPECT_TRUE(m_console->lines().isEmpty());

    // One quantity that cannot be read fails the whole map, so no caller works with part of an
    // invoice.
    m_sales.insertSalesDetails({{"salesInvoiceId", "S1"}, {"productId", 7}, {"quantity", "abc"}});
    EXPECT_FALSE(returns.getSoldQuantitiesByInvoice("S1"));
    EXPECT_TRUE(m_console->hasLineStartingWith("Error getting sold quantities: Invalid double"));

    PurchaseOperations purchases(m_db);
    PurchaseReturnOperations purchaseReturns(m_db);
    // This line has a quantity but no product, so there is no key to file it under, and the
    // purchase side fails as a whole too.
    purchases.insertPurchaseDetails({{"purchaseInvoiceId", "P1"}, {"quantity", 4}});
    EXPECT_FALSE(purchaseReturns.getPurchasedQuantitiesByInvoice("P1"));
    EXPECT_TRUE(m_console->hasLineStartingWith("Error getting purchased quantities: "));
}

TEST_F(TransactionRecordsTest, LedgerAndPaymentRows) {
    StockLedgerOperations ledger(m_db);
    // The quantity given as text must come back as the number 2.0, and a key that belongs to no
    // column must not make the insert fail.
    ASSERT_TRUE(ledger.insertStockLedger({{"invoiceNumber", "S1"},
                                          {"invoiceType", "Sales"},
                                          {"qty", "2"},
                                          {"stockStatus", "Out"},
                                          {"extra", 1}}));
    EXPECT_EQ(m_db.queryFirst("SELECT qty FROM stockLedger")->value("qty"), QVariant(2.0));

    PaymentOperations payments(m_db);
    const qint64 id =
        payments.insertPayment("sales", "S1", "2025-03-15 10:30:00", "UPI", "received", 250.5)
            .value();
    ASSERT_GT(id, 0);
    const DbRow row = *m_db.queryFirst("SELECT * FROM payment WHERE paymentId = ?", {id});
    // A payment made without comments stores an empty text, not null.
    EXPECT_EQ(row.value("comments"), QVariant(QString("")));
    EXPECT_EQ(row.value("flag").toString(), "sales");
    EXPECT_EQ(row.value("paymentAmount").toDouble(), 250.5);

    // Dropping the table forces a database error to test the failure path. It has to come last,
    // since no payment can be stored or read after it.
    m_db.execute("DROP TABLE payment");
    EXPECT_FALSE(payments.insertPayment("sales", "S1", "", "Cash", "received", 1));
    EXPECT_TRUE(m_console->hasLineStartingWith("Insert payment failed: "));
}

} // namespace

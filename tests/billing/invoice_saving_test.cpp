/*
 * Checks that saveInvoice writes an invoice as one unit: the master, detail and ledger rows, the
 * stock change and the invoice number either all take effect or none do. Each test builds a draft
 * with the fixture's helpers, saves it against seeded products, and reads the tables back.
 * Failures are provoked by a stock shortage or by SQLite triggers, then row counts, stock and the
 * next number are compared with their values before the save. Other tests follow how each invoice
 * kind moves stock, and on which product-supplier link.
 */
#include "billing/invoice_saving.h"
#include "db/invoice_rows.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

class InvoiceSavingTest : public orvanta::test::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // Tea: stock 5 on link 1-1. Service: non-stock. Sugar: no stock record yet.
        m_db.execute("INSERT INTO products (productId, productName, nonStock) VALUES "
                     "(1, 'Tea', 0), (2, 'Service', 1), (3, 'Sugar', 0)");
        // The ids follow the pattern "product-1", which line() rebuilds from the product id; the
        // two have to stay in step.
        m_db.execute("INSERT INTO productSupplier (productSupplierId, productId, supplierId) "
                     "VALUES ('1-1', 1, 1), ('2-1', 2, 1), ('3-1', 3, 1)");
        m_db.execute("INSERT INTO inventory (productId, productSupplierId, currentStock, "
                     "reorderLevel, status) VALUES (1, '1-1', 5, 2, 'Active')");
    }

    // Builds the link id from the product, so product 3 gets "3-1". The tax grows with the
    // quantity, 18 a unit, while unitPrice stays the price of one.
    static SavingLine line(qint64 productId, const QString& name, double quantity,
                           bool nonStock = false) {
        SavingLine l;
        l.productId = productId;
        l.productName = name;
        l.productSupplierId = QStringLiteral("%1-1").arg(productId);
        l.quantity = quantity;
        l.unitPrice = 118.0;
        l.taxAmount = 18.0 * quantity;
        l.nonStock = nonStock;
        return l;
    }
    // The value and tax are fixed figures that fit two units at 118 and do not follow the lines.
    // The sale test passes three units and still reads 236 back, so the save stores the draft's
    // value as given.
    static InvoiceDraft draft(InvoiceKind kind, QList<SavingLine> lines) {
        InvoiceDraft d;
        d.kind = kind;
        d.invoiceDate = "2025-03-15 10:30:00";
        d.value = 236.0;
        d.totalTax = 36.0;
        d.partyId = 7;
        d.userId = 1;
        d.userName = "Meera";
        d.lines = std::move(lines);
        return d;
    }
    double stockOf(const QString& link) {
        const auto row = m_db.queryFirst(
            "SELECT currentStock FROM inventory WHERE productSupplierId = ?", {link});
        // No test expects -999 as a stock level, so a missing record cannot pass for a stock of 0.
        return row ? row->value("currentStock").toDouble() : -999;
    }
    // Every row an invoice of any kind could have left behind.
    qsizetype traces() {
        // Inventory is counted too, because a save may create a stock record. A count cannot show
        // a changed quantity, so the rollback tests check stockOf as well.
        qsizetype total = 0;
        for (const char* table : {"salesMasters", "salesDetails", "purchaseMasters",
                                  "purchaseDetails", "salesReturnMasters", "salesReturnDetails",
                                  "purchaseReturnMasters", "purchaseReturnDetails", "stockLedger"})
            total += count(QString("SELECT * FROM ") + table);
        return total + count("SELECT * FROM inventory");
    }
};

TEST_F(InvoiceSavingTest, SaleWritesEveryRowUnderOneNumber) {
    const Result<QString> outcome = saveInvoice(
        m_db, draft(InvoiceKind::Sales, {line(1, "Tea", 2), line(2, "Service", 1, true)}));
    ASSERT_TRUE(outcome.has_value()) << outcome.error().what.toStdString();
    EXPECT_EQ(*outcome, "SINV-2025-0001");

    const DbRow master = *m_db.queryFirst("SELECT * FROM salesMasters");
    EXPECT_EQ(master.value("status").toString(), "pending");
    EXPECT_EQ(master.value("salesValue").toDouble(), 236.0);
    // The draft's partyId lands in customerId for a sale.
    EXPECT_EQ(master.value("customerId").toLongLong(), 7);
    // line() sets no unit, so 'pcs' here comes from a default.
    EXPECT_EQ(
        count("SELECT * FROM salesDetails WHERE salesInvoiceId = ? AND uom = 'pcs'", {*outcome}),
        2);
    // Both lines get a ledger row, the non-stock Service included; only the inventory step leaves
    // it out.
    EXPECT_EQ(count("SELECT * FROM stockLedger WHERE invoiceNumber = ? AND stockStatus = 'Out' "
                    "AND invoiceType = 'Sales'",
                    {*outcome}),
              2);
    // 5 in stock less the 2 sold.
    EXPECT_EQ(stockOf("1-1"), 3.0);
    EXPECT_EQ(count("SELECT * FROM inventory WHERE productId = 2"), 0) << "non-stock skipped";
    EXPECT_TRUE(m_console->contains("Skipping inventory check for non-stock item: Service"));
    EXPECT_EQ(m_db.queryFirst("SELECT editedBy FROM inventory")->value("editedBy").toString(),
              "Meera");
}

// The order of the lines matters: Service goes first and can be written, then Tea asks for 6 with
// 5 in stock. The refusal therefore comes after work has been done, and that work has to be
// undone.
TEST_F(InvoiceSavingTest, StockShortfallOnTheLastLineLeavesNothingWritten) {
    const qsizetype before = traces();
    const Result<QString> outcome = saveInvoice(
        m_db, draft(InvoiceKind::Sales, {line(2, "Service", 1, true), line(1, "Tea", 6)}));
    EXPECT_FALSE(outcome.has_value());
    EXPECT_EQ(outcome.error().what, "Exception: Insufficient stock for Tea");
    EXPECT_EQ(traces(), before);
    EXPECT_EQ(stockOf("1-1"), 5.0);
    // The failed save must not use up a number, or the invoice series would have a gap.
    EXPECT_EQ(invoice_rows::nextNumber(m_db, InvoiceKind::Sales), "SINV-2025-0001");
}

TEST_F(InvoiceSavingTest, PurchaseAndReturnsMoveStockTheirWay) {
    struct Case {
        InvoiceKind kind;
        const char* number;
        double teaAfter;
        const char* status;
    };
    // The cases run in order on one database, so each teaAfter builds on the one before: 5 + 2 = 7
    // after the purchase, 9 after the sales return, 7 after the purchase return.
    const Case cases[] = {
        {InvoiceKind::Purchase, "PINV-2025-0001", 7.0, "In"},
        {InvoiceKind::SalesReturn, "SRINV-2025-0001", 9.0, "In"},
        {InvoiceKind::PurchaseReturn, "PRINV-2025-0001", 7.0, "Out"},
    };
    // The invoices the goods go back against.
    m_db.execute("INSERT INTO salesDetails (salesInvoiceId, productId, quantity) VALUES "
                 "('ORIGIN-1', 1, 2)");
    // The same origin number exists on both sides, so one value of originInvoiceId serves both
    // kinds of return. Each origin holds 2 Tea, the quantity each return takes back.
    m_db.execute("INSERT INTO purchaseDetails (purchaseInvoiceId, productId, quantity) VALUES "
                 "('ORIGIN-1', 1, 2)");
    for (const Case& c : cases) {
        InvoiceDraft d = draft(c.kind, {line(1, "Tea", 2)});
        d.originInvoiceId = "ORIGIN-1";
        const Result<QString> outcome = saveInvoice(m_db, d);
        ASSERT_TRUE(outcome.has_value()) << outcome.error().what.toStdString();
        EXPECT_EQ(*outcome, c.number);
        EXPECT_EQ(stockOf("1-1"), c.teaAfter);
        EXPECT_EQ(count("SELECT * FROM stockLedger WHERE invoiceNumber = ? AND stockStatus = ?",
                        {*outcome, c.status}),
                  1);
    }
    EXPECT_EQ(m_db.queryFirst("SELECT salesInvoiceId FROM salesReturnMasters")
                  ->value("salesInvoiceId")
                  .toString(),
              "ORIGIN-1");
}

TEST_F(InvoiceSavingTest, FirstPurchaseOfAProductWithoutStockRecordCreatesIt) {
    // Sugar has a supplier link but no inventory row, so the save has to create one that starts
    // with the 4 bought.
    ASSERT_TRUE(saveInvoice(m_db, draft(InvoiceKind::Purchase, {line(3, "Sugar", 4)})).has_value());
    const DbRow created = *m_db.queryFirst("SELECT * FROM inventory WHERE productId = 3");
    EXPECT_EQ(created.value("currentStock").toDouble(), 4.0);
    EXPECT_EQ(created.value("productSupplierId").toString(), "3-1");
    EXPECT_EQ(created.value("entryBy").toString(), "Meera");
    EXPECT_EQ(created.value("status").toString(), "Active");
}

// A write failing on the last line of any kind leaves no trace: no master,
// detail, ledger, stock change or used number.
TEST_F(InvoiceSavingTest, FailingLastLineRollsBackEveryKind) {
    // Only the ledger insert for Sugar fails. Tea is the first line of each draft, so its rows and
    // stock change come before the failure and have to be rolled back.
    m_db.execute("CREATE TRIGGER disk_full BEFORE INSERT ON stockLedger WHEN NEW.productId = 3 "
                 "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END");
    const qsizetype before = traces();
    for (InvoiceKind kind : {InvoiceKind::Sales, InvoiceKind::Purchase, InvoiceKind::SalesReturn,
                             InvoiceKind::PurchaseReturn}) {
        // Read before the save, to show afterwards that the failed attempt did not advance this
        // kind's series.
        const QString expectedNumber = invoice_rows::nextNumber(m_db, kind);
        const Result<QString> outcome =
            saveInvoice(m_db, draft(kind, {line(1, "Tea", 1), line(3, "Sugar", 1)}));
        EXPECT_FALSE(outcome.has_value());
        // Sugar has no stock record, yet a sale expects the ledger's error too, so the ledger
        // insert has to be reached before anything refuses the line over its stock.
        EXPECT_TRUE(outcome.error().what.contains("database or disk is full"))
            << outcome.error().what.toStdString();
        EXPECT_EQ(traces(), before);
        EXPECT_EQ(stockOf("1-1"), 5.0);
        EXPECT_EQ(invoice_rows::nextNumber(m_db, kind), expectedNumber);
    }
}

TEST_F(InvoiceSavingTest, MasterFailureReportsItsOwnMessage) {
    // Must run before the trigger exists, as the trigger would block this insert as well.
    m_db.execute("INSERT INTO salesMasters (salesInvoiceId) VALUES ('SINV-2025-0001')");
    m_db.execute("CREATE TRIGGER no_sales BEFORE INSERT ON salesMasters "
                 "BEGIN SELECT RAISE(ABORT, 'locked'); END");
    const Result<QString> outcome =
        saveInvoice(m_db, draft(InvoiceKind::Sales, {line(1, "Tea", 1)}));
    // The caller gets a fixed message, while a line with the prefix checked below goes to the
    // console.
    EXPECT_EQ(outcome.error().what, "Exception: Failed to insert sales master");
    EXPECT_TRUE(m_console->hasLineStartingWith("Insert sales failed: "));
    EXPECT_EQ(stockOf("1-1"), 5.0);
}

// Stock moves on the record of the line's own link, for every kind; a link
// without a record gets one inside the same save.
TEST_F(InvoiceSavingTest, StockMovesOnTheLinesOwnLinkRecord) {
    m_db.execute("INSERT INTO products (productId, productName, nonStock) VALUES (5, 'Rice', 0)");
    m_db.execute("INSERT INTO productSupplier (productSupplierId, productId, supplierId) "
                 "VALUES ('5-1', 5, 1), ('5-2', 5, 2), ('5-3', 5, 3)");
    // Three situations are set up: 5-1 has plenty, 5-2 has a record at zero, and 5-3 has a link
    // but no record.
    m_db.execute("INSERT INTO inventory (productId, productSupplierId, currentStock) VALUES "
                 "(5, '5-1', 10), (5, '5-2', 0)");
    auto shopStock = [this] {
        return m_db.queryFirst("SELECT SUM(currentStock) AS s FROM inventory WHERE productId = 5")
            ->value("s")
            .toDouble();
    };
    // line() would give every rice line the link "5-1", so the link is replaced with the one under
    // test.
    auto rice = [](const char* link, double quantity) {
        SavingLine l = line(5, "Rice", quantity);
        l.productSupplierId = link;
        return l;
    };
    ASSERT_TRUE(saveInvoice(m_db, draft(InvoiceKind::Purchase, {rice("5-2", 4)})).has_value());
    EXPECT_EQ(stockOf("5-2"), 4.0);
    EXPECT_EQ(stockOf("5-1"), 10.0);
    EXPECT_EQ(shopStock(), 14.0);

    // The rows depend on their order, each starting from the stock the previous one left on 5-2: 4
    // - 3 = 1, then 1 + 1 = 2, then 2 - 2 = 0. The last row uses 5-3, which goes from no record to
    // 6.
    const struct {
        InvoiceKind kind;
        const char* link;
        double quantity;
        double linkAfter;
    } moves[] = {
        {InvoiceKind::Sales, "5-2", 3, 1},
        {InvoiceKind::SalesReturn, "5-2", 1, 2},
        {InvoiceKind::PurchaseReturn, "5-2", 2, 0},
        {InvoiceKind::Purchase, "5-3", 6, 6}, // a link without a record gets one
    };
    for (const auto& m : moves) {
        ASSERT_TRUE(saveInvoice(m_db, draft(m.kind, {rice(m.link, m.quantity)})).has_value());
        EXPECT_EQ(stockOf(m.link), m.linkAfter) << m.link;
        // Checked after every move, because stock taken from the product's first link instead of
        // the line's own would show up here.
        EXPECT_EQ(stockOf("5-1"), 10.0);
    }
    // 10 on 5-1, 0 on 5-2 and 6 on 5-3. With 5-2 now empty, the sale of a single unit below has to
    // fail although the product has 16 in all.
    EXPECT_EQ(shopStock(), 16.0);

    // A sale beyond its own link's stock is refused, though another link has plenty.
    EXPECT_EQ(saveInvoice(m_db, draft(InvoiceKind::Sales, {rice("5-2", 1)})).error().what,
              "Exception: Insufficient stock for Rice");
}

TEST_F(InvoiceSavingTest, LedgerKeepsTheQuantityInFull) {
    const Result<QString> outcome =
        saveInvoice(m_db, draft(InvoiceKind::Purchase, {line(1, "Tea", 1234.5678)}));
    ASSERT_TRUE(outcome.has_value());
    // Compared as text so that rounding shows: a quantity cut to two decimals would read 1234.57.
    EXPECT_EQ(m_db.queryFirst("SELECT qty FROM stockLedger")->value("qty").toString(), "1234.5678");
    EXPECT_DOUBLE_EQ(stockOf("1-1"), 5 + 1234.5678);
}

} // namespace

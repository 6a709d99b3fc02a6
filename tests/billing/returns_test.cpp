/*
 * Runs sales and purchase returns from start to finish on a real database. A bill is first saved
 * through BillController, then a second controller of the matching return kind takes the party,
 * the origin invoice and the lines, and saves. The order matters: the invoice is looked up among
 * the party's own, and it sets the prices and the quantities that may still go back. Limits are
 * checked while lines are filled and again on saving. After each save the tests read masters,
 * details, ledger, stock and payments straight from the tables, and after a refusal they check
 * that nothing was written.
 */
#include "billing/bill_controller.h"
#include "billing/invoice_payments.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

using Quantities = QList<std::pair<const char*, int>>; // product-supplier link, quantity

// Sales and purchases made through the bill controller, then returned through
// it, as a screen does.
class ReturnsTest : public orvanta::test::DatabaseTest {
protected:
    // The figures used below come from here. Tea on link 1-1 sells at 118 and is bought at 100,
    // both less 10 %, giving 106.20 and 90. Rice has no discount and sells at 60 on link 2-1 and
    // 65 on 2-2. Service is a non-stock item with no tax and no inventory row.
    void SetUp() override {
        DatabaseTest::SetUp();
        m_db.execute("INSERT INTO customer (customerId, customerName) VALUES (1, 'cash'), "
                     "(2, 'Asha')");
        m_db.execute("INSERT INTO supplier (supplierId, supplierName, activeOrNot) VALUES "
                     "(1, 'Nilgiri Traders', 'Active'), (2, 'Old Mills', 'Active')");
        m_db.execute(
            "INSERT OR REPLACE INTO tax (taxId, taxName, taxPercentage) VALUES (1, 'GST 18', 18)");
        m_db.execute("INSERT INTO discount (discountId, discountName, discountPercentage) VALUES "
                     "(1, 'Ten', 10)");
        // Rice has two supplier links with their own prices and stock.
        m_db.execute("INSERT INTO products (productId, productName, barCodeNumber, taxId, "
                     "discountId, nonStock) VALUES (1, 'Tea', 'T1', 1, 1, 0), "
                     "(2, 'Rice', 'R1', 1, NULL, 0), (3, 'Service', 'S1', NULL, NULL, 1)");
        m_db.execute("INSERT INTO productSupplier VALUES ('1-1', 1, 1, 100, 130, 118), "
                     "('2-1', 2, 1, 50, 70, 60), ('2-2', 2, 1, 55, 70, 65), "
                     "('3-1', 3, 1, 0, 0, 200)");
        m_db.execute("INSERT INTO inventory (productId, productSupplierId, currentStock) VALUES "
                     "(1, '1-1', 10), (2, '2-1', 20), (2, '2-2', 8)");
    }

    // The link has to exist, as the result is dereferenced unchecked. The row has the shape a
    // product picker hands to the bill.
    DbRow productRow(const QString& link) {
        return *m_db.queryFirst("SELECT * FROM productDetails WHERE productSupplierId = ?", {link});
    }
    double stockOf(const QString& link) {
        return m_db
            .queryFirst("SELECT currentStock FROM inventory WHERE productSupplierId = ?", {link})
            ->value("currentStock")
            .toDouble();
    }
    // Counts all traces a return can leave: its master and detail rows on both sides, and ledger
    // rows whose type ends in "Return". An equal count before and after a refusal shows that
    // nothing was written.
    qsizetype returnRows() {
        qsizetype total = 0;
        for (const char* table : {"salesReturnMasters", "salesReturnDetails",
                                  "purchaseReturnMasters", "purchaseReturnDetails"})
            total += count(QString("SELECT * FROM ") + table);
        return total + count("SELECT * FROM stockLedger WHERE invoiceType LIKE '%Return'");
    }

    // A sale (to "cash") or a purchase (from Nilgiri Traders) of the quantities.
    QString bill(InvoiceKind kind, const Quantities& quantities) {
        BillController bill(m_db, kind, "Meera", 1,
                            [](const QVariant&) { return std::optional<double>(1000.0); });
        // Id 1 serves both kinds, as the customer "cash" and as the supplier Nilgiri Traders.
        bill.choosePartyId(1);
        for (const auto& [link, quantity] : quantities) {
            const DbRow row = productRow(link);
            // Adding the same product again raises the quantity of its line by one, so three adds
            // make one line of 3.
            for (int i = 0; i < quantity; ++i)
                EXPECT_EQ(bill.bill().add(row), "");
        }
        const auto saved = bill.save();
        EXPECT_TRUE(saved.has_value()) << shownText(saved).toStdString();
        return bill.savedInvoiceId();
    }

    // Fills a return: one add per line, then the quantity dialog. The first
    // refusal met, or empty.
    QString addAll(BillController& ret, const Quantities& quantities) {
        for (const auto& [link, quantity] : quantities) {
            const DbRow row = productRow(link);
            if (QString refusal = ret.bill().add(row); !refusal.isEmpty())
                return refusal;
            // One add already gives a line of 1, so the dialog is needed only for more. It sets
            // the quantity and does not add to it.
            if (quantity > 1) {
                // The line is found by product and not by link, because a return line can carry
                // another link than the row that was offered.
                const int index = ret.bill().indexOf(row.value("productId"));
                if (QString refusal = ret.bill().setQuantity(index, QString::number(quantity));
                    !refusal.isEmpty())
                    return refusal;
            }
        }
        return {};
    }
};

// One attempt to return goods; steps of a case run in order against the same sale, so later ones
// see what earlier ones took back.
struct ReturnStep {
    Quantities returned;
    const char* refusal; // empty: the return saves
};

struct ReturnCase {
    const char* name;
    Quantities sold;
    QList<ReturnStep> steps;
};

// Each saved return is checked in the database: master, lines at the invoice's
// prices, "SalesReturn"/"In" ledger rows, stock back on the sold link, the
// stored value equal to the shown total. A refused step writes nothing.
TEST_F(ReturnsTest, SalesReturnCases) {
    // The limit shrinks with each saved return: 3 sold and 2 returned leaves 1, hence "between 1
    // and 1.0". With nothing left the first add is already refused, while asking for 3 of 2 passes
    // the add and fails in the quantity dialog.
    const ReturnCase cases[] = {
        {"full return", {{"1-1", 3}}, {{{{"1-1", 3}}, ""}}},
        {"partial then the rest", {{"1-1", 3}}, {{{{"1-1", 1}}, ""}, {{{"1-1", 2}}, ""}}},
        {"second return beyond what is left",
         {{"1-1", 3}},
         {{{{"1-1", 2}}, ""}, {{{"1-1", 2}}, "Quantity must be between 1 and 1.0"}}},
        {"two products", {{"1-1", 2}, {"2-2", 4}}, {{{{"1-1", 1}, {"2-2", 4}}, ""}}},
        {"fully returned invoice shows nothing left",
         {{"2-2", 1}},
         {{{{"2-2", 1}}, ""},
          {{{"2-2", 1}},
           "Cannot return more than originally sold. Sold: 1.0, Already returning: 0.0. "
           "Returned earlier: 1.0, left to return: 0.0"}}},
        {"more than sold at once",
         {{"1-1", 2}},
         {{{{"1-1", 3}}, "Quantity must be between 1 and 2.0"}}},
    };
    for (const ReturnCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString invoice = bill(InvoiceKind::Sales, c.sold);
        for (const ReturnStep& step : c.steps) {
            // A new controller for each step, as if the screen were opened again: what was
            // returned earlier has to come from the database.
            BillController ret(m_db, InvoiceKind::SalesReturn, "Meera", 3);
            ASSERT_TRUE(ret.choosePartyId(1));
            ASSERT_TRUE(ret.chooseOriginInvoice(invoice));
            ASSERT_EQ(ret.originInvoiceId(), invoice);
            // Read anew for each step, because the sales and returns of earlier cases have already
            // moved the stock.
            QMap<QString, double> before;
            for (const char* link : {"1-1", "2-1", "2-2"})
                before[link] = stockOf(link);
            const qsizetype rowsBefore = returnRows();

            const QString refusal = addAll(ret, step.returned);
            EXPECT_EQ(refusal, step.refusal);
            if (!refusal.isEmpty()) {
                EXPECT_EQ(returnRows(), rowsBefore);
                // A refused step is not saved, so there is no master, ledger or stock to look at.
                continue;
            }
            // Taken before saving, so that the stored value is compared with what the screen
            // showed at that point.
            const double shown = ret.totalAmount();
            const auto saved = ret.save();
            ASSERT_TRUE(saved.has_value()) << shownText(saved).toStdString();
            const QString number = ret.savedInvoiceId();
            EXPECT_EQ(shownText(saved), QString("SalesReturn saved successfully (%1)").arg(number));

            const DbRow master = *m_db.queryFirst(
                "SELECT * FROM salesReturnMasters WHERE salesReturnInvoiceId = ?", {number});
            EXPECT_NEAR(master.value("salesReturnValue").toDouble(), shown, 1e-9);
            EXPECT_EQ(master.value("salesInvoiceId").toString(), invoice);
            EXPECT_EQ(master.value("customerId").toInt(), 1);
            for (const auto& [link, quantity] : step.returned) {
                // Joins the returned line to the sold line of the same product on the original
                // invoice, which puts both prices in one row.
                const DbRow detail = *m_db.queryFirst(
                    "SELECT r.*, s.sellingPrice AS soldAt FROM salesReturnDetails r JOIN "
                    "salesDetails s ON s.productId = r.productId AND s.salesInvoiceId = ? "
                    "WHERE r.salesReturnInvoiceId = ? AND r.productSupplierId = ?",
                    {invoice, number, link});
                EXPECT_EQ(detail.value("quantity").toDouble(), quantity);
                EXPECT_EQ(detail.value("sellingPrice").toDouble(),
                          detail.value("soldAt").toDouble());
                EXPECT_EQ(count("SELECT * FROM stockLedger WHERE invoiceNumber = ? AND "
                                "productSupplierId = ? AND invoiceType = 'SalesReturn' AND "
                                "stockStatus = 'In' AND qty = ?",
                                {number, link, QString::number(quantity)}),
                          1);
                EXPECT_EQ(stockOf(link), before[link] + quantity) << link;
                // Moves the expected stock along, so the loop below can check all the links alike,
                // returned or not.
                before[link] += quantity;
            }
            for (const char* link : {"1-1", "2-1", "2-2"})
                EXPECT_EQ(stockOf(link), before[link]) << "untouched link " << link;
        }
    }
}

// The line as it was sold, though the product is priced, taxed and discounted
// differently today and the row offered is another supplier link of it.
TEST_F(ReturnsTest, ReturnTakesTheInvoiceLineNotTodaysProduct) {
    // One line of each product: Tea with discount and tax, and Rice on link 2-2, the dearer of its
    // two.
    const QString teaSale = bill(InvoiceKind::Sales, {{"1-1", 2}, {"2-2", 1}});
    // Changes price, tax and discount after the sale. If the return read any of them from the
    // product, the 118, 18 % and 10 % expected below would come out as 150, 5 % and 0 %.
    m_db.execute("UPDATE productSupplier SET sellingPrice = 150");
    m_db.execute("UPDATE tax SET taxPercentage = 5");
    m_db.execute("UPDATE discount SET discountPercentage = 0");

    BillController ret(m_db, InvoiceKind::SalesReturn, "Meera", 3);
    ret.choosePartyId(1);
    ret.chooseOriginInvoice(teaSale);
    ASSERT_EQ(ret.bill().add(productRow("1-1")), "");
    ASSERT_EQ(ret.bill().add(productRow("2-1")), "") << "Rice offered on its other link";
    const InvoiceLine& tea = ret.bill().lines()[0];
    EXPECT_EQ(tea.price, 118.0);
    EXPECT_EQ(tea.discountPercentage, 10.0);
    EXPECT_EQ(tea.taxPercentage, 18.0);
    const InvoiceLine& rice = ret.bill().lines()[1];
    EXPECT_EQ(rice.price, 65.0);
    // The line has switched from the offered link 2-1 to 2-2, the one on the invoice. Stock would
    // otherwise go back to goods that were never sold.
    EXPECT_EQ(rice.productSupplierId.toString(), "2-2");
    // 118 less 10 % = 106.20 with 16.20 tax inside; rice 65 with 9.92 inside.
    EXPECT_NEAR(ret.totalAmount(), 171.2, 1e-9);
    ASSERT_TRUE(ret.save().has_value());
    const DbRow master = *m_db.queryFirst("SELECT * FROM salesReturnMasters");
    EXPECT_NEAR(master.value("salesReturnValue").toDouble(), 171.2, 1e-9);
    // Tax is contained in the sales price: 106.20 / 1.18 = 90 leaves 16.20 for Tea, and 65 - 65 /
    // 1.18 is about 9.92 for Rice.
    EXPECT_NEAR(master.value("totalTaxAmount").toDouble(), 16.2 + 65 - 65 / 1.18, 1e-9);
    // Start 8, less 1 sold, plus 1 returned. Link 2-1 keeps its 20 although its row was the one
    // offered.
    EXPECT_EQ(stockOf("2-2"), 8 - 1 + 1);
    EXPECT_EQ(stockOf("2-1"), 20);
}

// A purchase return: "PurchaseReturn"/"Out", stock lowered on the bought link,
// the stored value the shown one (the goods with their tax on top), and a
// return beyond the stock refused with what is there.
TEST_F(ReturnsTest, PurchaseReturnCases) {
    const QString purchase = bill(InvoiceKind::Purchase, {{"1-1", 5}, {"2-1", 3}});
    // The purchase has to have raised the stock from 10 to 15, or the figures after the return
    // would mean nothing.
    ASSERT_EQ(stockOf("1-1"), 15);
    BillController ret(m_db, InvoiceKind::PurchaseReturn, "Meera", 3);
    // The checks on saving come in a fixed order: the party first, then the lines.
    EXPECT_EQ(shownText(ret.save()), "Please select a supplier first");
    ret.choosePartyId(1);
    EXPECT_EQ(shownText(ret.save()), "Please add at least one item to purchaseReturn");
    ASSERT_TRUE(ret.chooseOriginInvoice(purchase));
    EXPECT_EQ(addAll(ret, {{"1-1", 2}, {"2-1", 1}}), "");
    // Once an invoice is chosen even a non-stock item has to be on it.
    EXPECT_EQ(ret.bill().add(productRow("3-1")), "Service is not on invoice " + purchase);
    // 180 and 50 with 18 % on top.
    EXPECT_NEAR(ret.totalAmount(), 230 * 1.18, 1e-9);
    const auto saved = ret.save();
    ASSERT_TRUE(saved.has_value()) << shownText(saved).toStdString();
    EXPECT_EQ(shownText(saved), "PurchaseReturn saved successfully (PRINV-2025-0001)");
    const DbRow master = *m_db.queryFirst("SELECT * FROM purchaseReturnMasters");
    EXPECT_NEAR(master.value("purchaseReturnValue").toDouble(), 230 * 1.18, 1e-9);
    // On purchases tax is added to the value: 2 x 90 for Tea and 50 for Rice make 230, with 41.40
    // tax on top, 271.40 in all.
    EXPECT_NEAR(master.value("totalTaxAmount").toDouble(), 230 * 0.18, 1e-9);
    EXPECT_EQ(master.value("purchaseInvoiceId").toString(), purchase);
    // Tea went from 10 to 15 with the purchase and down 2 with the return; Rice went from 20 to 23
    // and down 1.
    EXPECT_EQ(stockOf("1-1"), 13);
    EXPECT_EQ(stockOf("2-1"), 22);
    EXPECT_EQ(count("SELECT * FROM stockLedger WHERE invoiceType = 'PurchaseReturn' AND "
                    "stockStatus = 'Out'"),
              2);

    // Rice sold meanwhile down to 1 on its link: returning 2 more is refused.
    m_db.execute("UPDATE inventory SET currentStock = 1 WHERE productSupplierId = '2-1'");
    BillController beyond(m_db, InvoiceKind::PurchaseReturn, "Meera", 3);
    beyond.choosePartyId(1);
    beyond.chooseOriginInvoice(purchase);
    // Passes, because 3 were bought and 1 returned, so 2 may still go back by the invoice. The
    // stock is compared only on saving.
    ASSERT_EQ(addAll(beyond, {{"2-1", 2}}), "");
    const qsizetype rows = returnRows();
    EXPECT_EQ(shownText(beyond.save()), "Insufficient stock for Rice. Available: 1");
    EXPECT_FALSE(beyond.isSaved());
    EXPECT_EQ(returnRows(), rows);
    EXPECT_EQ(stockOf("2-1"), 1);
}

// The invoice field's list: the party's invoices newest first, narrowed by
// part of the number, the date or the amount, a page at a time.
TEST_F(ReturnsTest, PartyInvoicesNewestFirstSearchedAndPaged) {
    // Rows picked to tell the searches apart: two invoices share a date but not a customer, 118 is
    // also the start of another customer's 1180, and one invoice has an empty number.
    m_db.execute("INSERT INTO salesMasters (salesInvoiceId, salesInvoiceDate, salesValue, "
                 "customerId) VALUES "
                 "('SINV-2025-0001', '2025-01-05 10:00:00', 118, 1), "
                 "('SINV-2025-0002', '2025-02-11 09:30:00', 250.5, 1), "
                 "('SINV-2025-0003', '2025-02-11 18:00:00', 1180, 2), "
                 "('SINV-2024-0099', '2024-12-31 20:00:00', 64, 1), "
                 "('', '2025-03-01 10:00:00', 5, 1)");
    BillController ret(m_db, InvoiceKind::SalesReturn, "Meera", 3);
    ret.choosePartyId(1);
    const auto numbers = [&](const QString& text, int limit = 50, int offset = 0) {
        QStringList listed;
        for (const PartyInvoice& invoice : ret.partyInvoices(text, limit, offset))
            listed.append(invoice.number);
        return listed;
    };
    const QList<PartyInvoice> all = ret.partyInvoices({}, 50);
    ASSERT_EQ(all.size(), 3) << "another customer's and unnumbered invoices are left out";
    EXPECT_EQ(all[0].number, "SINV-2025-0002");
    EXPECT_EQ(all[0].date, "2025-02-11");
    EXPECT_DOUBLE_EQ(all[0].amount, 250.5);
    EXPECT_EQ(numbers({}), QStringList({"SINV-2025-0002", "SINV-2025-0001", "SINV-2024-0099"}));

    // The text may match the number in any case, the date or the amount, and spaces around it are
    // dropped. "250.50" finds 250.5, so amounts match as written with two decimals. "1180" finds
    // nothing, as that invoice is Asha's, and "10:00" finds nothing, as the time of day is not
    // searched.
    const struct {
        const char* typed;
        QStringList found;
    } searches[] = {
        {"0001", {"SINV-2025-0001"}},
        {"sinv-2024", {"SINV-2024-0099"}},
        {"2025-02", {"SINV-2025-0002"}},
        {" 2024-12-31 ", {"SINV-2024-0099"}},
        {"118", {"SINV-2025-0001"}},
        {"250.50", {"SINV-2025-0002"}},
        {"1180", {}},
        {"10:00", {}},
    };
    for (const auto& s : searches) {
        SCOPED_TRACE(s.typed);
        EXPECT_EQ(numbers(s.typed), s.found);
    }
    // Limit and offset count invoices: the first two of three, then the one that remains.
    EXPECT_EQ(numbers({}, 2), QStringList({"SINV-2025-0002", "SINV-2025-0001"}));
    EXPECT_EQ(numbers({}, 2, 2), QStringList({"SINV-2024-0099"}));

    // The search walks the index made for it, newest first, without sorting.
    const DbRows plan = m_db.query(
        "EXPLAIN QUERY PLAN SELECT salesInvoiceId FROM salesMasters WHERE customerId = ? AND "
        "salesInvoiceId <> '' ORDER BY salesInvoiceDate DESC, salesInvoiceId DESC LIMIT 50",
        {1});
    QStringList steps;
    for (const DbRow& step : plan)
        steps.append(step.value("detail").toString());
    // The ORDER BY has to agree with the index in both columns and in direction; otherwise SQLite
    // would add a sort, which the next check rules out.
    EXPECT_TRUE(steps.join('|').contains("ix_salesMasters_recent"))
        << steps.join('|').toStdString();
    EXPECT_FALSE(steps.join('|').contains("TEMP B-TREE")) << steps.join('|').toStdString();
}

// Stock goods go back only against one of the party's own invoices, chosen or
// typed exactly; the party and the invoice stay fixed while the return has lines.
TEST_F(ReturnsTest, InvoiceMustBeOneOfThePartys) {
    const QString cashSale = bill(InvoiceKind::Sales, {{"1-1", 3}});
    BillController ret(m_db, InvoiceKind::SalesReturn, "Meera", 3);
    ret.choosePartyId(1);
    const QList<PartyInvoice> listed = ret.partyInvoices({}, 50);
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed[0].number, cashSale);

    // A wrong letter case, a part of the number and no number at all: the search list would accept
    // the first two, the invoice field does not.
    const struct {
        const char* typed;
        const char* refusal;
    } typings[] = {
        {"sinv-2025-0001", "Invoice sinv-2025-0001 is not one of the sales invoices of this "
                           "customer; choose one to return Tea"},
        {"0001", "Invoice 0001 is not one of the sales invoices of this customer; choose one "
                 "to return Tea"},
        {"", "Choose one of the sales invoices of this customer to return Tea"},
    };
    for (const auto& t : typings) {
        SCOPED_TRACE(t.typed);
        // True says only that the field could be changed, not that an invoice was found; the empty
        // originInvoiceId tells that.
        ASSERT_TRUE(ret.chooseOriginInvoice(t.typed));
        EXPECT_EQ(ret.originInvoiceId(), "");
        ASSERT_EQ(ret.bill().add(productRow("1-1")), "") << "no invoice, no limit while adding";
        // 9 is more than the 3 sold, but without an invoice there is nothing to measure it by, so
        // the refusal comes on saving and is about the invoice.
        ret.bill().setQuantity(0, "9");
        EXPECT_EQ(shownText(ret.save()), t.refusal);
        EXPECT_EQ(returnRows(), 0);
        // Removes the line, because chooseOriginInvoice refuses while there are any and the next
        // round needs it.
        ret.bill().clear();
    }

    // Another customer's invoice is no invoice for this one.
    BillController asha(m_db, InvoiceKind::SalesReturn, "Meera", 3);
    asha.choosePartyId(2);
    asha.chooseOriginInvoice(cashSale);
    EXPECT_EQ(asha.originInvoiceId(), "");
    EXPECT_TRUE(asha.partyInvoices({}, 50).isEmpty());

    // Exactly typed, the invoice is taken; then the party and invoice are locked.
    ASSERT_TRUE(ret.chooseOriginInvoice(" " + cashSale + " "));
    EXPECT_EQ(ret.originInvoiceId(), cashSale);
    EXPECT_TRUE(m_console->contains("Loading products for invoice: " + cashSale));
    EXPECT_TRUE(m_console->contains("Found 1 product IDs in invoice"));
    ASSERT_EQ(ret.bill().add(productRow("1-1")), "");
    EXPECT_FALSE(ret.chooseOriginInvoice(""));
    EXPECT_FALSE(ret.choosePartyId(2));
    EXPECT_EQ(ret.originInvoiceId(), cashSale);
    EXPECT_EQ(ret.bill().add(productRow("3-1")), "Service is not on invoice " + cashSale);
    // With its last line gone the return is open again, so another customer can be chosen.
    ret.bill().remove(0);
    EXPECT_TRUE(ret.choosePartyId(2));
    EXPECT_EQ(ret.originInvoiceId(), "") << "another customer clears the invoice";

    // A non-stock item may still come back without an invoice.
    BillController service(m_db, InvoiceKind::SalesReturn, "Meera", 3);
    service.choosePartyId(1);
    ASSERT_EQ(service.bill().add(productRow("3-1")), "");
    ASSERT_TRUE(service.save().has_value());
    // The missing invoice is stored as NULL, not as an empty string. This is the only return saved
    // in the test, so the first row is the right one.
    EXPECT_TRUE(m_db.queryFirst("SELECT salesInvoiceId FROM salesReturnMasters")
                    ->value("salesInvoiceId")
                    .isNull());
}

// The quantity dialog against what is left: the limit written as a real;
// text that is not a whole number counts as 1.
TEST_F(ReturnsTest, QuantityDialogWithinWhatIsLeft) {
    const QString sale = bill(InvoiceKind::Sales, {{"1-1", 3}});
    BillController ret(m_db, InvoiceKind::SalesReturn, "Meera", 3);
    ret.choosePartyId(1);
    ret.chooseOriginInvoice(sale);
    ASSERT_EQ(ret.bill().add(productRow("1-1")), "");
    // The entries act on one line in turn, so a refused one leaves the quantity of the entry
    // before it: 3 after "4", "0" and "-2", and 1 after the last. The overlong number meets the
    // general maximum first, which is why its message does not mention the 3.
    const struct {
        const char* typed;
        const char* refusal;
        double quantity; // the line's quantity afterwards
    } entries[] = {
        {"3", "", 3},
        {"4", "Quantity must be between 1 and 3.0", 3},
        {"0", "Quantity must be between 1 and 3.0", 3},
        {"-2", "Quantity must be between 1 and 3.0", 3},
        {"two", "", 1},
        {"99999999999999999999", "Quantity must be at most 999999999", 1},
    };
    for (const auto& e : entries) {
        SCOPED_TRACE(e.typed);
        EXPECT_EQ(ret.bill().setQuantity(0, e.typed), e.refusal);
        EXPECT_EQ(ret.bill().lines()[0].quantity, e.quantity);
    }
    // "+" is not checked; saving is.
    ret.bill().increase(0);
    ret.bill().increase(0);
    ret.bill().increase(0);
    EXPECT_EQ(shownText(ret.save()),
              "Cannot return more than originally sold for Tea. Sold: 3.0, Returning: 4.0");
    EXPECT_EQ(returnRows(), 0);
}

// Two returns open on one invoice: each may take what is left when it is
// filled, but the second to save finds the first's return inside its own
// transaction and is refused with what is left now.
TEST_F(ReturnsTest, TwoOpenReturnsCannotBothTakeTheLastUnits) {
    const QString sale = bill(InvoiceKind::Sales, {{"1-1", 3}});
    BillController first(m_db, InvoiceKind::SalesReturn, "Meera", 3);
    BillController second(m_db, InvoiceKind::SalesReturn, "Ravi", 4);
    for (BillController* ret : {&first, &second}) {
        ret->choosePartyId(1);
        ret->chooseOriginInvoice(sale);
        // Neither return is saved yet, so both see 3 left and both may ask for 2.
        ASSERT_EQ(addAll(*ret, {{"1-1", 2}}), "");
    }
    ASSERT_TRUE(first.save().has_value());
    const auto refused = second.save();
    EXPECT_FALSE(refused.has_value());
    EXPECT_EQ(shownText(refused), "Cannot return more than originally sold for Tea. Sold: 3.0, "
                                  "Returning: 2.0. Returned earlier: 2.0, left to return: 1.0");
    EXPECT_EQ(count("SELECT * FROM salesReturnMasters"), 1);
    // 10 in stock, less 3 sold, plus the 2 of the first return; the refused one added nothing.
    EXPECT_EQ(stockOf("1-1"), 10 - 3 + 2);
    // The refused save also brought the limits up to date, so the same return can be corrected to
    // 1 and saved without being filled again.
    EXPECT_EQ(second.returnable().find(qlonglong(1))->left(), 1.0)
        << "the screen's limits are refreshed";
    ASSERT_EQ(second.bill().setQuantity(0, "1"), "");
    EXPECT_TRUE(second.save().has_value());
    // All three units are back: 10 - 3 + 2 + 1.
    EXPECT_EQ(stockOf("1-1"), 10);
}

// A write failing on the second line leaves nothing of either kind of return.
TEST_F(ReturnsTest, FailureMidSaveLeavesNothing) {
    const QString sale = bill(InvoiceKind::Sales, {{"1-1", 2}, {"2-2", 2}});
    const QString purchase = bill(InvoiceKind::Purchase, {{"1-1", 2}, {"2-1", 2}});
    // Fires for Rice only, by which time the Tea line has been written. In SQLite, RAISE(ABORT)
    // undoes just the failing statement and leaves the transaction open, so Tea's rows vanish only
    // if save rolls back. The name test spares ordinary sales and purchases.
    m_db.execute("CREATE TRIGGER disk_full BEFORE INSERT ON stockLedger WHEN NEW.productId = 2 "
                 "AND NEW.invoiceType LIKE '%Return' BEGIN "
                 "SELECT RAISE(ABORT, 'database or disk is full'); END");
    const struct {
        InvoiceKind kind;
        QString invoice;
        const char* riceLink;
        const char* prefix;
    } kinds[] = {{InvoiceKind::SalesReturn, sale, "2-2", "Error saving salesReturn: "},
                 {InvoiceKind::PurchaseReturn, purchase, "2-1", "Error saving purchaseReturn: "}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.prefix);
        const double tea = stockOf("1-1");
        BillController ret(m_db, k.kind, "Meera", 3);
        ret.choosePartyId(1);
        ret.chooseOriginInvoice(k.invoice);
        // Tea has to come first; with Rice in front the failure would strike before any line was
        // complete, and little would be left to undo.
        ASSERT_EQ(addAll(ret, {{"1-1", 1}, {k.riceLink, 1}}), "");
        const auto failed = ret.save();
        EXPECT_FALSE(failed.has_value());
        EXPECT_TRUE(shownText(failed).startsWith(k.prefix) &&
                    shownText(failed).endsWith("database or disk is full"))
            << shownText(failed).toStdString();
        // The message shown to the user is written to the console as well.
        EXPECT_TRUE(m_console->contains(shownText(failed)));
        EXPECT_EQ(returnRows(), 0);
        EXPECT_EQ(stockOf("1-1"), tea);
        // After a failure the return does not count as saved.
        EXPECT_FALSE(ret.isSaved());
    }
}

// A return against an invoice still owing comes off what the party owes, as a
// "Credit Note" line of the invoice's history, never beyond the balance; an
// invoice already settled gets no line.
TEST_F(ReturnsTest, AReturnAgainstACreditInvoiceLowersWhatIsOwed) {
    const QString sale = bill(InvoiceKind::Sales, {{"1-1", 3}}); // 3 x 106.20, unpaid
    // Makes and saves one return of Tea and gives its number. It uses EXPECT because the fatal
    // ASSERT macros cannot be used in a function that returns a value.
    const auto returned = [&](InvoiceKind kind, const QString& origin, int quantity) {
        BillController ret(m_db, kind, "Meera", 3);
        ret.choosePartyId(1);
        EXPECT_TRUE(ret.chooseOriginInvoice(origin));
        EXPECT_EQ(addAll(ret, {{"1-1", quantity}}), "");
        EXPECT_TRUE(ret.save().has_value());
        return ret.savedInvoiceId();
    };
    const QString credit = returned(InvoiceKind::SalesReturn, sale, 1);
    InvoicePayments sales(m_db, PaymentSide::Sales);
    // 318.60 sold less 106.20 returned leaves 212.40.
    EXPECT_NEAR(sales.position(sale)->remaining(), 212.40, 1e-9);
    const DbRow line = *m_db.queryFirst(
        "SELECT paymentMethod, paymentAmount, comments, flag FROM payment WHERE invoiceId = ?",
        {sale});
    EXPECT_EQ(line.value("paymentMethod").toString(), "Credit Note");
    EXPECT_NEAR(line.value("paymentAmount").toDouble(), 106.20, 1e-9);
    // The comment carries the return's number, which links the credit line to the return behind
    // it.
    EXPECT_EQ(line.value("comments").toString(), "Return " + credit);
    EXPECT_EQ(line.value("flag").toString(), "sales");
    // The month's output tax nets the credit note: 3 x 16.20 sold, 16.20 returned.
    const DbRow march = *m_db.queryFirst("SELECT totalTax, returnTax, netTax FROM "
                                         "view_GSTSummary WHERE gstRate = 18");
    EXPECT_NEAR(march.value("totalTax").toDouble(), 48.60, 1e-9);
    EXPECT_NEAR(march.value("returnTax").toDouble(), 16.20, 1e-9);
    EXPECT_NEAR(march.value("netTax").toDouble(), 32.40, 1e-9);
    const DbRow hsn = *m_db.queryFirst("SELECT quantity, returnQuantity, returnTax, netTax FROM "
                                       "view_HSNSummary WHERE gstRate = 18");
    EXPECT_EQ(hsn.value("quantity").toDouble(), 3);
    EXPECT_EQ(hsn.value("returnQuantity").toDouble(), 1);
    EXPECT_NEAR(hsn.value("returnTax").toDouble(), 16.20, 1e-9);
    EXPECT_NEAR(hsn.value("netTax").toDouble(), 32.40, 1e-9);
    EXPECT_EQ(count("SELECT * FROM view_ReceivableHistory WHERE invoiceId = ? AND "
                    "paymentMethod = 'Credit Note'",
                    {sale}),
              1);

    // The rest paid: a later return is money handed back, not a credit.
    ASSERT_TRUE(sales.payPart(sale, "212.40", "Cash", {}));
    returned(InvoiceKind::SalesReturn, sale, 1);
    // Two lines, the credit note and the cash payment. The second return adds no third, since
    // nothing was owed when it was made.
    EXPECT_EQ(count("SELECT * FROM payment WHERE invoiceId = ?", {sale}), 2);
    EXPECT_TRUE(sales.position(sale)->settled());

    // A purchase of 2 owes 180.00 (its value); a return of one with its tax,
    // 106.20, leaves 73.80; a second return credits only what is left.
    const QString purchase = bill(InvoiceKind::Purchase, {{"1-1", 2}});
    // Created before either return, yet position shows their effect, so it works from the current
    // payments and not from a state read here.
    InvoicePayments purchases(m_db, PaymentSide::Purchase);
    returned(InvoiceKind::PurchaseReturn, purchase, 1);
    EXPECT_NEAR(purchases.position(purchase)->remaining(), 73.80, 1e-9);
    returned(InvoiceKind::PurchaseReturn, purchase, 1);
    // The second return is again worth 106.20, but only the 73.80 still owed is credited.
    EXPECT_TRUE(purchases.position(purchase)->settled());
    // 106.20 + 73.80 = 180: the credits add up to the invoice's value and no further, though the
    // goods returned were worth 212.40 with tax.
    EXPECT_NEAR(m_db.queryFirst("SELECT SUM(paymentAmount) AS s FROM payment WHERE invoiceId = ?",
                                {purchase})
                    ->value("s")
                    .toDouble(),
                180.0, 1e-9);
}

} // namespace

/*
 * Drives the sales counter from its opening state to a paid invoice, checking the bill, the last
 * message and the stored rows after the controls are used. A scan adds a line or raises its
 * quantity, saving writes the invoice with its details and stock ledger rows, and payment then
 * marks it paid and clears the page for the next bill. Stock is checked both on scanning and on
 * saving. The tests also cover searching for customers and products a page at a time, and where
 * the keyboard focus goes, since a scanner types into the focused field.
 */
#include "screens/sales_page_simple.h"
#include "support/picker_driver.h"
#include "support/test_database.h"
#include "widgets/bill_line_table.h"
#include "widgets/bill_totals_panel.h"
#include "widgets/party_picker_field.h"
#include "widgets/payment_dialog.h"
#include "widgets/product_list_dialog.h"
#include "widgets/product_scan_field.h"
#include "widgets/quantity_dialog.h"
#include "widgets/row_table.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace orvanta;
using orvanta::test::clickEntry;
using orvanta::test::listed;
using orvanta::test::typeSearch;

namespace {

// Each test gets a new page over three products that differ in how they can be sold: Tea within
// its stock, Coffee not at all, and Repair without a stock limit.
class SalesPageTest : public orvanta::test::DatabaseTest {
protected:
    // The rows must be in place before the page is built, because its constructor already picks
    // the default customer. The customer gets id 1 as the first row of its table.
    void SetUp() override {
        DatabaseTest::SetUp();
        m_db.execute("INSERT INTO customer (customerName) VALUES ('Cash')");
        m_db.execute(
            "INSERT OR REPLACE INTO tax (taxId, taxName, taxPercentage) VALUES (1, 'GST 18%', 18)");
        // Only Tea refers to this discount, so one packet costs 118 less 10 %, which is 106.20,
        // and two cost 212.40.
        m_db.execute("INSERT INTO discount (discountId, discountName, discountPercentage) "
                     "VALUES (1, 'Ten', 10)");
        // Tea (stock 2), Coffee (no stock), Repair (non-stock).
        m_db.execute("INSERT INTO products (productId, productName, barCodeNumber, nonStock, "
                     "taxId, discountId, uom) VALUES (1, 'Tea', '8901', 0, 1, 1, 'Packet'), "
                     "(2, 'Coffee', '8902', 0, 1, NULL, NULL), (3, 'Repair', '8903', 1, 1, NULL, "
                     "NULL)");
        m_db.execute("INSERT INTO productSupplier VALUES ('1-1', 1, 1, 90, 130, 118), "
                     "('2-1', 2, 1, 90, 130, 150), ('3-1', 3, 1, 0, 0, 500)");
        // Coffee has a row with 0 in stock, while Repair has no row at all because its stock is
        // not kept.
        m_db.execute("INSERT INTO inventory (productId, productSupplierId, currentStock) VALUES "
                     "(1, '1-1', 2), (2, '2-1', 0)");
        m_page = std::make_unique<SalesPageSimple>(m_db, "Meera", 1);
        m_page->resize(1400, 800);
        m_page->show();
    }
    // The page works on the test database, so it is destroyed before the base class takes that
    // down.
    void TearDown() override {
        m_page.reset();
        DatabaseTest::TearDown();
    }
    const BillModel& bill() const { return m_page->controller().bill(); }
    // This does not move the focus, so tests that check the focus set it themselves. Setting the
    // text also replaces a refused code left from the scan before.
    void scan(const QString& code) {
        m_page->scanField()->setText(code);
        QTest::keyClick(m_page->scanField(), Qt::Key_Return);
    }
    // A failed check ends only this helper, not the calling test, and its message names the button
    // that was disabled.
    void click(QPushButton* button) {
        ASSERT_TRUE(button->isEnabled()) << button->text().toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Gives null both when no such dialog exists and when it exists but is hidden, so callers
    // can't tell a closed dialog from one never opened.
    template <typename Dialog> Dialog* openDialog() {
        Dialog* dialog = m_page->findChild<Dialog*>();
        return dialog && dialog->isVisible() ? dialog : nullptr;
    }
    // Counts can't be negative, so a sum of 0 proves that all three tables are empty. Inventory
    // and payments are not covered by it.
    qsizetype traces() {
        return count("SELECT * FROM salesMasters") + count("SELECT * FROM salesDetails") +
               count("SELECT * FROM stockLedger");
    }

    std::unique_ptr<SalesPageSimple> m_page;
};

TEST_F(SalesPageTest, OpensWithTheFirstCustomerAndAPreviewedNumber) {
    EXPECT_FALSE(m_page->controller().partyId().isNull());
    EXPECT_EQ(m_page->findChild<QLineEdit*>("invoiceNumberField")->text(), "SINV-2025-0001");
    QStringList offered;
    // With no search text, Tea and Repair are offered. Repair is kept despite having no inventory
    // row, and Coffee is dropped for its stock of 0.
    for (const DbRow& row : m_page->saleable().listed(QString(), std::nullopt, 10))
        offered.append(row.value("productName").toString());
    EXPECT_EQ(offered, QStringList({"Tea", "Repair"})) << "no stock, not offered";
}

// The walk-in customer is the stored "Cash" row wherever it stands in the list.
TEST_F(SalesPageTest, OpensWithTheWalkInCustomerEvenWhenOthersComeFirst) {
    // The fixture's own Cash row is removed so that the only one left has id 2, behind a name that
    // comes first both by id and by alphabet.
    m_db.execute("DELETE FROM customer");
    m_db.execute("INSERT INTO customer (customerId, customerName) VALUES (1, 'Anand'), "
                 "(2, 'Cash')");
    // The fixture's page chose its customer before the rows changed, so a second page is opened to
    // choose anew.
    SalesPageSimple counter(m_db, "Meera", 1);
    EXPECT_EQ(counter.controller().partyId().toLongLong(), 2);
}

// The customer is searched in the database as it is typed, a page at a time;
// the arrows and Enter, Enter on the only match, or a click take one.
TEST_F(SalesPageTest, CustomersAreSearchedAsTypedAPageAtATime) {
    // One transaction covers all the inserts; otherwise each of them would be committed on its
    // own.
    m_db.execute("BEGIN");
    // The number is padded to three digits so that the order by name is also the order by number:
    // 002 comes before 010.
    for (int i = 1; i <= 120; ++i)
        m_db.execute("INSERT INTO customer (customerName) VALUES (?)",
                     {QStringLiteral("Customer %1").arg(i, 3, 10, QLatin1Char('0'))});
    m_db.execute("INSERT INTO customer (customerName) VALUES ('Anand Stores'), ('Ananya')");
    m_db.execute("COMMIT");
    SalesPageSimple counter(m_db, "Meera", 1);
    counter.resize(1400, 800);
    counter.show();
    // The focus checks below need an active window.
    QApplication::setActiveWindow(&counter);
    PartyPickerField* party = counter.partyField();
    EXPECT_EQ(party->text(), "Cash");
    // Where the counter puts the focus once it is shown, a moment later.
    QTRY_COMPARE(QApplication::focusWidget(), counter.scanField());

    QTest::mouseClick(party, Qt::LeftButton);
    QStringList shown = listed(party);
    // There are 123 customers, so the first page holds 50 names and one entry for more.
    ASSERT_EQ(shown.size(), 51);
    EXPECT_EQ(shown.mid(0, 4), QStringList({"Anand Stores", "Ananya", "Cash", "Customer 001"}));
    EXPECT_EQ(shown.last(), "Show more customers");
    EXPECT_EQ(party->selectedText(), "Cash") << "typing replaces the chosen name";
    clickEntry(party, "Show more customers");
    shown = listed(party);
    EXPECT_EQ(shown.size(), 101);
    // Three names stand before Customer 001, so Customer n is in row n + 2, and row 99 holds
    // number 97. Row 100 is the entry for more.
    EXPECT_EQ(shown[99], "Customer 097");

    typeSearch(party, "ZZ");
    EXPECT_EQ(listed(party), QStringList({"No customers found"}));
    // The search ignores case.
    typeSearch(party, "ANAN");
    EXPECT_EQ(listed(party), QStringList({"Anand Stores", "Ananya"}));
    // Nothing is highlighted yet, and with two matches Enter must not guess. The bill keeps Cash,
    // which has id 1.
    QTest::keyClick(party, Qt::Key_Return);
    EXPECT_EQ(counter.controller().partyId().toString(), "1") << "Enter alone: two match";
    // The first press highlights Anand Stores and the second moves on to Ananya.
    QTest::keyClick(party, Qt::Key_Down);
    QTest::keyClick(party, Qt::Key_Down);
    QTest::keyClick(party, Qt::Key_Return);
    EXPECT_EQ(party->text(), "Ananya");
    const QVariant ananya = m_db.queryFirst("SELECT customerId FROM customer WHERE customerName = "
                                            "'Ananya'")
                                ->value("customerId");
    EXPECT_EQ(counter.controller().partyId(), ananya);

    QTRY_COMPARE(QApplication::focusWidget(), counter.scanField()); // ready to scan

    // Typed and left: the chosen customer shows again.
    party->setFocus();
    // This matches 110 to 119, ten names, so there is no entry for more. Customer 011 does not
    // contain the typed text.
    typeSearch(party, "Customer 11");
    EXPECT_EQ(listed(party).size(), 10);
    // Leaving the field without a choice drops the typed text, brings back the chosen name and
    // closes the list.
    counter.scanField()->setFocus();
    EXPECT_EQ(party->text(), "Ananya");
    EXPECT_FALSE(party->partyList()->isVisible());

    party->setFocus();
    // The chosen name is selected first so that the typed keys replace it instead of being added
    // to it.
    party->selectAll();
    QTest::keyClicks(party, "customer 042");
    QTest::keyClick(party, Qt::Key_Return);
    EXPECT_EQ(party->text(), "Customer 042") << "Enter on the only match, before the list";
    // Cash took id 1 and the numbered customers followed in order, so Customer 042 has id 43.
    EXPECT_EQ(counter.controller().partyId().toInt(), 43);
}

TEST_F(SalesPageTest, TwoScansMakeQuantityTwoAndTheThirdIsRefused) {
    scan("8901");
    EXPECT_TRUE(m_page->scanField()->text().isEmpty());
    scan("8901");
    // Tea has 2 in stock, so the third scan leaves the quantity at 2 and only sets the message.
    scan("8901");
    ASSERT_EQ(bill().lines().size(), 1);
    EXPECT_EQ(bill().lines()[0].quantity, 2);
    EXPECT_EQ(m_page->lastMessage(), "Insufficient stock for Tea. Available: 2");
    EXPECT_FALSE(m_page->partyField()->isEnabled()) << "customer locked by a line";
    scan("8902");
    EXPECT_EQ(bill().lines().size(), 1) << "a product without stock is not sold";
    EXPECT_EQ(m_page->scanField()->text(), "8902") << "an unknown code stays for correction";

    // "−" with the mouse on the drawn control, then from the keyboard.
    BillLineTable* table = m_page->lineTable();
    // The minus sign is painted in the cell and is no widget of its own, so the click goes to the
    // viewport at the point the table reports for row 0.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->decreasePoint(0));
    EXPECT_EQ(bill().lines()[0].quantity, 1);
    table->setFocus();
    table->setCurrentIndex(table->model()->index(0, BillLineModel::QtyColumn));
    // Lowering a quantity of 1 removes the line. With the bill empty again, the customer can be
    // changed.
    QTest::keyClick(table, Qt::Key_Minus);
    EXPECT_TRUE(bill().lines().isEmpty());
    EXPECT_TRUE(m_page->partyField()->isEnabled());
}

TEST_F(SalesPageTest, ScannerBurstsWithEnterAddOneLineEach) {
    // The fixture's stock of 2 would stop the run early, as 15 of the scans below are for Tea.
    m_db.execute("UPDATE inventory SET currentStock = 100 WHERE productId = 1");
    QApplication::setActiveWindow(m_page.get());
    m_page->scanField()->setFocus();
    for (int i = 0; i < 20; ++i) {
        // Every fourth scan is Repair, at i = 3, 7, 11, 15 and 19, which gives 5 of it and 15 of
        // Tea. As the codes alternate, a scan must find its product's existing line even when
        // another product came in between.
        QTest::keyClicks(m_page->scanField(), i % 4 == 3 ? "8903" : "8901");
        QTest::keyClick(m_page->scanField(), Qt::Key_Return);
    }
    ASSERT_EQ(bill().lines().size(), 2);
    EXPECT_EQ(bill().lines()[0].quantity, 15);
    EXPECT_EQ(bill().lines()[1].quantity, 5);
    EXPECT_TRUE(m_page->scanField()->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), m_page->scanField());
}

TEST_F(SalesPageTest, LineControlsReachableByKeyboardWithNames) {
    // This also sets the limit that the answer 101 runs into below.
    m_db.execute("UPDATE inventory SET currentStock = 100 WHERE productId = 1");
    scan("8901");
    scan("8903");
    BillLineTable* table = m_page->lineTable();
    QStringList names;
    for (QAction* action : table->actions())
        names.append(action->text());
    EXPECT_EQ(names, QStringList({"Decrease quantity", "Increase quantity", "Edit quantity",
                                  "Delete line"}));
    table->setFocus();
    // The keys act on the current row, so one is set before they are sent.
    table->setCurrentIndex(table->model()->index(0, BillLineModel::ProductColumn));
    QTest::keyClick(table, Qt::Key_Plus);
    QTest::keyClick(table, Qt::Key_Plus);
    EXPECT_EQ(bill().lines()[0].quantity, 3);
    EXPECT_EQ(table->model()->index(0, BillLineModel::QtyColumn).data(Qt::AccessibleTextRole),
              "Quantity 3");

    // Enter opens the quantity dialog; its answers follow the quantity rules.
    QTest::keyClick(table, Qt::Key_Return);
    auto* dialog = openDialog<QuantityDialog>();
    ASSERT_TRUE(dialog);
    // The answers are one below the minimum, a number too long for a 64-bit integer, which must
    // meet the upper limit instead of wrapping round, and one above the stock. The dialog stays
    // open after a refusal, so the same one is used throughout.
    const std::pair<const char*, const char*> answers[] = {
        {"0", "Quantity must be at least 1"},
        {"1234567890123456789012345", "Quantity must be at most 999999999"},
        {"101", "Insufficient stock. Available: 100"},
    };
    for (const auto& [typed, message] : answers) {
        dialog->field()->setText(typed);
        QTest::mouseClick(dialog->findChild<QPushButton*>("updateButton"), Qt::LeftButton);
        EXPECT_EQ(m_page->lastMessage(), message);
        EXPECT_TRUE(dialog->isVisible()) << typed;
    }
    // Text that is not a number is accepted as 1, so the dialog closes and the quantity drops from
    // 3 to 1.
    dialog->field()->setText("abc");
    QTest::mouseClick(dialog->findChild<QPushButton*>("updateButton"), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(bill().lines()[0].quantity, 1) << "letters count as 1";

    // Delete removes the current line; the non-stock rate is typed in its cell.
    QTest::keyClick(table, Qt::Key_Delete);
    // Tea was the current row. Once it is gone, Repair moves up, and row 0 below means Repair.
    ASSERT_EQ(bill().lines().size(), 1);
    EXPECT_EQ(bill().lines()[0].productName, "Repair");
    // The rate goes through the model as an edit. The total is exactly 650.00, so the 18 % tax is
    // contained in the rate and not added to it.
    table->lineModel()->setData(table->model()->index(0, BillLineModel::RateColumn), "650",
                                Qt::EditRole);
    EXPECT_EQ(m_page->totalsPanel()->valueOf("Total Amount"), "650.00");
    // An empty rate is ignored: the line keeps the 650 typed before and falls back neither to 0
    // nor to the product's own 500.
    table->lineModel()->setData(table->model()->index(0, BillLineModel::RateColumn), "",
                                Qt::EditRole);
    EXPECT_EQ(m_page->totalsPanel()->valueOf("Total Amount"), "650.00") << "cleared keeps price";
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->deletePoint(0));
    EXPECT_TRUE(bill().isEmpty());
}

TEST_F(SalesPageTest, SaveWritesTheWholeInvoiceUnderOneNumber) {
    scan("8901");
    scan("8901");
    scan("8903");
    click(m_page->totalsPanel()->saveButton());
    ASSERT_TRUE(m_page->controller().isSaved()) << m_page->lastMessage().toStdString();
    EXPECT_EQ(m_page->lastMessage(), "Sales saved successfully (SINV-2025-0001)");
    // A saved bill can't be saved a second time; payment is the next step open to it.
    EXPECT_FALSE(m_page->totalsPanel()->saveButton()->isEnabled());
    EXPECT_TRUE(m_page->totalsPanel()->payButton()->isEnabled());
    const DbRow master = *m_db.queryFirst("SELECT * FROM salesMasters");
    EXPECT_EQ(master.value("salesInvoiceId").toString(), "SINV-2025-0001");
    EXPECT_EQ(master.value("status").toString(), "pending");
    // Two Tea at 118 less 10 % make 212.40, and Repair adds 500 without a discount. The comparison
    // allows for rounding in floating-point sums.
    EXPECT_NEAR(master.value("salesValue").toDouble(), 212.4 + 500, 1e-9);
    EXPECT_EQ(count("SELECT * FROM salesDetails WHERE salesInvoiceId = 'SINV-2025-0001'"), 2);
    // The two rows take in Repair as well: a non-stock line is entered in the ledger although it
    // has no inventory to lower.
    EXPECT_EQ(count("SELECT * FROM stockLedger WHERE invoiceNumber = 'SINV-2025-0001' AND "
                    "stockStatus = 'Out'"),
              2);
    EXPECT_EQ(m_db.queryFirst("SELECT currentStock FROM inventory WHERE productId = 1")
                  ->value("currentStock")
                  .toDouble(),
              0.0);
}

TEST_F(SalesPageTest, StockSoldElsewhereStopsTheSaveAndNothingIsWritten) {
    // Repair is scanned first so that a line that can be sold stands before the one that fails.
    // Whatever was written for it must be undone too.
    scan("8903");
    scan("8901");
    scan("8901");
    // Both Tea scans passed against a stock of 2. Lowering it under the open bill leaves only the
    // check made while saving to notice.
    m_db.execute("UPDATE inventory SET currentStock = 1 WHERE productId = 1");
    click(m_page->totalsPanel()->saveButton());
    EXPECT_FALSE(m_page->controller().isSaved());
    EXPECT_EQ(m_page->lastMessage(), "Error saving sales: Exception: Insufficient stock for Tea");
    EXPECT_EQ(traces(), 0);
    EXPECT_TRUE(m_page->totalsPanel()->saveButton()->isEnabled());
}

TEST_F(SalesPageTest, PaymentOfTheTotalAfterFlatDiscountMarksThePaidInvoice) {
    scan("8901");
    scan("8901");
    QLineEdit* flat = m_page->totalsPanel()->flatDiscountField();
    // The field must be empty before typing, or the keys would be added to the 0.00 already in it.
    QTest::mouseClick(flat, Qt::LeftButton);
    EXPECT_TRUE(flat->text().isEmpty()) << "a tap clears the untouched 0.00";
    QTest::keyClicks(flat, "12.40");
    // 212.40 less the flat 12.40 is 200.
    EXPECT_NEAR(m_page->controller().totalAmount(), 200.0, 1e-9);
    EXPECT_EQ(m_page->findChild<QLabel*>("billAmount")->text(), "₹200.00");
    // Saving comes first because payment is made on a saved invoice, and the amount and status
    // below belong to that record.
    click(m_page->totalsPanel()->saveButton());
    click(m_page->totalsPanel()->payButton());
    auto* dialog = openDialog<PaymentDialog>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->amountText(), "Total amount: 200.00");
    dialog->methodField()->setCurrentText("UPI");
    QTest::mouseClick(dialog->findChild<QPushButton*>("confirmPaymentButton"), Qt::LeftButton);
    EXPECT_EQ(m_page->lastMessage(), "Payment processed successfully");
    const DbRow payment = *m_db.queryFirst("SELECT * FROM payment");
    EXPECT_NEAR(payment.value("paymentAmount").toDouble(), 200.0, 1e-9);
    EXPECT_EQ(payment.value("paymentMethod").toString(), "UPI");
    EXPECT_EQ(payment.value("flag").toString(), "sales");
    const DbRow master = *m_db.queryFirst("SELECT status, TotalPaid FROM salesMasters");
    EXPECT_EQ(master.value("status").toString(), "paid");
    // The payment leaves this column at 0; the sum paid is kept in the payment row.
    EXPECT_EQ(master.value("TotalPaid").toDouble(), 0.0);
    EXPECT_EQ(m_page->controller().paymentMethod(), PaymentMethod::Upi)
        << "the method stays for the next bill";
    EXPECT_TRUE(bill().lines().isEmpty());
    EXPECT_EQ(flat->text(), "0.00");
    EXPECT_FALSE(m_page->controller().partyId().isNull()) << "default customer again";
    EXPECT_EQ(m_page->findChild<QLineEdit*>("invoiceNumberField")->text(), "SINV-2025-0002");
    EXPECT_EQ(m_page->saleable().stockOf(1), 0.0) << "the sold product's stock is re-read";
}

TEST_F(SalesPageTest, FailedStatusUpdateTakesThePaymentBack) {
    scan("8901");
    click(m_page->totalsPanel()->saveButton());
    // The trigger is added after the save, so only the status update fails. In SQLite, ABORT
    // undoes just the failing statement, so the payment disappears only if the whole transaction
    // is rolled back.
    m_db.execute("CREATE TRIGGER no_status BEFORE UPDATE OF status ON salesMasters BEGIN "
                 "SELECT RAISE(ABORT, 'locked'); END");
    click(m_page->totalsPanel()->payButton());
    openDialog<PaymentDialog>()->confirm();
    EXPECT_EQ(m_page->lastMessage(), "Payment failed: Exception: Failed to update sales status");
    EXPECT_EQ(count("SELECT * FROM payment"), 0);
    EXPECT_TRUE(m_page->controller().isSaved()) << "the bill stays on screen, saved";
}

TEST_F(SalesPageTest, SuggestionsNeverSwallowTheScan) {
    QApplication::setActiveWindow(m_page.get());
    m_page->scanField()->setFocus();
    QTest::keyClicks(m_page->scanField(), "te");
    QListWidget* list = m_page->scanField()->suggestionList();
    // The list appears some time after the keys, so the check is repeated until it does.
    QTRY_VERIFY(list->isVisible());
    EXPECT_TRUE(list->item(0)->text().startsWith("Tea"));
    // A full code replaces the typed letters while the list is still open. Enter must take the
    // code and close the list, not pick a suggestion.
    m_page->scanField()->setText("8901");
    QTest::keyClick(m_page->scanField(), Qt::Key_Return);
    EXPECT_EQ(bill().lines().size(), 1);
    EXPECT_FALSE(list->isVisible());

    // Arrows then Enter take a suggestion.
    QTest::keyClicks(m_page->scanField(), "rep");
    QTRY_VERIFY(list->isVisible());
    // An arrow key highlights the suggestion, and that is what makes Enter take it instead of the
    // typed text.
    QTest::keyClick(m_page->scanField(), Qt::Key_Down);
    QTest::keyClick(m_page->scanField(), Qt::Key_Return);
    ASSERT_EQ(bill().lines().size(), 2);
    EXPECT_EQ(bill().lines()[1].productName, "Repair");
    EXPECT_TRUE(m_page->scanField()->text().isEmpty());
}

TEST_F(SalesPageTest, ProductListAddsTheChosenProduct) {
    QTest::mouseClick(m_page->findChild<QToolButton*>("showAllProducts"), Qt::LeftButton);
    auto* dialog = openDialog<ProductListDialog>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), "All Products");
    // Row 1 is Repair; the words stand where a stocked product would show its quantity.
    EXPECT_EQ(dialog->list()->cellText(1, 2), "Non-Stock");
    dialog->choose(1);
    EXPECT_EQ(bill().lines().size(), 1);
    EXPECT_FALSE(dialog->isVisible());
}

// A large shop's list opens with a page and reads on as it is scrolled.
TEST_F(SalesPageTest, ProductListReadsMoreAsItIsScrolled) {
    // Ids 10 to 259 make 250 services, clear of the fixture's ids. Being non-stock, they are
    // offered without inventory rows.
    for (int id = 10; id < 260; ++id)
        m_db.execute(QStringLiteral("INSERT INTO products (productId, productName, nonStock) "
                                    "VALUES (%1, 'Service %1', 1)")
                         .arg(id));
    m_db.execute("INSERT INTO productSupplier (productSupplierId, productId, sellingPrice) "
                 "SELECT productId || '-1', productId, 10 FROM products WHERE productId >= 10");
    QTest::mouseClick(m_page->findChild<QToolButton*>("showAllProducts"), Qt::LeftButton);
    auto* dialog = openDialog<ProductListDialog>();
    ASSERT_TRUE(dialog);
    const RowTableModel* model = dialog->list()->rowModel();
    EXPECT_EQ(model->rowCount(), 200);
    QScrollBar* scroll = dialog->list()->verticalScrollBar();
    // Reading more rows moves the end of the scroll range, so the jump is repeated. Rounds after
    // the last page must not add rows twice.
    for (int i = 0; i < 3; ++i)
        scroll->setValue(scroll->maximum());
    EXPECT_EQ(model->rowCount(), 252) << "Tea, Repair and the 250 services";
    // The rows run by id, not by name: Tea would otherwise come last.
    EXPECT_EQ(model->rows().last().value("productName").toString(), "Service 259");

    // The search runs over the whole list without regard to case and replaces the rows read so
    // far.
    QTest::keyClicks(dialog->findChild<QLineEdit*>("productListSearch"), "service 25");
    EXPECT_EQ(model->rowCount(), 11) << "Service 25 and 250-259";
}

} // namespace

/*
 * Drives the sales return and purchase return screens through their widgets on a seeded test
 * database, then compares what the screens show with the rows they wrote. A return is built in
 * order: the origin invoice is chosen, products are scanned against its lines, and saving books
 * the stock. On a sales return, the quantity sold less what earlier returns took back limits a
 * line, so the expected stock figures build on one another within a test. The last test follows a
 * saved credit note to a fake receipt printer and decodes what arrives there.
 */
#include "platform/settings.h"
#include "screens/purchase_return_page_simple.h"
#include "screens/sales_page_simple.h"
#include "screens/sales_return_page_simple.h"
#include "support/esc_pos_decoder.h"
#include "support/fake_receipt_printer.h"
#include "support/picker_driver.h"
#include "support/test_database.h"
#include "widgets/bill_line_table.h"
#include "widgets/bill_totals_panel.h"
#include "widgets/invoice_picker_field.h"
#include "widgets/party_picker_field.h"
#include "widgets/product_scan_field.h"
#include "widgets/quantity_dialog.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace orvanta;
using orvanta::test::clickEntry;
using orvanta::test::listed;
using orvanta::test::typeSearch;

namespace {

// The return screens driven through their controls: the invoice field, the
// scan field, the quantity dialog and the panel's buttons.
class ReturnPagesTest : public orvanta::test::DatabaseTest {
protected:
    // The base class goes first because the inserts need its database. Both products start with 10
    // in stock, and the stock figures in the tests are counted from there.
    void SetUp() override {
        DatabaseTest::SetUp();
        m_db.execute("INSERT INTO customer (customerId, customerName) VALUES (1, 'cash')");
        m_db.execute("INSERT INTO supplier (supplierId, supplierName, activeOrNot) VALUES "
                     "(1, 'Nilgiri Traders', 'Active')");
        m_db.execute(
            "INSERT OR REPLACE INTO tax (taxId, taxName, taxPercentage) VALUES (1, 'GST 18%', 18)");
        m_db.execute("INSERT INTO products (productId, productName, barCodeNumber, nonStock, "
                     "taxId) VALUES (1, 'Tea', '8901', 0, 1), (2, 'Coffee', '8902', 0, 1)");
        // These values go in by column position, so a change to the table's column order breaks
        // the fixture. The first value is the link that inventory and invoice lines refer to, and
        // the last is the selling price.
        m_db.execute("INSERT INTO productSupplier VALUES ('1-1', 1, 1, 100, 130, 118), "
                     "('2-1', 2, 1, 90, 130, 150)");
        m_db.execute("INSERT INTO inventory (productId, productSupplierId, currentStock) VALUES "
                     "(1, '1-1', 10), (2, '2-1', 10)");
    }
    // A template because the sales counter and the return screens both use it; a page only needs
    // scanField(). Setting the text replaces a refused code that may still stand in the field.
    template <typename Page> void scan(Page& page, const QString& code) {
        // Where the screen puts the focus after each line; Enter elsewhere is another control's.
        page.scanField()->setFocus();
        page.scanField()->setText(code);
        QTest::keyClick(page.scanField(), Qt::Key_Return);
    }
    // Call this before the first scan of a sales return, because lines on the bill disable the
    // invoice field.
    void typeInvoice(ReturnEntryScreen& page, const QString& number) {
        page.invoiceField()->setFocus();
        page.invoiceField()->setText(number);
        QTest::keyClick(page.invoiceField(), Qt::Key_Return);
    }
    // A failed check leaves only this helper: the click is skipped, the button's caption is
    // reported, and the calling test carries on with its next statement.
    void click(QPushButton* button) {
        ASSERT_TRUE(button->isEnabled()) << button->text().toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Takes the product-supplier link, such as "1-1", not a product id. The link must have an
    // inventory row, since the first row is read without checking that there is one.
    double stockOf(const QString& link) {
        return m_db
            .queryFirst("SELECT currentStock FROM inventory WHERE productSupplierId = ?", {link})
            ->value("currentStock")
            .toDouble();
    }
};

// Sell 3, return 2, then try to return 2 more: the second is refused with
// what is left shown, and nothing more is written.
TEST_F(ReturnPagesTest, SellThreeReturnTwoThenTwoMoreIsRefused) {
    {
        // The counter has its own block so that it is gone before the return screen opens. What
        // the return works from is the stored invoice alone.
        SalesPageSimple counter(m_db, "Meera", 1);
        counter.show();
        for (int i = 0; i < 3; ++i)
            scan(counter, "8901");
        click(counter.totalsPanel()->saveButton());
        ASSERT_EQ(counter.lastMessage(), "Sales saved successfully (SINV-2025-0001)");
    }
    ASSERT_EQ(stockOf("1-1"), 7);

    SalesReturnPageSimple page(m_db, "Meera", 1);
    page.resize(1400, 800);
    page.show();
    EXPECT_EQ(page.partyField()->text(), "cash");
    // Returns are numbered in their own series, so the first one is 0001 although a sale has
    // already been saved.
    EXPECT_EQ(page.findChild<QLineEdit*>("invoiceNumberField")->text(), "SRINV-2025-0001");
    typeInvoice(page, "SINV-2025-0001");
    ASSERT_EQ(page.controller().originInvoiceId(), "SINV-2025-0001");
    // Coffee is a known product with 10 in stock, so this refusal can only come from the invoice's
    // lines.
    scan(page, "8902");
    EXPECT_EQ(page.lastMessage(), "Coffee is not on invoice SINV-2025-0001");
    scan(page, "8901");
    scan(page, "8901");
    EXPECT_FALSE(page.invoiceField()->isEnabled()) << "the invoice is fixed while lines exist";
    EXPECT_FALSE(page.partyField()->isEnabled());
    click(page.totalsPanel()->saveButton());
    EXPECT_EQ(page.lastMessage(), "SalesReturn saved successfully (SRINV-2025-0001)");
    // 7 left after the sale plus 2 returned makes 9.
    EXPECT_EQ(stockOf("1-1"), 9);
    // One ledger row with quantity 2 shows that the two scans were joined into a single line
    // before saving.
    EXPECT_EQ(count("SELECT * FROM stockLedger WHERE invoiceType = 'SalesReturn' AND "
                    "stockStatus = 'In' AND qty = '2'"),
              1);

    click(page.totalsPanel()->newButton());
    EXPECT_EQ(page.invoiceField()->text(), "");
    // The same invoice can be chosen again after a partial return. Of the 3 sold, 2 came back
    // earlier, so the first scan takes the last one left and the second scan is refused.
    typeInvoice(page, "SINV-2025-0001");
    scan(page, "8901");
    ASSERT_EQ(page.controller().bill().lines().size(), 1);
    scan(page, "8901");
    EXPECT_EQ(page.lastMessage(), "Cannot return more than originally sold. Sold: 3.0, Already "
                                  "returning: 1.0. Returned earlier: 2.0, left to return: 1.0");
    EXPECT_EQ(page.controller().bill().lines()[0].quantity, 1);

    // The quantity dialog says what is left and refuses more.
    BillLineTable* table = page.lineTable();
    table->setFocus();
    // Enter in the table acts on the current row, so one has to be set before the key is sent.
    table->setCurrentIndex(table->model()->index(0, BillLineModel::ProductColumn));
    QTest::keyClick(table, Qt::Key_Return);
    // The key press has returned while the dialog is still open, so the dialog does not block and
    // can be driven from here.
    auto* dialog = page.findChild<QuantityDialog*>();
    ASSERT_TRUE(dialog && dialog->isVisible());
    // The limit is 3 sold less 2 returned earlier, which is 1. The quantity already on this line
    // is not taken off, because the dialog replaces it.
    QStringList captions;
    for (QLabel* label : dialog->findChildren<QLabel*>())
        captions.append(label->text());
    EXPECT_TRUE(captions.contains("Maximum allowed: 1")) << captions.join('|').toStdString();
    dialog->field()->setText("2");
    QTest::mouseClick(dialog->findChild<QPushButton*>("updateButton"), Qt::LeftButton);
    EXPECT_EQ(page.lastMessage(), "Quantity must be between 1 and 1.0");
    EXPECT_TRUE(dialog->isVisible());
    // Closing without an answer keeps the quantity at 1, so the save returns the last piece and
    // stock goes from 9 back to the initial 10.
    dialog->reject();
    click(page.totalsPanel()->saveButton());
    EXPECT_EQ(count("SELECT * FROM salesReturnMasters"), 2);
    EXPECT_EQ(stockOf("1-1"), 10);
}

// The invoice field: entered empty it lists the customer's newest invoices
// with date and amount, a page at a time; part of a number, a date or an amount
// narrows the list; a click on one loads its lines and the return saves.
TEST_F(ReturnPagesTest, InvoiceFieldListsSearchesAndChoosesTheCustomersInvoices) {
    m_db.execute("INSERT INTO customer (customerId, customerName) VALUES (2, 'Asha')");
    // 52 invoices of "cash", one a day from 2025-01-01; invoice n is worth n × 10.
    m_db.execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 52) "
                 "INSERT INTO salesMasters (salesInvoiceId, salesInvoiceDate, salesValue, "
                 "customerId) SELECT printf('SINV-2025-%04d', i), "
                 "date('2025-01-01', '+' || (i - 1) || ' days') || ' 10:00:00', i * 10, 1 FROM n");
    // 354 is 3 × 118, matching the line inserted below. The other amounts of this customer are
    // multiples of 10 up to 520, so a search for 354 finds this invoice alone.
    m_db.execute(
        "UPDATE salesMasters SET salesValue = 354 WHERE salesInvoiceId = 'SINV-2025-0007'");
    // This invoice is newer than all of the first customer's, so it would head the list if the
    // customer were not part of the query.
    m_db.execute("INSERT INTO salesMasters (salesInvoiceId, salesInvoiceDate, salesValue, "
                 "customerId) VALUES ('SINV-2025-0100', '2025-03-01 10:00:00', 99, 2)");
    m_db.execute("INSERT INTO salesDetails (salesInvoiceId, productId, quantity, sellingPrice, "
                 "taxAmount, discountAmount, productSupplierId, serialNumber) VALUES "
                 "('SINV-2025-0007', 1, 3, 118, 54, 0, '1-1', 1)");

    SalesReturnPageSimple page(m_db, "Meera", 1);
    page.resize(1400, 800);
    page.show();
    // Focus moves only within an active window, and the checks below depend on where the focus is.
    page.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    // Once shown, the screen puts the focus into the scan field.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.scanField()->hasFocus(); }, 1000));
    InvoicePickerField* field = page.invoiceField();
    QListWidget* list = field->invoiceList();
    EXPECT_FALSE(list->isVisible()) << "nothing is read before the field is entered";

    QTest::mouseClick(field, Qt::LeftButton);
    QStringList shown = listed(field);
    ASSERT_EQ(shown.size(), 51) << "a page of 50 and the way to more";
    EXPECT_EQ(shown[0], "SINV-2025-0052, 2025-02-21, ₹520.00");
    EXPECT_EQ(shown[1], "SINV-2025-0051, 2025-02-20, ₹510.00");
    // The newest comes first, so row i holds invoice 52 − i, and row 45 is invoice 7.
    EXPECT_EQ(shown[45], "SINV-2025-0007, 2025-01-07, ₹354.00");
    EXPECT_EQ(shown.last(), "Show more invoices");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(list)->text(QAccessible::Name),
              "Sales invoices");
    // The second page is added below the first: 50 and the remaining 2 make 52 rows, and the entry
    // for more is gone because nothing is left to read.
    clickEntry(field, "Show more invoices");
    shown = listed(field);
    ASSERT_EQ(shown.size(), 52);
    EXPECT_EQ(shown.last(), "SINV-2025-0001, 2025-01-01, ₹10.00");
    EXPECT_FALSE(shown.join('|').contains("0100")) << "another customer's invoice";

    // The same invoice is found by number, by date and by amount. The partial date takes in 20 and
    // 21 February, the last two days. 99.00 belongs to the other customer and must find nothing
    // here.
    const struct {
        const char* typed;
        QStringList found;
    } searches[] = {
        {"0007", {"SINV-2025-0007, 2025-01-07, ₹354.00"}},
        {"2025-01-07", {"SINV-2025-0007, 2025-01-07, ₹354.00"}},
        {"354", {"SINV-2025-0007, 2025-01-07, ₹354.00"}},
        {"2025-02-2",
         {"SINV-2025-0052, 2025-02-21, ₹520.00", "SINV-2025-0051, 2025-02-20, ₹510.00"}},
        {"99.00", {"No sales invoices found"}},
    };
    for (const auto& search : searches) {
        SCOPED_TRACE(search.typed);
        typeSearch(field, search.typed);
        EXPECT_EQ(listed(field), search.found);
    }

    // The last search left no invoice in the list, so one is searched for again before the click.
    typeSearch(field, "354");
    clickEntry(field, "SINV-2025-0007");
    EXPECT_FALSE(list->isVisible());
    ASSERT_EQ(page.controller().originInvoiceId(), "SINV-2025-0007");
    EXPECT_EQ(field->text(), "SINV-2025-0007");
    scan(page, "8901");
    scan(page, "8901");
    EXPECT_EQ(page.controller().bill().lines().size(), 1);
    click(page.totalsPanel()->saveButton());
    EXPECT_EQ(page.lastMessage(), "SalesReturn saved successfully (SRINV-2025-0001)");
    // The invoice was inserted directly and never lowered the stock, so returning 2 raises the
    // initial 10 to 12.
    EXPECT_EQ(stockOf("1-1"), 12);
    EXPECT_EQ(m_db.queryFirst("SELECT salesInvoiceId FROM salesReturnMasters")
                  ->value("salesInvoiceId")
                  .toString(),
              "SINV-2025-0007");

    // Without an invoice the products are looked up in the database as asked:
    // a non-stock one goes back, a stock one waits for its invoice.
    m_db.execute("INSERT INTO products (productId, productName, barCodeNumber, nonStock) VALUES "
                 "(3, 'Gift wrap', '8903', 1)");
    m_db.execute("INSERT INTO productSupplier VALUES ('3-1', 3, 1, 5, 10, 10)");
    click(page.totalsPanel()->newButton());
    EXPECT_EQ(page.controller().originInvoiceId(), "");
    scan(page, "8903");
    ASSERT_EQ(page.controller().bill().lines().size(), 1);
    EXPECT_EQ(page.controller().bill().lines()[0].productName, "Gift wrap");
    EXPECT_DOUBLE_EQ(page.controller().bill().lines()[0].price, 10);
}

// The purchase return: no scanning before one of the supplier's invoices is
// chosen; a typed number that is not one of them is no invoice; the saved
// debit note lowers stock on the bought link and stores the shown total.
TEST_F(ReturnPagesTest, PurchaseReturnAgainstTheSuppliersInvoice) {
    // No date is stored, which the list shows as "no date". The amount listed is the stored 300,
    // not a sum of the lines.
    m_db.execute("INSERT INTO purchaseMasters (purchaseInvoiceId, supplierId, purchaseValue) "
                 "VALUES ('PINV-2025-0004', 1, 300)");
    m_db.execute("INSERT INTO purchaseDetails (purchaseInvoiceId, productId, quantity, "
                 "purchasePrice, taxAmount, discountAmount, productSupplierId, serialNumber) "
                 "VALUES ('PINV-2025-0004', 1, 3, 100, 54, 0, '1-1', 1)");
    PurchaseReturnPageSimple page(m_db, "Meera", 1);
    page.show();
    EXPECT_FALSE(page.scanField()->isEnabled());
    page.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    page.partyField()->setFocus();
    typeSearch(page.partyField(), "nilg");
    clickEntry(page.partyField(), "Nilgiri Traders");
    ASSERT_EQ(page.controller().partyId().toInt(), 1);
    // The supplier alone does not open the scan field; its placeholder names the step still to be
    // done.
    EXPECT_FALSE(page.scanField()->isEnabled());
    EXPECT_EQ(page.scanField()->placeholderText(), "Select purchase invoice first");

    page.invoiceField()->setFocus();
    EXPECT_EQ(listed(page.invoiceField()), QStringList{"PINV-2025-0004, no date, ₹300.00"});
    EXPECT_EQ(QAccessible::queryAccessibleInterface(page.invoiceField()->invoiceList())
                  ->text(QAccessible::Name),
              "Purchase invoices");
    typeSearch(page.invoiceField(), "2024");
    EXPECT_EQ(listed(page.invoiceField()), QStringList{"No purchase invoices found"});

    // The number must match in case as well. The lower-case form sets no origin and leaves
    // scanning closed.
    typeInvoice(page, "pinv-2025-0004");
    EXPECT_EQ(page.controller().originInvoiceId(), "");
    EXPECT_FALSE(page.scanField()->isEnabled());
    typeInvoice(page, "PINV-2025-0004");
    ASSERT_TRUE(page.scanField()->isEnabled());
    scan(page, "8901");
    scan(page, "8901");
    // 200.00 with its 18 % on top, as the purchase charged it.
    EXPECT_EQ(page.findChild<QLabel*>("billAmount")->text(), "₹236.00");
    // The save is called directly instead of through the panel's button; the result is read from
    // the last message all the same.
    page.saveReturn();
    EXPECT_EQ(page.lastMessage(), "PurchaseReturn saved successfully (PRINV-2025-0001)");
    // Goods sent back to the supplier leave the shop, so 10 becomes 8, where a sales return would
    // add.
    EXPECT_EQ(stockOf("1-1"), 8);
    EXPECT_EQ(m_db.queryFirst("SELECT purchaseReturnValue FROM purchaseReturnMasters")
                  ->value("purchaseReturnValue")
                  .toDouble(),
              236.0);
}

} // namespace

namespace {

// A saved credit note prints as a receipt; the drawer stays shut.
TEST_F(ReturnPagesTest, ASavedCreditNotePrintsAsAReceipt) {
    {
        SalesPageSimple counter(m_db, "Meera", 1);
        counter.show();
        scan(counter, "8901");
        click(counter.totalsPanel()->saveButton());
    }
    // The printer is created before the settings because they need its address, and before the
    // page so that it outlives it.
    orvanta::test::FakeReceiptPrinter printer;
    ASSERT_TRUE(Settings::setReceiptPrinterValues({printer.url(), 58, true, true, true}));
    SalesReturnPageSimple page(m_db, "Meera", 1);
    page.resize(1400, 800);
    page.show();
    auto* receipt = page.findChild<QPushButton*>("printReceiptButton");
    ASSERT_TRUE(receipt);
    EXPECT_EQ(receipt->text(), "Print Receipt (F8)");
    EXPECT_FALSE(receipt->isEnabled()) << "nothing saved to print yet";
    typeInvoice(page, "SINV-2025-0001");
    scan(page, "8901");
    click(page.totalsPanel()->saveButton());
    ASSERT_EQ(page.lastMessage(), "SalesReturn saved successfully (SRINV-2025-0001)");
    // The helper insists on an enabled button, so this also checks that saving the credit note
    // switched printing on.
    click(receipt);
    // The job arrives some time after the click. Without the wait, first() could be called on an
    // empty list.
    ASSERT_TRUE(printer.waitForJobs(1));
    const auto decoded = orvanta::test::decodeEscPos(printer.jobs().first());
    EXPECT_TRUE(decoded.error.isEmpty()) << decoded.error.toStdString();
    EXPECT_EQ(decoded.image.width(), 384);
    EXPECT_EQ(decoded.cuts, 1);
    EXPECT_EQ(decoded.drawerKicks, 0);
}

} // namespace

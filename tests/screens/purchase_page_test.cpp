/*
 * Drives the purchase screen through simulated clicks and keys, then checks the bill, the widgets
 * and the rows the save leaves in a seeded test database. The fixture builds the screen through
 * the screen registry and reaches the page inside it. Tests follow the order a purchase needs: a
 * supplier first, which unlocks scanning, then products, then save, then payment or PDF. Expected
 * figures come from the seed rows, so changing a price, tax or discount there changes the totals
 * asserted further down.
 */
#include "app/screen_registry.h"
#include "documents/pdf_text.h"
#include "platform/save_file_dialog.h"
#include "screens/purchase_page_simple.h"
#include "support/picker_driver.h"
#include "support/test_database.h"
#include "widgets/bill_line_table.h"
#include "widgets/bill_totals_panel.h"
#include "widgets/party_picker_field.h"
#include "widgets/payment_dialog.h"
#include "widgets/product_list_dialog.h"
#include "widgets/product_scan_field.h"
#include "widgets/row_table.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace orvanta;
using orvanta::test::clickEntry;
using orvanta::test::listed;
using orvanta::test::typeSearch;

namespace {

class PurchasePageTest : public orvanta::test::DatabaseTest {
protected:
    // Seeds the tables before the screen is built, so the page starts over complete data. Supplier
    // and product ids set here come back in link ids such as '5-2', meaning product 5 from
    // supplier 2.
    void SetUp() override {
        DatabaseTest::SetUp();
        // Three states of activeOrNot are covered: supplier 2 has NULL and is still expected in
        // the list, while the 'Inactive' supplier 3 must be left out.
        m_db.execute("INSERT INTO supplier (supplierId, supplierName, activeOrNot) VALUES "
                     "(1, 'Kerala Traders', 'Active'), (2, 'Nilgiri Estates', NULL), "
                     "(3, 'Closed Mills', 'Inactive')");
        m_db.execute(
            "INSERT OR REPLACE INTO tax (taxId, taxName, taxPercentage) VALUES (1, 'GST 18%', 18)");
        m_db.execute("INSERT INTO discount (discountId, discountName, discountPercentage) "
                     "VALUES (1, 'Ten', 10)");
        // Rice from both suppliers (stock only on 5-1); Dal from supplier 1 only.
        m_db.execute("INSERT INTO products (productId, productName, barCodeNumber, nonStock, "
                     "taxId, discountId, HSNCode) VALUES (5, 'Rice', '8905', 0, 1, 1, '1006'), "
                     "(6, 'Dal', '8906', 0, 1, NULL, '0713')");
        // The fourth value is the purchase price the tests expect on a bill: 95 for Rice from
        // supplier 1, but 100 for the same Rice from supplier 2.
        m_db.execute("INSERT INTO productSupplier VALUES ('5-1', 5, 1, 95, 130, 120), "
                     "('5-2', 5, 2, 100, 130, 120), ('6-1', 6, 1, 60, 90, 80)");
        // Links '5-2' and '6-1' get no inventory row on purpose of the tests below, which check
        // that a first purchase creates one and that a missing one is listed as 0.
        m_db.execute("INSERT INTO inventory (productId, productSupplierId, currentStock) VALUES "
                     "(5, '5-1', 10)");
        m_wrapper.reset(createScreen("purchase", {m_db, {1, "Meera", "admin"}, {}, {}}));
        // The registry hands back a plain QWidget, so the page is looked up among its children. A
        // null result is caught by the ASSERT in the first test.
        m_page = m_wrapper->findChild<PurchasePageSimple*>();
        m_wrapper->resize(1400, 800);
        m_wrapper->show();
        QApplication::setActiveWindow(m_wrapper.get());
    }
    // The screen was built over m_db, so it is destroyed before the base class takes the database
    // down. Resetting the dialog implementation drops a lambda that refers to a finished test's
    // local variable.
    void TearDown() override {
        m_wrapper.reset();
        SaveFileDialog::setImplementation({});
        DatabaseTest::TearDown();
    }
    const BillModel& bill() const { return m_page->controller().bill(); }
    PartyPickerField* suppliers() const { return m_page->partyField(); }
    // Picked as a user does: into the field, part of the name typed, the entry clicked.
    void chooseSupplier(const QString& name) {
        suppliers()->setFocus();
        // Four characters are enough to narrow the list: supplier 2 is found by typing "Nilg". The
        // entry is then clicked by its full name.
        typeSearch(suppliers(), name.left(4));
        clickEntry(suppliers(), name);
    }
    // setText replaces whatever an earlier refused scan left in the field, so codes don't run
    // together. Return is what submits the code.
    void scan(const QString& code) {
        m_page->scanField()->setFocus();
        m_page->scanField()->setText(code);
        QTest::keyClick(m_page->scanField(), Qt::Key_Return);
    }
    double stockOf(const QString& link) {
        const auto row = m_db.queryFirst(
            "SELECT currentStock FROM inventory WHERE productSupplierId = ?", {link});
        // -999 stands for a link with no inventory row, which keeps that case apart from a row
        // whose stock is 0.
        return row ? row->value("currentStock").toDouble() : -999;
    }

    std::unique_ptr<QWidget> m_wrapper;
    // Borrowed from m_wrapper, which owns the page; it must not be used once the wrapper is reset.
    PurchasePageSimple* m_page = nullptr;
};

TEST_F(PurchasePageTest, OnlyActiveSuppliersAndOnlyTheChosenSuppliersProducts) {
    ASSERT_TRUE(m_page);
    EXPECT_TRUE(suppliers()->text().isEmpty());
    EXPECT_EQ(suppliers()->placeholderText(), "Select Supplier");
    suppliers()->setFocus();
    EXPECT_EQ(listed(suppliers()), QStringList({"Kerala Traders", "Nilgiri Estates"}))
        << "entering the field lists the active suppliers";
    EXPECT_FALSE(m_page->scanField()->isEnabled());
    EXPECT_EQ(m_page->scanField()->placeholderText(), "Select supplier first");
    EXPECT_TRUE(m_page->controller().invoiceNumber().isEmpty());

    chooseSupplier("Nilgiri Estates");
    EXPECT_TRUE(m_page->scanField()->isEnabled());
    EXPECT_EQ(m_page->findChild<QLineEdit*>("invoiceNumberField")->text(), "PINV-2025-0001");
    // 8906 is Dal, which only supplier 1 sells. The bill stays empty and the refused code stays in
    // the field.
    scan("8906");
    EXPECT_TRUE(bill().isEmpty()) << "another supplier's product";
    EXPECT_EQ(m_page->scanField()->text(), "8906");
    scan("  8905 ");
    ASSERT_EQ(bill().lines().size(), 1) << "surrounding spaces still match";
    EXPECT_EQ(bill().lines()[0].productSupplierId.toString(), "5-2");
    EXPECT_EQ(bill().lines()[0].price, 100.0) << "the supplier's purchase price";
    EXPECT_EQ(bill().lines()[0].HSNCode.toString(), "1006");

    // The supplier stays locked while any line remains.
    scan("8905");
    // The second scan of 8905 raised the quantity of the existing line to 2 instead of adding a
    // line. Decreasing brings it to 1 and the supplier stays locked; deleting that one line
    // empties the bill and unlocks the field.
    EXPECT_FALSE(suppliers()->isEnabled());
    BillLineTable* table = m_page->lineTable();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->decreasePoint(0));
    EXPECT_FALSE(suppliers()->isEnabled());
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->deletePoint(0));
    EXPECT_TRUE(suppliers()->isEnabled());
    chooseSupplier("Kerala Traders");
    scan("8906");
    EXPECT_EQ(bill().lines().size(), 1);
}

TEST_F(PurchasePageTest, AFlatDiscountThatIsNoAmountIsRefusedBesideTheField) {
    chooseSupplier("Nilgiri Estates");
    scan("8905");
    BillTotalsPanel* panel = m_page->totalsPanel();
    auto* refusal = panel->findChild<QLabel*>("flatDiscountRefusal");
    ASSERT_TRUE(refusal);
    // Two kinds of refusal are covered: text that is no number, and a number below zero.
    for (const char* typed : {"1a0", "-5"}) {
        panel->flatDiscountField()->clear();
        QTest::keyClicks(panel->flatDiscountField(), typed);
        EXPECT_TRUE(refusal->isVisible()) << typed;
        EXPECT_EQ(refusal->text(), "Flat Discount must be an amount such as 10.50");
        // F2 asks for a save while the bad amount is still in the panel. The page must answer with
        // the same wording as the label and write no purchase.
        QTest::keyClick(m_page->scanField(), Qt::Key_F2);
        EXPECT_EQ(m_page->lastMessage(), "Flat Discount must be an amount such as 10.50");
        EXPECT_EQ(count("SELECT * FROM purchaseMasters"), 0) << typed;
    }
    panel->flatDiscountField()->clear();
    QTest::keyClicks(panel->flatDiscountField(), "10");
    EXPECT_FALSE(refusal->isVisible());
}

// Follows one purchase from scan to payment and then repeats it, because the stock check at the
// end depends on the record the first save created.
TEST_F(PurchasePageTest, TaxOnTopSavesRaisedStockOnTheOwnLinkAndPaysTheTotal) {
    chooseSupplier("Nilgiri Estates");
    scan("8905");
    scan("8905");
    BillTotalsPanel* panel = m_page->totalsPanel();
    // Two Rice at 100 give 200.00. The 10% product discount takes off 20.00, leaving 180.00, and
    // 18% of 180 is the 32.40 shown as tax. The total stays 180.00 because that tax is displayed
    // without being added.
    EXPECT_EQ(panel->valueOf("Sub Total"), "200.00");
    EXPECT_EQ(panel->valueOf("Total Discount"), "20.00");
    EXPECT_EQ(panel->valueOf("Total Tax (Incl.)"), "32.40");
    EXPECT_EQ(panel->valueOf("Total Amount"), "180.00") << "tax is not added";
    panel->flatDiscountField()->clear();
    QTest::keyClicks(panel->flatDiscountField(), "10");
    // The flat discount comes off the total alone: 180 - 10 = 170.
    EXPECT_EQ(panel->valueOf("Total Amount"), "170.00");

    QTest::keyClick(m_page->scanField(), Qt::Key_F2);
    EXPECT_EQ(m_page->lastMessage(), "Purchase saved successfully (PINV-2025-0001)");
    const DbRow master = *m_db.queryFirst("SELECT * FROM purchaseMasters");
    // Stored net of the flat discount, which the discount total counts.
    EXPECT_NEAR(master.value("purchaseValue").toDouble(), 170.0, 1e-9);
    // Tax is still 18% of 180, so the flat discount doesn't lower it. The stored discount is 20
    // from the product plus the flat 10, which makes 30.
    EXPECT_NEAR(master.value("totalTaxAmount").toDouble(), 32.4, 1e-9);
    EXPECT_NEAR(master.value("totalDiscountAmount").toDouble(), 30.0, 1e-9);
    EXPECT_EQ(master.value("supplierId").toInt(), 2);
    const DbRow detail = *m_db.queryFirst("SELECT * FROM purchaseDetails");
    EXPECT_EQ(detail.value("purchasePrice").toDouble(), 100.0);
    EXPECT_NEAR(detail.value("taxAmount").toDouble(), 32.4, 1e-9);
    // Both scans share one ledger row with qty 2, booked on the link of the chosen supplier.
    EXPECT_EQ(count("SELECT * FROM stockLedger WHERE invoiceType = 'Purchase' AND stockStatus = "
                    "'In' AND qty = 2 AND productSupplierId = '5-2'"),
              1);
    EXPECT_EQ(stockOf("5-2"), 2.0) << "a first purchase creates the link's record";
    // Supplier 1 sells the same product, and its stock must keep the seeded 10.
    EXPECT_EQ(stockOf("5-1"), 10.0);

    QTest::keyClick(m_page->scanField(), Qt::Key_F2);
    EXPECT_EQ(count("SELECT * FROM purchaseMasters"), 1) << "F2 after saving does nothing";

    // The click returns with the dialog still open, which is what lets the test find it as a child
    // of the page and operate it.
    QTest::mouseClick(panel->payButton(), Qt::LeftButton);
    auto* dialog = m_page->findChild<PaymentDialog*>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->amountText(), "Total amount: 170.00");
    dialog->methodField()->setCurrentText("Bank Transfer");
    QTest::mouseClick(dialog->findChild<QPushButton*>("confirmPaymentButton"), Qt::LeftButton);
    EXPECT_EQ(m_page->lastMessage(), "Payment processed successfully");
    const DbRow payment = *m_db.queryFirst("SELECT * FROM payment");
    EXPECT_EQ(payment.value("flag").toString(), "purchase");
    EXPECT_EQ(payment.value("paymentStatus").toString(), "paid");
    EXPECT_EQ(payment.value("paymentMethod").toString(), "Bank Transfer");
    EXPECT_NEAR(payment.value("paymentAmount").toDouble(), 170.0, 1e-9);
    // Paying writes in two places: a payment row flagged 'purchase' and the status of the purchase
    // itself.
    EXPECT_EQ(m_db.queryFirst("SELECT status FROM purchaseMasters")->value("status").toString(),
              "paid");
    // Back to fresh: no supplier, nothing to scan.
    EXPECT_TRUE(bill().isEmpty());
    EXPECT_TRUE(suppliers()->text().isEmpty());
    EXPECT_FALSE(m_page->scanField()->isEnabled());

    // A second purchase of the product adds to the same record.
    chooseSupplier("Nilgiri Estates");
    scan("8905");
    // The panel pointer taken before the payment still serves here, so the page has to clear its
    // widgets for a new bill and not replace them.
    QTest::mouseClick(panel->saveButton(), Qt::LeftButton);
    // 2 from the first purchase plus 1 now. The row count shows that the existing inventory record
    // was updated and no second one inserted.
    EXPECT_EQ(stockOf("5-2"), 3.0);
    EXPECT_EQ(count("SELECT * FROM inventory WHERE productSupplierId = '5-2'"), 1);
}

TEST_F(PurchasePageTest, DeactivatedSupplierOrFailingWriteLeavesNothingWritten) {
    chooseSupplier("Kerala Traders");
    scan("8906");
    // The supplier was active when chosen, so this passes only if the save looks at the status
    // again and doesn't rely on the earlier choice.
    m_db.execute("UPDATE supplier SET activeOrNot = 'Inactive' WHERE supplierId = 1");
    QTest::mouseClick(m_page->totalsPanel()->saveButton(), Qt::LeftButton);
    EXPECT_EQ(m_page->lastMessage(), "This supplier is no longer active; choose another supplier");
    m_db.execute("UPDATE supplier SET activeOrNot = 'Active' WHERE supplierId = 1");
    // The trigger makes the stock ledger insert fail in the middle of a save. No master, detail or
    // inventory row may remain, so the writes have to succeed or vanish together.
    m_db.execute("CREATE TRIGGER full BEFORE INSERT ON stockLedger BEGIN "
                 "SELECT RAISE(ABORT, 'database or disk is full'); END");
    QTest::mouseClick(m_page->totalsPanel()->saveButton(), Qt::LeftButton);
    EXPECT_TRUE(m_page->lastMessage().startsWith("Error saving purchase: "));
    EXPECT_TRUE(m_console->contains(m_page->lastMessage()));
    EXPECT_EQ(count("SELECT * FROM purchaseMasters") + count("SELECT * FROM purchaseDetails"), 0);
    EXPECT_EQ(stockOf("6-1"), -999);
    // After a failed write the bill counts as unsaved and the button stays enabled, so the user
    // can try again.
    EXPECT_FALSE(m_page->controller().isSaved());
    EXPECT_TRUE(m_page->totalsPanel()->saveButton()->isEnabled());
}

TEST_F(PurchasePageTest, ProductListOffersTheSuppliersProductsAtPurchasePrices) {
    chooseSupplier("Kerala Traders");
    QTest::mouseClick(m_page->findChild<QToolButton*>("showAllProducts"), Qt::LeftButton);
    auto* dialog = m_page->findChild<ProductListDialog*>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), "Select Product");
    RowTableView* list = dialog->list();
    // Supplier 1 has two links, '5-1' and '6-1'. Columns 2 and 3 show the stock and the purchase
    // price.
    ASSERT_EQ(list->model()->rowCount(), 2);
    EXPECT_EQ(list->cellText(0, 0), "Rice");
    EXPECT_EQ(list->cellText(0, 2), "10");
    EXPECT_EQ(list->cellText(0, 3), "₹95");
    EXPECT_EQ(list->cellText(1, 2), "0") << "no stock record shows 0";
    // Row 1 is Dal, so choosing by row index has to put that same product on the bill.
    dialog->choose(1);
    ASSERT_EQ(bill().lines().size(), 1);
    EXPECT_EQ(bill().lines()[0].productName, "Dal");
}

TEST_F(PurchasePageTest, PurchaseInvoicePdfReadsBack) {
    m_db.execute("INSERT INTO company (companyName, companyAddress) VALUES ('Anand Stores', "
                 "'MG Road')");
    m_db.execute("UPDATE supplier SET GSTNumber = '33AABCN1234F1Z5', supplierAddress = 'Ooty' "
                 "WHERE supplierId = 2");
    QString savedAt;
    // Stands in for the file dialog and answers with a path in the test's documents folder. It
    // writes to savedAt by reference, which gives the test both the proposed name and the place to
    // read from.
    SaveFileDialog::setImplementation([&](QWidget*, const SaveFileRequest& request) {
        savedAt = documentsPath() + "/" + request.proposedName;
        return std::optional<QString>(savedAt);
    });
    chooseSupplier("Nilgiri Estates");
    scan("8905");
    // Saving comes first, and the file name and the text checked below both carry the invoice
    // number.
    QTest::mouseClick(m_page->totalsPanel()->saveButton(), Qt::LeftButton);
    QTest::mouseClick(m_page->totalsPanel()->pdfButton(), Qt::LeftButton);
    EXPECT_TRUE(savedAt.endsWith("PurchaseInvoice_PINV-2025-0001.pdf")) << savedAt.toStdString();
    QFile file(savedAt);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = orvanta::test::readPdf(file.readAll()).text;
    EXPECT_TRUE(text.contains("PURCHASE INVOICE")) << text.toStdString();
    EXPECT_TRUE(text.contains("Nilgiri Estates"));
    EXPECT_TRUE(text.contains("PINV-2025-0001"));
    EXPECT_TRUE(text.contains("Rice"));
    EXPECT_TRUE(text.contains("GSTIN: 33AABCN1234F1Z5"))
        << "the supplier's block carries its GSTIN";
    // 33 is also how the supplier's GSTIN begins; the update above sets no separate code.
    EXPECT_TRUE(text.contains("Code: 33"));
}

} // namespace

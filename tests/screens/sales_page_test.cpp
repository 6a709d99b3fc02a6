#include "db/master_data_operations.h"
#include "db/partial_payment_operations.h"
#include "screens/salesbarcode.h"
#include "support/test_database.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

class SalesPageTest : public orvanta::test::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        m_db.execute("INSERT INTO customer (customerName) VALUES ('Cash')");
        m_db.execute("INSERT INTO tax (taxId, taxName, taxPercentage) VALUES (1, 'GST 18%', 18)");
        m_db.execute("INSERT INTO discount (discountId, discountName, discountPercentage) "
                     "VALUES (1, 'Ten', 10)");
        // Tea (stock 2), Coffee (no stock), Repair (non-stock).
        m_db.execute("INSERT INTO products (productId, productName, barCodeNumber, nonStock, "
                     "taxId, discountId, uom) VALUES (1, 'Tea', '8901', 0, 1, 1, 'Packet'), "
                     "(2, 'Coffee', '8902', 0, 1, NULL, NULL), (3, 'Repair', '8903', 1, 1, NULL, "
                     "NULL)");
        m_db.execute("INSERT INTO productSupplier VALUES ('1-1', 1, 1, 90, 130, 118), "
                     "('2-1', 2, 1, 90, 130, 150), ('3-1', 3, 1, 0, 0, 500)");
        m_db.execute("INSERT INTO inventory (productId, productSupplierId, currentStock) VALUES "
                     "(1, '1-1', 2), (2, '2-1', 0)");
        m_page = std::make_unique<SalesPageSimple>(m_db, "Meera", 1);
        m_page->resize(1400, 800);
        m_page->show();
    }
    void TearDown() override {
        m_page.reset();
        DatabaseTest::TearDown();
    }
    void scan(const QString& code) {
        m_page->scanField()->setText(code);
        m_page->_handleBarcodeOrSearch();
    }
    qsizetype traces() {
        return count("SELECT * FROM salesMasters") + count("SELECT * FROM salesDetails") +
               count("SELECT * FROM stockLedger");
    }

    std::unique_ptr<SalesPageSimple> m_page;
};

TEST_F(SalesPageTest, OpensWithTheFirstCustomerAndAPreviewedNumber) {
    EXPECT_FALSE(m_page->selectedCustomerId().isNull());
    EXPECT_EQ(m_page->findChild<QLineEdit*>("invoiceNumberField")->text(), "SINV-2025-0001");
    QStringList offered;
    for (const DbRow& row : m_page->saleable().rows())
        offered.append(row.value("productName").toString());
    EXPECT_EQ(offered, QStringList({"Tea", "Repair"})) << "no stock, not offered";
}

TEST_F(SalesPageTest, TwoScansMakeQuantityTwoAndTheThirdIsRefused) {
    scan("8901");
    EXPECT_TRUE(m_page->scanField()->text().isEmpty());
    scan("8901");
    scan("8901");
    ASSERT_EQ(m_page->bill().lines().size(), 1);
    EXPECT_EQ(m_page->bill().lines()[0].quantity, 2);
    EXPECT_EQ(m_page->lastMessage(), "Insufficient stock for Tea. Available: 2");
    scan("8902");
    EXPECT_EQ(m_page->bill().lines().size(), 1) << "a product without stock is not sold";
    EXPECT_EQ(m_page->scanField()->text(), "8902") << "an unknown code stays for correction";

    m_page->_decreaseQuantity(0);
    m_page->_decreaseQuantity(0);
    EXPECT_TRUE(m_page->bill().lines().isEmpty());
}

TEST_F(SalesPageTest, ScannerBurstsWithEnterAddOneLineEach) {
    m_db.execute("UPDATE inventory SET currentStock = 100 WHERE productId = 1");
    m_page->_clearCart();
    QApplication::setActiveWindow(m_page.get());
    m_page->scanField()->setFocus();
    for (int i = 0; i < 20; ++i) {
        QTest::keyClicks(m_page->scanField(), i % 4 == 3 ? "8903" : "8901");
        QTest::keyClick(m_page->scanField(), Qt::Key_Return);
    }
    ASSERT_EQ(m_page->bill().lines().size(), 2);
    EXPECT_EQ(m_page->bill().lines()[0].quantity, 15);
    EXPECT_EQ(m_page->bill().lines()[1].quantity, 5);
    EXPECT_TRUE(m_page->scanField()->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), m_page->scanField());
}

TEST_F(SalesPageTest, SaveWritesTheWholeInvoiceUnderOneNumber) {
    scan("8901");
    scan("8901");
    scan("8903");
    m_page->_saveSale();
    ASSERT_TRUE(m_page->isSaved()) << m_page->lastMessage().toStdString();
    EXPECT_EQ(m_page->lastMessage(), "Sales saved successfully (SINV-2025-0001)");
    const DbRow master = *m_db.queryFirst("SELECT * FROM salesMasters");
    EXPECT_EQ(master.value("salesInvoiceId").toString(), "SINV-2025-0001");
    EXPECT_EQ(master.value("status").toString(), "pending");
    EXPECT_NEAR(master.value("salesValue").toDouble(), 212.4 + 500, 1e-9);
    EXPECT_EQ(count("SELECT * FROM salesDetails WHERE salesInvoiceId = 'SINV-2025-0001'"), 2);
    EXPECT_EQ(count("SELECT * FROM stockLedger WHERE invoiceNumber = 'SINV-2025-0001' AND "
                    "stockStatus = 'Out'"),
              2);
    EXPECT_EQ(m_db.queryFirst("SELECT currentStock FROM inventory WHERE productId = 1")
                  ->value("currentStock")
                  .toDouble(),
              0.0);
}

TEST_F(SalesPageTest, StockSoldElsewhereStopsTheSaveAndNothingIsWritten) {
    scan("8903");
    scan("8901");
    scan("8901");
    m_db.execute("UPDATE inventory SET currentStock = 1 WHERE productId = 1");
    m_page->_saveSale();
    EXPECT_FALSE(m_page->isSaved());
    EXPECT_EQ(m_page->lastMessage(), "Error saving sales: Exception: Insufficient stock for Tea");
    EXPECT_EQ(traces(), 0);
}

TEST_F(SalesPageTest, PaymentOfTheTotalAfterFlatDiscountMarksThePaidInvoice) {
    scan("8901");
    scan("8901");
    m_page->findChild<QLineEdit*>("flatDiscountField")->setText("12.40");
    EXPECT_NEAR(m_page->totalAmount(), 200.0, 1e-9);
    m_page->_saveSale();
    m_page->_confirmPayment("UPI");
    EXPECT_EQ(m_page->lastMessage(), "Payment processed successfully");
    const DbRow payment = *m_db.queryFirst("SELECT * FROM payment");
    EXPECT_NEAR(payment.value("paymentAmount").toDouble(), 200.0, 1e-9);
    EXPECT_EQ(payment.value("paymentMethod").toString(), "UPI");
    EXPECT_EQ(payment.value("flag").toString(), "sales");
    const DbRow master = *m_db.queryFirst("SELECT status, TotalPaid FROM salesMasters");
    EXPECT_EQ(master.value("status").toString(), "paid");
    EXPECT_EQ(master.value("TotalPaid").toDouble(), 0.0);
    EXPECT_EQ(m_page->paymentMethod(), "UPI") << "the method stays for the next bill";
    EXPECT_TRUE(m_page->bill().lines().isEmpty());
    EXPECT_EQ(m_page->findChild<QLineEdit*>("invoiceNumberField")->text(), "SINV-2025-0002");
}

TEST_F(SalesPageTest, FailedStatusUpdateTakesThePaymentBack) {
    scan("8901");
    m_page->_saveSale();
    m_db.execute("CREATE TRIGGER no_status BEFORE UPDATE OF status ON salesMasters BEGIN "
                 "SELECT RAISE(ABORT, 'locked'); END");
    m_page->_confirmPayment("Cash");
    EXPECT_EQ(m_page->lastMessage(), "Payment failed: Exception: Failed to update sales status");
    EXPECT_EQ(count("SELECT * FROM payment"), 0);
    EXPECT_TRUE(m_page->isSaved()) << "the bill stays on screen, saved";
}

TEST_F(SalesPageTest, SuggestionsNeverSwallowTheScan) {
    m_page->scanField()->setFocus();
    QApplication::setActiveWindow(m_page.get());
    QTest::keyClicks(m_page->scanField(), "te");
    m_page->showSuggestions();
    ASSERT_TRUE(m_page->suggestionList()->isVisible());
    EXPECT_TRUE(m_page->suggestionList()->item(0)->text().startsWith("Tea"));
    m_page->scanField()->setText("8901");
    QTest::keyClick(m_page->scanField(), Qt::Key_Return);
    EXPECT_EQ(m_page->bill().lines().size(), 1);
    EXPECT_FALSE(m_page->suggestionList()->isVisible());
}

} // namespace

#include "screens/purchase_return_page_simple.h"
#include "screens/sales_page_simple.h"
#include "screens/sales_return_page_simple.h"
#include "support/test_database.h"
#include "widgets/bill_line_table.h"
#include "widgets/bill_totals_panel.h"
#include "widgets/product_scan_field.h"
#include "widgets/quantity_dialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

// The return screens driven through their controls: the invoice field, the
// scan field, the quantity dialog and the panel's buttons.
class ReturnPagesTest : public orvanta::test::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        m_db.execute("INSERT INTO customer (customerId, customerName) VALUES (1, 'cash')");
        m_db.execute("INSERT INTO supplier (supplierId, supplierName, activeOrNot) VALUES "
                     "(1, 'Nilgiri Traders', 'Active')");
        m_db.execute("INSERT INTO tax (taxId, taxName, taxPercentage) VALUES (1, 'GST 18%', 18)");
        m_db.execute("INSERT INTO products (productId, productName, barCodeNumber, nonStock, "
                     "taxId) VALUES (1, 'Tea', '8901', 0, 1), (2, 'Coffee', '8902', 0, 1)");
        m_db.execute("INSERT INTO productSupplier VALUES ('1-1', 1, 1, 100, 130, 118), "
                     "('2-1', 2, 1, 90, 130, 150)");
        m_db.execute("INSERT INTO inventory (productId, productSupplierId, currentStock) VALUES "
                     "(1, '1-1', 10), (2, '2-1', 10)");
    }
    template <typename Page> void scan(Page& page, const QString& code) {
        page.scanField()->setText(code);
        QTest::keyClick(page.scanField(), Qt::Key_Return);
    }
    void typeInvoice(ReturnEntryScreen& page, const QString& number) {
        page.invoiceField()->setFocus();
        page.invoiceField()->setText(number);
        QTest::keyClick(page.invoiceField(), Qt::Key_Return);
    }
    void click(QPushButton* button) {
        ASSERT_TRUE(button->isEnabled()) << button->text().toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }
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
    EXPECT_EQ(page.partyField()->comboBox()->currentText(), "cash");
    EXPECT_EQ(page.findChild<QLineEdit*>("invoiceNumberField")->text(), "SRINV-2025-0001");
    typeInvoice(page, "SINV-2025-0001");
    ASSERT_EQ(page.controller().originInvoiceId(), "SINV-2025-0001");
    scan(page, "8902");
    EXPECT_EQ(page.lastMessage(), "Coffee is not on invoice SINV-2025-0001");
    scan(page, "8901");
    scan(page, "8901");
    EXPECT_FALSE(page.invoiceField()->isEnabled()) << "the invoice is fixed while lines exist";
    EXPECT_FALSE(page.partyField()->comboBox()->isEnabled());
    click(page.totalsPanel()->saveButton());
    EXPECT_EQ(page.lastMessage(), "SalesReturn saved successfully (SRINV-2025-0001)");
    EXPECT_EQ(stockOf("1-1"), 9);
    EXPECT_EQ(count("SELECT * FROM stockLedger WHERE invoiceType = 'SalesReturn' AND "
                    "stockStatus = 'In' AND qty = '2'"),
              1);

    click(page.totalsPanel()->newButton());
    EXPECT_EQ(page.invoiceField()->text(), "");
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
    table->setCurrentIndex(table->model()->index(0, BillLineModel::ProductColumn));
    QTest::keyClick(table, Qt::Key_Return);
    auto* dialog = page.findChild<QuantityDialog*>();
    ASSERT_TRUE(dialog && dialog->isVisible());
    QStringList captions;
    for (QLabel* label : dialog->findChildren<QLabel*>())
        captions.append(label->text());
    EXPECT_TRUE(captions.contains("Maximum allowed: 1")) << captions.join('|').toStdString();
    dialog->field()->setText("2");
    QTest::mouseClick(dialog->findChild<QPushButton*>("updateButton"), Qt::LeftButton);
    EXPECT_EQ(page.lastMessage(), "Quantity must be between 1 and 1.0");
    EXPECT_TRUE(dialog->isVisible());
    dialog->reject();
    click(page.totalsPanel()->saveButton());
    EXPECT_EQ(count("SELECT * FROM salesReturnMasters"), 2);
    EXPECT_EQ(stockOf("1-1"), 10);
}

// The purchase return: no scanning before one of the supplier's invoices is
// chosen; a typed number that is not one of them is no invoice; the saved
// debit note lowers stock on the bought link and stores the shown total.
TEST_F(ReturnPagesTest, PurchaseReturnAgainstTheSuppliersInvoice) {
    m_db.execute("INSERT INTO purchaseMasters (purchaseInvoiceId, supplierId, purchaseValue) "
                 "VALUES ('PINV-2025-0004', 1, 300)");
    m_db.execute("INSERT INTO purchaseDetails (purchaseInvoiceId, productId, quantity, "
                 "purchasePrice, taxAmount, discountAmount, productSupplierId, serialNumber) "
                 "VALUES ('PINV-2025-0004', 1, 3, 100, 54, 0, '1-1', 1)");
    PurchaseReturnPageSimple page(m_db, "Meera", 1);
    page.show();
    EXPECT_FALSE(page.scanField()->isEnabled());
    QComboBox* suppliers = page.partyField()->comboBox();
    suppliers->setCurrentIndex(1);
    emit suppliers->activated(1); // as a pick from the list does
    ASSERT_EQ(page.controller().partyId().toInt(), 1);
    EXPECT_FALSE(page.scanField()->isEnabled());
    EXPECT_EQ(page.scanField()->placeholderText(), "Select purchase invoice first");

    typeInvoice(page, "pinv-2025-0004");
    EXPECT_EQ(page.controller().originInvoiceId(), "");
    EXPECT_FALSE(page.scanField()->isEnabled());
    typeInvoice(page, "PINV-2025-0004");
    ASSERT_TRUE(page.scanField()->isEnabled());
    scan(page, "8901");
    scan(page, "8901");
    // 200.00 with its 18 % on top, as the purchase charged it.
    EXPECT_EQ(page.findChild<QLabel*>("billAmount")->text(), "₹236.00");
    page.saveReturn();
    EXPECT_EQ(page.lastMessage(), "PurchaseReturn saved successfully (PRINV-2025-0001)");
    EXPECT_EQ(stockOf("1-1"), 8);
    EXPECT_EQ(m_db.queryFirst("SELECT purchaseReturnValue FROM purchaseReturnMasters")
                  ->value("purchaseReturnValue")
                  .toDouble(),
              236.0);
}

} // namespace

/*
 * Checks when the sales counter prints a receipt, when it opens the cash drawer, and what the user
 * sees if the printer fails. A fake printer listens on a local port and collects jobs, which a
 * decoder turns into an image width, a number of cuts and a number of drawer kicks. Printer
 * settings are stored before the page is opened, and a sale is scanned, saved and paid in that
 * order. Results from the printer arrive later than the click that caused them, so tests wait for
 * jobs or messages.
 */
#include "platform/settings.h"
#include "screens/invoice_detail_page.h"
#include "screens/sales_page_simple.h"
#include "support/esc_pos_decoder.h"
#include "support/fake_receipt_printer.h"
#include "support/test_database.h"
#include "widgets/bill_totals_panel.h"
#include "widgets/message_bar.h"
#include "widgets/payment_dialog.h"
#include "widgets/product_scan_field.h"
#include "widgets/receipt_preview_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace orvanta;
using orvanta::test::decodeEscPos;
using orvanta::test::FakeReceiptPrinter;

namespace {

// The counter with a dozen products and the receipt printer as a test sets it.
class ReceiptCounterTest : public orvanta::test::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        m_db.execute("INSERT INTO customer (customerName) VALUES ('Walk-in Customer')");
        m_db.execute("INSERT OR REPLACE INTO tax (taxId, taxName, taxPercentage) VALUES (1, 'GST 18%', 18)");
        // Product i has barcode 8900 + i, so codes run from 8901 to 8912. Names mix Latin and
        // Devanagari script, which puts both on the receipts.
        for (int i = 1; i <= 12; ++i) {
            m_db.execute(
                "INSERT INTO products (productId, productName, barCodeNumber, nonStock, "
                "taxId) VALUES (?, ?, ?, 1, 1)",
                QVariantList{
                    i, QString(QStringLiteral("Product %1 ").arg(i) + QString::fromUtf8("चाय")),
                    QString::number(8900 + i)});
            m_db.execute("INSERT INTO productSupplier VALUES (?, ?, 1, 90, 130, ?)",
                         QVariantList{QStringLiteral("%1-1").arg(i), i, 100 + i});
        }
    }
    // The page works on m_db, so it is destroyed before the base class takes the database down.
    void TearDown() override {
        m_page.reset();
        DatabaseTest::TearDown();
    }
    // Stores the settings before creating the page, so the counter opens with them in place. The
    // value 80 goes with the 576-pixel receipts checked below; a later test uses 58 and expects
    // 384.
    void openCounter(const QString& printer, bool autoPrint, bool drawer) {
        ASSERT_TRUE(Settings::setReceiptPrinterValues({printer, 80, autoPrint, true, drawer}));
        m_page = std::make_unique<SalesPageSimple>(m_db, "Meera", 1);
        m_page->resize(1400, 800);
        m_page->show();
        QApplication::setActiveWindow(m_page.get());
    }
    void scan(const QString& code) {
        m_page->scanField()->setText(code);
        QTest::keyClick(m_page->scanField(), Qt::Key_Return);
    }
    // Scans `lines` products, saves and pays with `method` through the dialog.
    void sell(int lines, const QString& method) {
        for (int i = 1; i <= lines; ++i)
            scan(QString::number(8900 + i));
        // Saving has to come before paying, because the payment belongs to a saved invoice.
        QTest::mouseClick(m_page->totalsPanel()->saveButton(), Qt::LeftButton);
        QTest::mouseClick(m_page->totalsPanel()->payButton(), Qt::LeftButton);
        // The pay click returns while the dialog is open, so it can be looked up and filled in
        // here.
        auto* dialog = m_page->findChild<PaymentDialog*>();
        ASSERT_TRUE(dialog && dialog->isVisible());
        dialog->methodField()->setCurrentText(method);
        QTest::mouseClick(dialog->findChild<QPushButton*>("confirmPaymentButton"), Qt::LeftButton);
    }
    MessageBar* messages() const { return m_page->findChild<MessageBar*>(); }

    std::unique_ptr<SalesPageSimple> m_page;
};

TEST_F(ReceiptCounterTest, ACashSalePrintsOneReceiptAndKicksTheDrawerOnceAndF8Reprints) {
    FakeReceiptPrinter printer;
    // The fake printer must already be listening, since its address goes into the settings.
    openCounter(printer.url(), true, true);
    EXPECT_FALSE(m_page->printReceiptButton()->isEnabled()) << "no bill paid yet";
    EXPECT_EQ(m_page->printReceiptButton()->text(), "Print Receipt (F8)");
    sell(3, "Cash");
    // waitForJobs counts from the printer's start, so later waits ask for 2 and 3 and the newest
    // job sits at index 1 and 2.
    ASSERT_TRUE(printer.waitForJobs(1));
    const auto first = decodeEscPos(printer.jobs().first());
    EXPECT_TRUE(first.error.isEmpty()) << first.error.toStdString();
    EXPECT_EQ(first.image.width(), 576);
    EXPECT_EQ(first.drawerKicks, 1);
    EXPECT_EQ(first.cuts, 1);
    // The message comes after the job has been sent, so the event loop has to run until it
    // appears.
    EXPECT_TRUE(QTest::qWaitFor([this] { return messages()->lastMessage() == "Receipt printed"; }));
    EXPECT_EQ(count("SELECT * FROM payment WHERE paymentMethod = 'Cash'"), 1);

    // F8 reprints the last bill; the drawer stays shut.
    ASSERT_TRUE(m_page->printReceiptButton()->isEnabled());
    QApplication::setActiveWindow(m_page.get()); // back from the payment dialog
    m_page->scanField()->setFocus();
    QTest::keyClick(m_page->scanField(), Qt::Key_F8);
    ASSERT_TRUE(printer.waitForJobs(2));
    // Auto-print and the drawer are both still switched on; the kick is missing because this is a
    // reprint and no new cash payment.
    const auto again = decodeEscPos(printer.jobs().at(1));
    EXPECT_EQ(again.drawerKicks, 0);
    EXPECT_TRUE(again.image == first.image) << "the same receipt";

    // A card payment opens no drawer.
    sell(1, "Card");
    ASSERT_TRUE(printer.waitForJobs(3));
    EXPECT_EQ(decodeEscPos(printer.jobs().at(2)).drawerKicks, 0);
}

TEST_F(ReceiptCounterTest, WithoutAutoPrintNothingPrintsUntilAsked) {
    FakeReceiptPrinter printer;
    openCounter(printer.url(), false, true);
    sell(1, "Cash");
    // This wait is expected to run out: 300 ms pass without a job. The next check is stricter, as
    // not even a connection may have been opened.
    EXPECT_FALSE(printer.waitForJobs(1, 300));
    EXPECT_EQ(printer.connections(), 0);
    QTest::mouseClick(m_page->printReceiptButton(), Qt::LeftButton);
    ASSERT_TRUE(printer.waitForJobs(1));
    EXPECT_EQ(decodeEscPos(printer.jobs().first()).drawerKicks, 0) << "a reprint never kicks";
}

// Covers a printer that accepts the connection and then takes no data, where a blocking write
// would hold up the counter.
TEST_F(ReceiptCounterTest, APrinterThatNeverReadsLeavesTheCounterReadyAndIsReported) {
    FakeReceiptPrinter printer(FakeReceiptPrinter::Mode::NeverReads);
    openCounter(printer.url(), true, false);
    for (int i = 1; i <= 12; ++i)
        scan(QString::number(8900 + i));
    QTest::mouseClick(m_page->totalsPanel()->saveButton(), Qt::LeftButton);
    QTest::mouseClick(m_page->totalsPanel()->payButton(), Qt::LeftButton);
    auto* dialog = m_page->findChild<PaymentDialog*>();
    ASSERT_TRUE(dialog);

    // The timer spans the payment click and the next scan, the two moments where waiting on the
    // printer would be felt.
    QElapsedTimer ready;
    ready.start();
    QTest::mouseClick(dialog->findChild<QPushButton*>("confirmPaymentButton"), Qt::LeftButton);
    scan("8901");
    const qint64 elapsed = ready.elapsed();
    // Waiting on the printer would take its 5 s write time-out; the bound is far
    // under that and far over a loaded or sanitised run's own pace.
    EXPECT_LT(elapsed, 1500) << "the next scan waits for no printer";
    // One line means the scan went to a new bill and wasn't added to the twelve lines just paid.
    EXPECT_EQ(m_page->controller().bill().lines().size(), 1);
    EXPECT_EQ(count("SELECT * FROM salesMasters WHERE status = 'paid'"), 1);

    // Reported within the connect and write time-outs (3 s + 5 s) and a margin.
    const QString expected = QStringLiteral("Receipt not printed: Receipt printer at 127.0.0.1:%1 "
                                            "stopped taking data: check the paper and the cable")
                                 .arg(printer.port());
    // Starts only after the scan has been measured. The 10 s wait is longer than the 9 s limit, so
    // a message that comes slightly late fails on its time and not as missing.
    QElapsedTimer reported;
    reported.start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return messages()->lastMessage() == expected; }, 10000))
        << messages()->lastMessage().toStdString();
    EXPECT_LT(reported.elapsed(), 9000);
    // A single connection shows that the page doesn't try again on its own; a new attempt is left
    // to the Retry button.
    EXPECT_EQ(printer.connections(), 1);
    ASSERT_TRUE(messages()->actionButton());
    EXPECT_TRUE(messages()->actionButton()->isVisible());
    EXPECT_EQ(messages()->actionButton()->text(), "Retry");
}

TEST_F(ReceiptCounterTest, AnUnreachablePrinterIsNamedAndRetryPrintsOnceItAnswers) {
    quint16 port = 0;
    {
        // Borrows a free port and gives it up at the end of the scope, which leaves an address
        // where nothing listens.
        FakeReceiptPrinter gone;
        port = gone.port();
    }
    openCounter(QStringLiteral("tcp://127.0.0.1:%1").arg(port), true, true);
    sell(2, "Cash");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return messages()->lastMessage() ==
                   QStringLiteral("Receipt not printed: Receipt printer not reachable at "
                                  "127.0.0.1:%1")
                       .arg(port);
        },
        6000))
        << messages()->lastMessage().toStdString();
    EXPECT_EQ(count("SELECT * FROM salesMasters WHERE status = 'paid'"), 1) << "paid regardless";

    // A printer now appears on the very port that refused before, so Retry can succeed without a
    // change of settings.
    FakeReceiptPrinter back(FakeReceiptPrinter::Mode::Records, port);
    QPushButton* retry = messages()->actionButton();
    ASSERT_TRUE(retry && retry->isVisible());
    QTest::mouseClick(retry, Qt::LeftButton);
    // The button must go as soon as it is clicked, before the new attempt has finished.
    EXPECT_FALSE(retry->isVisible());
    ASSERT_TRUE(back.waitForJobs(1));
    // Unlike a reprint, this job still owes the kick: the cash payment's first job never reached
    // the printer, so the drawer is opened now.
    EXPECT_EQ(decodeEscPos(back.jobs().first()).drawerKicks, 1)
        << "the drawer did not open the first time";
}

TEST_F(ReceiptCounterTest, TheDetailWindowPrintsTheReceiptOrPreviewsItWithoutAPrinter) {
    // An empty printer address means that no printer is set up. The sale below is saved but not
    // paid, and its receipt is still available from the detail window.
    openCounter(QString(), false, false);
    scan("8901");
    QTest::mouseClick(m_page->totalsPanel()->saveButton(), Qt::LeftButton);
    const QString number = m_page->controller().savedInvoiceId();
    ASSERT_FALSE(number.isEmpty());

    InvoiceDetailPage detail(m_db, PaymentSide::Sales, number, "Meera", 1);
    detail.show();
    auto* button = detail.findChild<QPushButton*>("printReceiptButton");
    ASSERT_TRUE(button);
    EXPECT_EQ(button->text(), "Print Receipt");
    QTest::mouseClick(button, Qt::LeftButton);
    auto* preview = detail.findChild<ReceiptPreviewDialog*>();
    ASSERT_TRUE(preview && preview->isVisible()) << "no printer: the preview shows it";
    auto* image = preview->findChild<QLabel*>("receiptImage");
    EXPECT_EQ(image->pixmap().width(), 576);
    preview->close();

    FakeReceiptPrinter printer;
    // Settings change while the detail window stays open, and the next click must follow them: a
    // job is sent in place of the preview, at the narrower width. The drawer setting is on here,
    // so the missing kick comes from this being a reprint.
    ASSERT_TRUE(Settings::setReceiptPrinterValues({printer.url(), 58, false, false, true}));
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(printer.waitForJobs(1));
    const auto decoded = decodeEscPos(printer.jobs().first());
    EXPECT_EQ(decoded.image.width(), 384);
    EXPECT_EQ(decoded.drawerKicks, 0) << "a reprint never opens the drawer";
}

} // namespace

/*
 * Follows a receipt from its figures through the drawn layout to the bytes a printer gets. The
 * first tests look at ReceiptFigure rows, layout texts and glyphs directly. The ReceiptPrinting
 * tests send whole jobs through printReceipt to a fake network printer, a plain file or a
 * pseudo-terminal, then decode the bytes or compare them with receiptBytes for the same job. The
 * fixture keeps the documents folder in a temporary directory meanwhile.
 */
#include "billing/money.h"
#include "documents/document_font.h"
#include "documents/esc_pos_raster.h"
#include "documents/receipt_layout.h"
#include "documents/receipt_output.h"
#include "platform/folders.h"
#include "sample_documents.h"
#include "support/esc_pos_decoder.h"
#include "support/fake_receipt_printer.h"

#include <QFile>
#include <QGlyphRun>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <thread>
#include <unistd.h>

using namespace orvanta;
using orvanta::test::billDocument;
using orvanta::test::decodeEscPos;
using orvanta::test::FakeReceiptPrinter;
using orvanta::test::printedDots;
using orvanta::test::teaLine;

namespace {

const QString kHindi = QString::fromUtf8("मसाला चाय");
const QString kMalayalam = QString::fromUtf8("ഇഞ്ചി ചായ");

// Quantity 2 and the 10% discount stay as teaLine sets them, so a rate of 118 makes a line of
// 212.40.
DocumentLine named(const QString& name, double rate = 118, double tax = 18) {
    DocumentLine line = teaLine();
    line.productName = name;
    line.unitPrice = rate;
    line.taxPercentage = tax;
    return line;
}

ReceiptJob jobFor(const InvoiceDocument& document, const QString& printer, int widthMm, bool cut,
                  bool kick) {
    ReceiptJob job;
    job.document = document;
    job.extras.salesman = QStringLiteral("Meera");
    job.extras.paymentMethod = QStringLiteral("Cash");
    job.extras.footer = QStringLiteral("Thank you, visit again");
    job.printer.printer = printer;
    job.printer.widthMm = widthMm;
    job.printer.cut = cut;
    job.kickDrawer = kick;
    return job;
}

// Prints through the real background job and waits for its outcome.
ReceiptOutcome printAndWait(const ReceiptJob& job) {
    QObject context;
    std::optional<ReceiptOutcome> outcome;
    printReceipt(job, &context, [&outcome](const ReceiptOutcome& o) { outcome = o; });
    // qWaitFor keeps the event loop turning while it waits, so a callback queued to this thread
    // can run; a plain blocking wait would hold it up. After 15 seconds the expectation fails and
    // the caller gets an outcome that says not printed.
    EXPECT_TRUE(QTest::qWaitFor([&outcome] { return outcome.has_value(); }, 15000));
    return outcome.value_or(ReceiptOutcome{false, QStringLiteral("no outcome")});
}

TEST(ReceiptFigures, TaxRowsByRateAddUpToTheBill) {
    // With two of each less 10%, the lines come to 212.40, 189.00, 36.00 and 424.80, together
    // 862.20. Tea and Oil share the 18% rate and so must merge into one pair of tax rows.
    const InvoiceDocument d = billDocument(
        DocumentKind::SalesInvoice,
        {named("Tea", 118, 18), named("Rice", 105, 5), named("Salt", 20, 0), named("Oil", 236, 18)},
        10);
    // Rows are ordered by rate, not by first appearance: the 5% pair comes first although Tea at
    // 18% leads the bill.
    const QList<ReceiptFigure> taxes = receiptTaxRows(d);
    ASSERT_EQ(taxes.size(), 4) << "two rates with tax, none for 0%";
    EXPECT_EQ(taxes[0].label, "CGST 2.5%");
    EXPECT_EQ(taxes[1].label, "SGST 2.5%");
    EXPECT_EQ(taxes[2].label, "CGST 9%");
    EXPECT_EQ(taxes[3].label, "SGST 9%");

    const QList<ReceiptFigure> rows = receiptTotalRows(d);
    QStringList labels;
    for (const ReceiptFigure& row : rows)
        labels.append(row.label);
    EXPECT_EQ(labels.first(), "Sub Total");
    EXPECT_EQ(labels.last(), "Grand Total");
    EXPECT_TRUE(rows.last().strong);
    EXPECT_EQ(rows.last().amount, QStringLiteral("₹") + formatMoney(d.summary.grandTotal));
    // Taxable value and the taxes make up what the lines charge.
    double sum = 0;
    for (const ReceiptFigure& row : rows)
        if (row.label == "Taxable Value" || row.label.startsWith("CGST") ||
            row.label.startsWith("SGST"))
            sum += row.amount.toDouble();
    EXPECT_NEAR(sum, tableTotals(d.lines).total, 0.011);
    EXPECT_TRUE(labels.contains("Discount")) << "line and flat discounts";
}

TEST(ReceiptLayout, SaysWhatTheBillSaysAndLeavesTheWalkInCustomerOut) {
    InvoiceDocument d = billDocument(DocumentKind::SalesInvoice, {named(kHindi)});
    d.partyName = QStringLiteral("Walk-in Customer");
    ReceiptExtras extras{QStringLiteral("Meera"),
                         QStringLiteral("Cash"),
                         300.0,
                         QStringLiteral("Thank you, visit again"),
                         {}};
    // In these texts a tab separates a label from the figure on its right. Change is 300.00 -
    // 212.40 = 87.60, and the words leave out the 40 paise.
    const QStringList texts = ReceiptLayout(d, extras, kReceiptDots80).texts();
    const QString all = texts.join('\n');
    for (const char* expected :
         {"Velmora Stores", "GSTIN: 27ABCDE1234F1Z5", "Phone: 9876543210", "TAX INVOICE",
          "Bill No:\tSINV-2025-0007", "Date:\t15/03/2025 10:30 AM", "Salesman:\tMeera",
          "  2 × 118.00  less 10%\t212.40", "Paid by Cash\t₹212.40", "Tendered\t₹300.00",
          "Change\t₹87.60", "Two Hundred and Twelve Rupees only", "Thank you, visit again"})
        EXPECT_TRUE(all.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                               << all.toStdString();
    // Compares whole entries, so the product name must be a text of its own and not just part of a
    // longer one.
    EXPECT_TRUE(texts.contains(kHindi));
    EXPECT_FALSE(all.contains("Customer:"));

    d.partyName = QStringLiteral("Asha Rao");
    d.partyGstin = QStringLiteral("29AAAAA0000A1Z5");
    d.kind = DocumentKind::CreditNote;
    const QString credit = ReceiptLayout(d, {}, kReceiptDots58).texts().join('\n');
    EXPECT_TRUE(credit.contains("CREDIT NOTE"));
    EXPECT_TRUE(credit.contains("Note No:\tSINV-2025-0007"));
    EXPECT_TRUE(credit.contains("Customer: Asha Rao\nGSTIN: 29AAAAA0000A1Z5"));
    EXPECT_FALSE(credit.contains("Paid by")) << "no payment, no payment rows";
}

TEST(ReceiptLayout, AnUnpaidBillCarriesThePaymentCode) {
    const InvoiceDocument d = billDocument(DocumentKind::SalesReprint, {teaLine()});
    // The code is 120 dots high, so the receipt that carries it must be at least that much taller
    // than the same receipt without it.
    QImage qr(120, 120, QImage::Format_RGB32);
    qr.fill(Qt::black);
    const ReceiptLayout withCode(d, {QString(), QString(), {}, QString(), qr}, kReceiptDots58);
    const ReceiptLayout without(d, {}, kReceiptDots58);
    EXPECT_TRUE(withCode.texts().contains("Scan to pay with UPI"));
    EXPECT_TRUE(withCode.texts().contains("Reprint"));
    EXPECT_GE(withCode.height() - without.height(), 120);
}

TEST(ReceiptLayout, LongNamesWrapAndEveryLineOfABigBillPrints) {
    // Eight characters plus 292 make 300. The run of x has no blank in it, so the layout has to
    // break inside a word.
    const QString longName = QString("Premium ") + QString(292, QChar('x'));
    const InvoiceDocument one = billDocument(DocumentKind::SalesInvoice, {named(longName)});
    const InvoiceDocument shortOne = billDocument(DocumentKind::SalesInvoice, {named("Tea")});
    const ReceiptLayout wrapped(one, {}, kReceiptDots58);
    const ReceiptLayout plain(shortOne, {}, kReceiptDots58);
    EXPECT_GT(wrapped.height() - plain.height(), 4 * 22) << "300 characters take several rows";
    // Nothing is drawn past the right edge: the last column holds no ink beyond the margin.
    const QImage image = printedDots(wrapped.image());
    for (int y = 0; y < image.height(); ++y)
        ASSERT_EQ(image.pixel(image.width() - 1, y), qRgb(255, 255, 255)) << y;

    QList<DocumentLine> lines;
    for (int i = 0; i < 500; ++i)
        lines.append(named(QStringLiteral("Item %1").arg(i + 1), 10 + i % 7));
    const InvoiceDocument big = billDocument(DocumentKind::SalesInvoice, lines);
    const ReceiptLayout receipt(big, {}, kReceiptDots80);
    EXPECT_TRUE(receipt.texts().contains("Item 500"));
    // The decoded image must be as high as the layout, which shows that no band was dropped or
    // sent twice on the way.
    const auto decoded = decodeEscPos(esc_pos::receiptJob(receipt, {}));
    EXPECT_TRUE(decoded.error.isEmpty()) << decoded.error.toStdString();
    EXPECT_EQ(decoded.image.height(), receipt.height());
    EXPECT_GT(receipt.bandCount(), 100) << "drawn and sent a band at a time";
}

TEST(ReceiptFonts, TheScriptsAndTheRupeeHaveRealGlyphs) {
    QFont font = documentFont(false);
    font.setPixelSize(24);
    for (const QString& text : {kHindi, kMalayalam, QStringLiteral("₹")}) {
        QTextLayout layout(text, font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        // Glyph index 0 is a font's missing-glyph box, so finding it means that no font at hand
        // covers that character.
        for (const QGlyphRun& run : layout.glyphRuns())
            EXPECT_FALSE(run.glyphIndexes().contains(0)) << text.toStdString();
    }
}

class ReceiptPrinting : public ::testing::Test {
protected:
    // The override is global state. TearDown clears it while m_documents still exists, so later
    // tests don't inherit a path to a deleted directory.
    void SetUp() override { Folders::setDocumentsOverride(m_documents.path()); }
    void TearDown() override { Folders::setDocumentsOverride(QString()); }
    QTemporaryDir m_documents;
};

TEST_F(ReceiptPrinting, TheFakePrinterGetsTheRollWidthAndCutAndDrawerOnlyWhenSet) {
    struct Case {
        int widthMm;
        bool cut;
        bool kick;
        int dots;
    };
    // The cases show that roll width, cut and drawer are independent: 58 mm is 384 dots and 80 mm
    // is 576 with or without the two commands.
    const Case cases[] = {{58, false, false, 384},
                          {80, true, false, 576},
                          {58, true, true, 384},
                          {80, false, true, 576}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.widthMm << " mm cut " << c.cut << " kick " << c.kick);
        // A new printer for each case keeps jobs().first() from returning the job of an earlier
        // one.
        FakeReceiptPrinter printer;
        const ReceiptOutcome outcome =
            printAndWait(jobFor(billDocument(DocumentKind::SalesInvoice, {teaLine()}),
                                printer.url(), c.widthMm, c.cut, c.kick));
        EXPECT_TRUE(outcome.printed) << outcome.message.toStdString();
        EXPECT_EQ(outcome.message, "Receipt printed");
        ASSERT_TRUE(printer.waitForJobs(1));
        const auto decoded = decodeEscPos(printer.jobs().first());
        EXPECT_TRUE(decoded.error.isEmpty()) << decoded.error.toStdString();
        EXPECT_EQ(decoded.image.width(), c.dots);
        EXPECT_EQ(decoded.initializes, 1);
        EXPECT_EQ(decoded.cuts, c.cut ? 1 : 0);
        EXPECT_EQ(decoded.drawerKicks, c.kick ? 1 : 0);
    }
}

TEST_F(ReceiptPrinting, IndianScriptsAndTheRupeeArriveAsTheLayoutDrewThem) {
    FakeReceiptPrinter printer;
    InvoiceDocument d =
        billDocument(DocumentKind::SalesInvoice, {named(kHindi), named(kMalayalam, 45, 5)});
    d.partyName = kMalayalam;
    const ReceiptJob job = jobFor(d, printer.url(), 80, true, true);
    ASSERT_TRUE(printAndWait(job).printed);
    ASSERT_TRUE(printer.waitForJobs(1));
    const QImage arrived = decodeEscPos(printer.jobs().first()).image;
    // Lays the same job out a second time, so the comparison is dot by dot between what was sent
    // and what a fresh drawing gives.
    const std::unique_ptr<ReceiptLayout> layout = layoutReceipt(job);
    const QImage drawn = printedDots(layout->image());
    ASSERT_EQ(arrived.size(), drawn.size());
    EXPECT_TRUE(arrived == drawn);
    EXPECT_TRUE(layout->texts().join('\n').contains(QStringLiteral("Customer: ") + kMalayalam));

    // The names are drawn, not left blank: each name's row holds ink.
    auto inkOf = [](const InvoiceDocument& doc) {
        const QImage image = printedDots(ReceiptLayout(doc, {}, kReceiptDots80).image());
        qint64 ink = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ink += image.pixel(x, y) == qRgb(0, 0, 0);
        return ink;
    };
    InvoiceDocument blank = d;
    // Only the first line's text is emptied, so the difference in black dots comes from the Hindi
    // name. A margin of 100 dots asks for real letters and not a stray mark.
    blank.lines[0].description = QString();
    EXPECT_GT(inkOf(d), inkOf(blank) + 100);
}

TEST_F(ReceiptPrinting, FailuresSayWhyAndNameThePrinter) {
    quint16 closedPort = 0;
    {
        FakeReceiptPrinter gone; // listened once, closed now: nothing answers there
        closedPort = gone.port();
    }
    const InvoiceDocument d = billDocument(DocumentKind::SalesInvoice, {teaLine()});
    const ReceiptOutcome unreachable = printAndWait(
        jobFor(d, QStringLiteral("tcp://127.0.0.1:%1").arg(closedPort), 80, false, false));
    EXPECT_FALSE(unreachable.printed);
    EXPECT_EQ(unreachable.message,
              QStringLiteral("Receipt not printed: Receipt printer not reachable at "
                             "127.0.0.1:%1")
                  .arg(closedPort));

    const ReceiptOutcome none = printAndWait(jobFor(d, QString(), 80, false, false));
    EXPECT_FALSE(none.printed);
    EXPECT_TRUE(none.message.startsWith("Receipt not printed: no receipt printer is set"));

    // The directory "missing" doesn't exist, so the path can't be opened even by code that would
    // create the file.
    const ReceiptOutcome device = printAndWait(jobFor(
        d, QStringLiteral("file://") + m_documents.filePath("missing/lp0"), 80, false, false));
    EXPECT_FALSE(device.printed);
    EXPECT_TRUE(device.message.contains("cannot be opened")) << device.message.toStdString();

    // A device that takes the bytes gets the same job the network printer would.
    const QString path = m_documents.filePath("lp0");
    // Creates an empty file to stand for the device; the temporary QFile closes it again at the
    // end of the statement.
    QFile(path).open(QIODevice::WriteOnly);
    const ReceiptJob toFile = jobFor(d, QStringLiteral("file://") + path, 58, true, false);
    ASSERT_TRUE(printAndWait(toFile).printed);
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), receiptBytes(toFile));
}

// A serial printer, played by a pseudo-terminal: the port is set up raw, so
// the bytes arrive as sent.
TEST_F(ReceiptPrinting, ASerialPrinterGetsTheJobThroughTheSerialPort) {
    int master = -1;
    int slave = -1;
    char name[256] = {};
    // The null arguments leave the terminal at its default settings, which usually turn a line
    // feed into carriage return and line feed on output. Image data can hold that byte value, so
    // without raw mode the job would arrive longer than it was sent.
    ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
    // Kept open until the end: a pty whose every slave closed hangs up its master.
    const ReceiptJob job = jobFor(
        billDocument(DocumentKind::SalesInvoice, {teaLine()}),
        QStringLiteral("serial://%1?baud=19200").arg(QString::fromLatin1(name)), 58, true, false);
    const QByteArray expected = receiptBytes(job);
    QByteArray arrived;
    // The job is read on a second thread because a pseudo-terminal buffers only a few kilobytes.
    // With nobody reading, the writer could block while printAndWait keeps this thread busy.
    std::thread reader([&] {
        char buffer[4096];
        pollfd wait{master, POLLIN, 0};
        // Ends once enough bytes have come or nothing arrives for five seconds, so a job cut short
        // can't leave join waiting forever.
        while (arrived.size() < expected.size() && ::poll(&wait, 1, 5000) > 0) {
            const ssize_t got = ::read(master, buffer, sizeof buffer);
            if (got <= 0)
                break;
            arrived.append(buffer, got);
        }
    });
    const ReceiptOutcome outcome = printAndWait(job);
    // Only after the join may this thread look at arrived and close the descriptors that the
    // reader uses.
    reader.join();
    ::close(slave);
    ::close(master);
    EXPECT_TRUE(outcome.printed) << outcome.message.toStdString();
    // The sizes are compared first because they say how much is missing; the next check gives only
    // true or false and keeps raw printer bytes out of the test log.
    EXPECT_EQ(arrived.size(), expected.size());
    EXPECT_TRUE(arrived == expected);
}

} // namespace

/*
 * Builds invoices in memory, turns them into PDF bytes and checks what a PDF reader gets back out
 * of them. Nearly all tests run billDocument, buildInvoicePdf and readPdf in that order and then
 * match rows of the extracted text, so they pin down figures, wording and column order, not fonts
 * or coordinates. They cover tax and rounding, the wording of each document kind, page breaks,
 * oversized input and a refused negative total. The last test starts from a database without a
 * company instead.
 */
#include "documents/document_error.h"
#include "documents/invoice_content.h"
#include "documents/invoice_pdf.h"
#include "pdf_text.h"
#include "sample_documents.h"
#include "support/test_database.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace orvanta;
using orvanta::test::billDocument;
using orvanta::test::readPdf;
using orvanta::test::teaLine;

namespace {

// Blanks between words vary with the layout; a pattern with "  " matches any run.
bool hasLine(const QString& text, const QString& pattern) {
    // Escaping comes first and turns each blank into a backslash and a blank, which is why the
    // next line looks for two such pairs. Done the other way round, the inserted whitespace class
    // would itself be escaped and matched literally. That class also takes in line breaks, so a
    // double blank may span two rows.
    QString regex = QRegularExpression::escape(pattern);
    regex.replace(QStringLiteral("\\ \\ "), QStringLiteral("\\s+"));
    return QRegularExpression(regex).match(text).hasMatch();
}

// Being a macro, it reports a failure at the calling test's line, and it prints the whole
// extracted text to show how the row really came out.
#define EXPECT_SHOWS(text, pattern)                                                                \
    EXPECT_TRUE(hasLine(text, pattern)) << "missing: " << QString(pattern).toStdString() << "\n"   \
                                        << (text).toStdString()

// The bill is 2 x 118.00 = 236.00, less 10% = 212.40. The price includes 18% tax, so the taxable
// value is 212.40 / 1.18 = 180.00, and the remaining 32.40 splits into 16.20 CGST and 16.20 SGST.
// The flat discount of 12.40 comes off last and leaves 200.00.
TEST(InvoicePdf, ASalesInvoiceReadsBackWithItsCellsFiguresAndWords) {
    const auto pdf =
        readPdf(buildInvoicePdf(billDocument(DocumentKind::SalesInvoice, {teaLine()}, 12.40)));
    EXPECT_EQ(pdf.pages, 1);
    EXPECT_TRUE(pdf.pageSize.endsWith("(A4)")) << pdf.pageSize.toStdString();
    const QString& t = pdf.text;
    EXPECT_SHOWS(t, "Velmora Stores  TAX INVOICE");
    EXPECT_SHOWS(t, "12 MG Road, Pune");
    EXPECT_SHOWS(t, "Phone: 9876543210");
    EXPECT_SHOWS(t, "Email: shop@velmora.in");
    EXPECT_SHOWS(t, "GST: 27ABCDE1234F1Z5");
    EXPECT_SHOWS(t, "Invoice No:  SINV-2025-0007");
    EXPECT_SHOWS(t, "Date:  15/03/2025");
    EXPECT_SHOWS(t, "Time:  10:30 AM");
    EXPECT_SHOWS(t, "Customer: Asha Rao");
    // "Taxable Value", "CGST Amt" and "SGST Amt" wrap in their narrow columns.
    EXPECT_SHOWS(t, "Taxable  CGST  SGST\n");
    // Headings that fit on one row sit at mid-height beside the wrapped ones, so they come out
    // between the two halves. CGST and SGST in this row head the rate columns.
    EXPECT_SHOWS(t, "No  Description  HSN  Qty  Rate  Disc  Net  CGST  SGST  Total\n");
    EXPECT_SHOWS(t, "Value  Amt  Amt\n");
    EXPECT_SHOWS(
        t, "1  Masala Tea  0902  2  118.00  10%  212.40  180.00  9%  16.20  9%  16.20  212.40");
    EXPECT_SHOWS(t, "Total  212.40  180.00  16.20  16.20  212.40\n");
    // The words spell the grand total, while Net Amount is the sum before both discounts: 236.00 -
    // 23.60 - 12.40 = 200.00.
    EXPECT_SHOWS(t, "Amount in words: Two Hundred Rupees only  Net Amount :  236.00");
    EXPECT_SHOWS(t, "Total GST(Incl.) :  32.40");
    EXPECT_SHOWS(t, "Total Discount :  23.60");
    EXPECT_SHOWS(t, "Flat Discount :  12.40");
    EXPECT_SHOWS(t, "Grand Total :  200.00");
    EXPECT_SHOWS(t, "Terms & Conditions:");
    EXPECT_SHOWS(t, "1. Goods once sold will not be taken back.");
    EXPECT_SHOWS(t, "2. Payment should be made within 15 days from the date of invoice.");
    EXPECT_SHOWS(t, "3. Interest @18% p.a. will be charged on overdue payments.");
    EXPECT_SHOWS(t, "Receiver's Signature  Signatory For Velmora Stores");
    EXPECT_FALSE(t.contains(QChar(0x20B9))) << "no currency sign anywhere";
}

DocumentLine lineOf(const QString& name, double quantity, double price, double discount,
                    double tax) {
    DocumentLine line;
    line.productName = name;
    line.quantity = quantity;
    line.unitPrice = price;
    line.discountPercentage = discount;
    line.taxPercentage = tax;
    return line;
}

// On sales and credit notes the price includes the tax, so 105 at 5% is 100.00 plus twice 2.50. On
// purchases and debit notes the tax goes on top: 2 x 100 less 10% is 180.00, and 32.40 of tax
// makes 212.40, though the row's last cell still says 180.00.
TEST(InvoicePdf, GstCasesReadBackFromThePage) {
    InvoiceDocument buyer = billDocument(DocumentKind::SalesInvoice, {teaLine()});
    buyer.partyAddress = "45 Brigade Road, Bengaluru";
    // The first two digits of a GSTIN are the state code, so 29 gives the Karnataka rows expected
    // below.
    buyer.partyGstin = "29AAGCB7383J1Z4";
    InvoiceDocument unregistered = billDocument(DocumentKind::SalesInvoice, {teaLine()});
    unregistered.company.hasGstin = false;
    // In the debit note, 18% of 50.50 is 9.09; each half is 4.545 and shows as 4.55, so the two
    // cells add up to 9.10 while the total keeps 9.09. In the round-off case a line is 0.99 less
    // 7.5% = 0.91575, shown as 0.92. Two of those make 1.84, but the bill is 1.8315, so 1.83, and
    // the extra row carries the -0.01. The words leave out the paise.
    const struct {
        const char* name;
        InvoiceDocument document;
        QStringList shown;
    } cases[] = {
        {"the tax inside the price, halved",
         billDocument(DocumentKind::SalesInvoice, {teaLine()}),
         {"Masala Tea  0902  2  118.00  10%  212.40  180.00  9%  16.20  9%  16.20  212.40",
          "Total GST(Incl.) :  32.40"}},
        {"5 %",
         billDocument(DocumentKind::SalesInvoice, {lineOf("Rice", 1, 105, 0, 5)}),
         {"Rice  0902  1  105.00  0%  105.00  100.00  2.5%  2.50  2.5%  2.50  105.00"}},
        {"0 %",
         billDocument(DocumentKind::CreditNote, {lineOf("Milk", 4, 28, 0, 0)}),
         {"Milk  0902  4  28.00  0%  112.00  112.00  0%  0.00  0%  0.00  112.00"}},
        {"28 %",
         billDocument(DocumentKind::SalesInvoice, {lineOf("Cola", 1, 128, 0, 28)}),
         {"Cola  0902  1  128.00  0%  128.00  100.00  14%  14.00  14%  14.00  128.00"}},
        {"a purchase: tax on top",
         billDocument(DocumentKind::PurchaseInvoice, {lineOf("Tea", 2, 100, 10, 18)}),
         {"Tea  0902  2  100.00  10%  180.00  180.00  9%  16.20  9%  16.20  180.00",
          "Total GST(Incl.) :  32.40", "Grand Total :  212.40"}},
        {"half a paisa rounds up in each half; the tax is rounded once",
         billDocument(DocumentKind::DebitNote, {lineOf("Sugar", 1, 50.5, 0, 18)}),
         {"Sugar  0902  1  50.50  0%  50.50  50.50  9%  4.55  9%  4.55  50.50",
          "Total GST(Incl.) :  9.09", "Grand Total :  59.59"}},
        {"lines rounded up beside the bill: a round-off row",
         billDocument(DocumentKind::SalesInvoice,
                      {lineOf("Salt", 1, 0.99, 7.5, 18), lineOf("Soda", 1, 0.99, 7.5, 18)}),
         {"Salt  0902  1  0.99  7.5%  0.92", "Total Discount :  0.15", "Round Off :  -0.01",
          "Grand Total :  1.83", "Amount in words: One Rupees only"}},
        {"a buyer with a GSTIN",
         buyer,
         {"Customer: Asha Rao", "45 Brigade Road, Bengaluru", "GSTIN: 29AAGCB7383J1Z4",
          "State: Karnataka, Code: 29", "Place of Supply: 29-Karnataka"}},
        {"a shop without a GSTIN", unregistered, {"Velmora Stores  BILL OF SUPPLY"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = readPdf(buildInvoicePdf(c.document)).text;
        for (const QString& line : c.shown)
            EXPECT_SHOWS(text, line);
        // The shop's own number is labelled "GST:", so "GSTIN:" can only come from the buyer and
        // must be absent when the buyer has none.
        EXPECT_EQ(text.contains("GSTIN:"), !c.document.partyGstin.isEmpty());
    }
}

TEST(InvoicePdf, AFortyCharacterNameWrapsInsideItsColumn) {
    DocumentLine line = teaLine();
    line.productName = "Britannia Good Day Cashew Cookies 250 g";
    // Pins the length at 39, so the letter added next makes exactly 40 and turns the last word
    // into "gs".
    ASSERT_EQ(line.productName.size(), 39);
    line.productName += "s";
    const QString text =
        readPdf(buildInvoicePdf(billDocument(DocumentKind::SalesInvoice, {line}))).text;
    // The name takes more lines of its cell; the figures stay whole beside it.
    EXPECT_SHOWS(text, "Britannia Good Day\n");
    // The figures are centred against the three rows of the name and so share its middle row.
    EXPECT_SHOWS(text, "Cashew Cookies 250  0902");
    EXPECT_SHOWS(text, "\n  gs\n");
    EXPECT_SHOWS(text, "0902  2  118.00  10%  212.40  180.00  9%  16.20  9%  16.20  212.40");
}

// Reprints depart from their originals: the GST label has no "(Incl.)", there is no time row, and
// a purchase reprint carries the sales terms and the receiver's signature line.
TEST(InvoicePdf, EachKindCarriesItsTitleGstLabelTermsAndSignatures) {
    const struct {
        DocumentKind kind;
        const char* title;
        const char* gst;
        const char* term;
        const char* signatures;
        bool timeRow;
    } cases[] = {
        {DocumentKind::SalesInvoice, "TAX INVOICE", "Total GST(Incl.) :", "Goods once sold",
         "Receiver's Signature  Signatory For Velmora Stores", true},
        {DocumentKind::PurchaseInvoice, "PURCHASE INVOICE",
         "Total GST(Incl.) :", "Original invoice must be presented for any claims.",
         "Supplier's Signature  Authorized Signatory For Velmora Stores", true},
        {DocumentKind::CreditNote, "CREDIT NOTE", "Total GST(Incl.) :", "Goods once sold",
         "Receiver's Signature  Signatory For Velmora Stores", true},
        {DocumentKind::DebitNote, "DEBIT NOTE",
         "Total GST(Incl.) :", "Payment will be made as per agreed terms.",
         "Supplier's Signature  Authorized Signatory For Velmora Stores", true},
        {DocumentKind::SalesReprint, "TAX INVOICE", "Total GST :", "Goods once sold",
         "Receiver's Signature  Signatory For Velmora Stores", false},
        {DocumentKind::PurchaseReprint, "PURCHASE INVOICE", "Total GST :", "Goods once sold",
         "Receiver's Signature  Signatory For Velmora Stores", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const auto pdf = readPdf(buildInvoicePdf(billDocument(c.kind, {teaLine()})));
        EXPECT_EQ(pdf.pages, 1);
        EXPECT_SHOWS(pdf.text, c.title);
        EXPECT_SHOWS(pdf.text, c.gst);
        EXPECT_SHOWS(pdf.text, c.term);
        EXPECT_SHOWS(pdf.text, c.signatures);
        EXPECT_EQ(pdf.text.contains("Time:"), c.timeRow);
    }
}

TEST(InvoicePdf, ADocumentWhoseTotalHasNoWordsIsNotWritten) {
    // A flat discount of 500 on a bill of 212.40 leaves -287.60.
    const InvoiceDocument d = billDocument(DocumentKind::SalesInvoice, {teaLine()}, 500);
    try {
        buildInvoicePdf(d);
        ADD_FAILURE() << "a negative grand total was written";
    } catch (const DocumentError& e) {
        EXPECT_EQ(documentErrorText(e), "Exception: Cannot convert a negative amount to words");
    }
}

// Numbers are padded to three digits so that no name is part of another: "Item1" would also be
// found in "Item10", but "Item001" is not found in "Item010". Counting and locating names relies
// on this.
QList<DocumentLine> numberedTeaLines(int count) {
    QList<DocumentLine> lines;
    for (int i = 1; i <= count; ++i) {
        DocumentLine line = teaLine();
        line.productName = QStringLiteral("Item%1").arg(i, 3, 10, QLatin1Char('0'));
        lines.append(line);
    }
    return lines;
}

TEST(InvoicePdf, AFiftyLineBillStaysOnOnePage) {
    const auto pdf =
        readPdf(buildInvoicePdf(billDocument(DocumentKind::SalesInvoice, numberedTeaLines(50))));
    EXPECT_EQ(pdf.pages, 1);
    for (int i = 1; i <= 50; ++i) {
        const QString name = QStringLiteral("Item%1").arg(i, 3, 10, QLatin1Char('0'));
        EXPECT_SHOWS(pdf.text, QString::number(i) + "  " + name + "  0902  2  118.00");
    }
    // indexOf gives -1 for a missing text, so a lost Grand Total fails here too.
    EXPECT_GT(pdf.text.indexOf("Grand Total"), pdf.text.indexOf("Item050"));
    EXPECT_SHOWS(pdf.text, "Total  10620.00");
}

TEST(InvoicePdf, LinesBeyondOnePageRunOnWithoutLosingAny) {
    const auto pdf =
        readPdf(buildInvoicePdf(billDocument(DocumentKind::SalesInvoice, numberedTeaLines(120))));
    ASSERT_GE(pdf.pages, 2);
    for (int i = 1; i <= 120; ++i) {
        const QString name = QStringLiteral("Item%1").arg(i, 3, 10, QLatin1Char('0'));
        // Exactly one hit rules out both a line lost at a page break and one printed on both
        // pages.
        EXPECT_EQ(pdf.text.count(name), 1) << name.toStdString();
    }
    EXPECT_SHOWS(pdf.text, QStringLiteral("Page 1 of %1").arg(pdf.pages));
    EXPECT_SHOWS(pdf.text, "TAX INVOICE SINV-2025-0007 (continued)");
    EXPECT_EQ(pdf.text.count("Grand Total"), 1);
    // Everything after the table follows the last line.
    EXPECT_GT(pdf.text.indexOf("Grand Total"), pdf.text.indexOf("Item120"));
    EXPECT_SHOWS(pdf.text, "Total  25488.00");
}

TEST(InvoicePdf, LongTextsAndLargeFiguresStayWhole) {
    DocumentLine line = teaLine();
    line.productName = "Premium Assam Orthodox Whole Leaf Tea Family Pack With Free Steel Strainer";
    line.unitPrice = 1234567.89;
    line.quantity = 10;
    line.discountPercentage = 0;
    InvoiceDocument d =
        billDocument(DocumentKind::CreditNote, {line}, 0, QStringLiteral("SRINV-2025-0123"));
    const auto pdf = readPdf(buildInvoicePdf(d));
    EXPECT_EQ(pdf.pages, 1);
    // Words are looked for one by one because the wrapped name is spread over several rows.
    for (const QString& word : line.productName.split(' '))
        EXPECT_TRUE(pdf.text.contains(word)) << word.toStdString();
    EXPECT_SHOWS(pdf.text, "1234567.89");
    EXPECT_SHOWS(pdf.text, "12345678.90");
    EXPECT_SHOWS(pdf.text, "Invoice No:  SRINV-2025-0123");
    // Indian grouping reads 12345678.90 as 1,23,45,678, that is one crore, 23 lakh, 45 thousand
    // and 678. The credit note's price includes the tax, so nothing is added to it.
    EXPECT_SHOWS(pdf.text, "Amount in words: One Crore Twenty Three Lakh Forty Five Thousand Six");
}

TEST(InvoicePdf, AHeaderTallerThanThePageStillGivesADocument) {
    InvoiceDocument d = billDocument(DocumentKind::SalesInvoice, {});
    // With 80 address lines the header alone overflows a page, and it must run on to the next even
    // though the bill has no lines.
    d.company.address = QStringList(80, "Shop No. 4").join('\n');
    const auto pdf = readPdf(buildInvoicePdf(d));
    EXPECT_GE(pdf.pages, 2);
    EXPECT_SHOWS(pdf.text, "Grand Total :  0.00");
}

class InvoicePdfFromStore : public orvanta::test::DatabaseTest {};

TEST_F(InvoicePdfFromStore, WithoutACompanyTheHeaderShowsTheFallbacks) {
    BillDocumentSource bill;
    // The single-digit day, month and hour show the zero padding, and 05/03 shows that the day
    // comes first.
    bill.billDate = QDateTime(QDate(2025, 3, 5), QTime(9, 5, 0));
    const auto pdf = readPdf(buildInvoicePdf(buildBillDocument(m_db, InvoiceKind::Purchase, bill)));
    // Company and supplier rows fall back to placeholder words, so "GST: GST" is the expected
    // text; a missing bill number becomes "N/A".
    EXPECT_SHOWS(pdf.text, "Company Name  PURCHASE INVOICE");
    EXPECT_SHOWS(pdf.text, "Company Address");
    EXPECT_SHOWS(pdf.text, "Phone: Phone");
    EXPECT_SHOWS(pdf.text, "Email: Email");
    EXPECT_SHOWS(pdf.text, "GST: GST");
    EXPECT_SHOWS(pdf.text, "Invoice No:  N/A");
    EXPECT_SHOWS(pdf.text, "Date:  05/03/2025");
    EXPECT_SHOWS(pdf.text, "Time:  09:05 AM");
    EXPECT_SHOWS(pdf.text, "Supplier: Supplier Name");
    EXPECT_SHOWS(pdf.text, "Amount in words: Zero Rupees only");
    EXPECT_SHOWS(pdf.text, "Authorized Signatory For Company Name");
}

} // namespace

#include "documents/document_error.h"
#include "documents/invoice_content.h"
#include "documents/invoice_figures.h"
#include "sample_documents.h"
#include "support/console_capture.h"

#include <gtest/gtest.h>

using namespace orvanta;
using orvanta::test::billDocument;
using orvanta::test::teaLine;

namespace {

const QList<DocumentKind> kAllKinds = {DocumentKind::SalesInvoice, DocumentKind::PurchaseInvoice,
                                       DocumentKind::CreditNote,   DocumentKind::DebitNote,
                                       DocumentKind::SalesReprint, DocumentKind::PurchaseReprint};

TEST(InvoiceCells, ASalesLineShowsItsNetAndEqualTaxHalves) {
    const LineFigures line = billLineFigures(teaLine(), "0902");
    EXPECT_EQ(lineCells(line, 1), QStringList({"1", "Masala Tea", "0902", "2", "118.00", "10%",
                                               "212.40", "9%", "19.12", "9%", "19.12", "212.40"}));
}

TEST(InvoiceCells, HalfRatesRoundForShowButTheAmountsUseTheExactHalf) {
    DocumentLine line = teaLine();
    line.discountPercentage = 0;
    line.taxPercentage = 5;
    line.quantity = 1;
    line.unitPrice = 100;
    const QStringList cells = lineCells(billLineFigures(line, QString()), 3);
    EXPECT_EQ(cells[7], "3%") << "2.5 rounds half away from zero";
    EXPECT_EQ(cells[9], "3%");
    EXPECT_EQ(cells[8], "2.50") << "100 x 2.5 %, not 3 %";
    EXPECT_EQ(cells[10], "2.50");
    EXPECT_EQ(cells[0], "3");
    EXPECT_EQ(cells[2], QString()) << "no HSN code";
}

TEST(InvoiceCells, MissingFiguresCountAsZero) {
    DocumentLine line;
    line.productName = "Loose sugar";
    EXPECT_EQ(lineCells(billLineFigures(line, QString()), 1),
              QStringList({"1", "Loose sugar", "", "0", "0.00", "0%", "0.00", "0%", "0.00", "0%",
                           "0.00", "0.00"}));
}

TEST(InvoiceCells, AReprintedLineAddsTheTaxToItsTotalAndShowsTheDiscountRateOnly) {
    SavedLine saved;
    saved.description = "Masala Tea";
    saved.quantity = 2;
    saved.rate = 118;
    saved.discountPercentage = 10; // today's rate, not applied
    saved.taxPercentage = 18;
    EXPECT_EQ(lineCells(reprintLineFigures(saved), 1),
              QStringList({"1", "Masala Tea", "", "2", "118.00", "10%", "236.00", "9%", "21.24",
                           "9%", "21.24", "278.48"}));
    saved.exchangeDiscount = 36;
    const LineFigures exchanged = reprintLineFigures(saved);
    EXPECT_DOUBLE_EQ(exchanged.net, 200);
    EXPECT_DOUBLE_EQ(exchanged.total, 236);
}

TEST(InvoiceTable, EmptyRowsFillTheTableTo45Rows) {
    const QStringList empty(kItemColumns, QString());
    for (const int lines : {0, 1, 3, 44, 45, 50}) {
        const QList<DocumentLine> bill(lines, teaLine());
        const QList<QStringList> rows =
            itemTableRows(billDocument(DocumentKind::SalesInvoice, bill));
        EXPECT_EQ(rows.size(), std::max(45, lines)) << lines << " lines";
        const qsizetype emptyRows = std::count(rows.begin(), rows.end(), empty);
        EXPECT_EQ(emptyRows, std::max(0, 45 - lines)) << lines << " lines";
        if (lines > 0) {
            EXPECT_EQ(rows.at(lines - 1).at(0), QString::number(lines)) << "lines come first";
        }
    }
}

TEST(InvoiceTable, HeadingsAndWidths) {
    const auto& headings = itemTableHeadings();
    EXPECT_EQ(QStringList(headings.begin(), headings.end()),
              QStringList({"No", "Description", "HSN", "Qty", "Rate", "Disc", "Net", "CGST",
                           "CGST Amt", "SGST", "SGST Amt", "Total"}));
    const auto& widths = itemColumnWidths();
    EXPECT_EQ(std::vector<double>(widths.begin(), widths.end()),
              std::vector<double>({15, 60, 30, 15, 25, 25, 25, 20, 25, 20, 25, 30}));
    EXPECT_EQ(itemTableAreaHeight(DocumentKind::PurchaseReprint), 400);
    for (DocumentKind kind : kAllKinds) {
        if (kind != DocumentKind::PurchaseReprint) {
            EXPECT_EQ(itemTableAreaHeight(kind), 430);
        }
    }
}

TEST(InvoiceTable, TheTotalRowCarriesTheSumsEachKindShows) {
    DocumentLine other = teaLine();
    other.productName = "Ginger";
    other.quantity = 1;
    other.unitPrice = 50;
    other.discountPercentage = 0;
    other.taxPercentage = 5;
    // Nets 212.40 and 50.00; halves 19.116 and 1.25.
    const QList<DocumentLine> lines{teaLine(), other};
    const struct {
        DocumentKind kind;
        QStringList cells;
    } cases[] = {
        {DocumentKind::SalesInvoice, {"", "Total", "", "", "", "", "", "", "", "", "", "262.40"}},
        {DocumentKind::PurchaseInvoice,
         {"", "Total", "", "", "", "", "", "", "", "", "", "262.40"}},
        {DocumentKind::CreditNote, {"", "Total", "", "", "", "", "", "", "", "", "", "262.40"}},
        {DocumentKind::DebitNote,
         {"", "Total", "", "", "", "", "262.40", "", "20.37", "", "20.37", "262.40"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(totalRowCells(billDocument(c.kind, lines)), c.cells)
            << documentTitle(c.kind).toStdString();

    SavedLine saved;
    saved.quantity = 2;
    saved.rate = 118;
    saved.taxPercentage = 18;
    InvoiceDocument reprint;
    reprint.lines = {reprintLineFigures(saved), reprintLineFigures(saved)};
    reprint.kind = DocumentKind::SalesReprint;
    EXPECT_EQ(totalRowCells(reprint), QStringList({"", "Total", "", "", "", "", "472.00", "",
                                                   "42.48", "", "42.48", "556.96"}));
    reprint.kind = DocumentKind::PurchaseReprint;
    EXPECT_EQ(totalRowCells(reprint),
              QStringList({"", "Total", "", "", "", "", "", "", "", "", "", "556.96"}));
}

QStringList summaryTexts(const InvoiceDocument& d) {
    QStringList texts;
    for (const SummaryRow& row : summaryRows(d))
        texts.append(row.text());
    return texts;
}

TEST(InvoiceSummary, SalesTakeTheTaxOutOfTheirPricesAndTheFlatDiscountOffTheTotal) {
    const InvoiceDocument sales = billDocument(DocumentKind::SalesInvoice, {teaLine()}, 12.40);
    EXPECT_EQ(summaryTexts(sales),
              QStringList({"Net Amount :  236.00", "Total GST(Incl.) :  32.40",
                           "Total Discount :  23.60", "Grand Total :  200.00"}));
    EXPECT_EQ(amountInWordsText(sales), "Amount in words: Two Hundred Rupees only");

    // The credit note has no flat discount, even when one is passed.
    const InvoiceDocument credit = billDocument(DocumentKind::CreditNote, {teaLine()}, 12.40);
    EXPECT_EQ(summaryTexts(credit),
              QStringList({"Net Amount :  236.00", "Total GST(Incl.) :  32.40",
                           "Total Discount :  23.60", "Grand Total :  212.40"}));
}

TEST(InvoiceSummary, PurchasesAddTheTaxHalvesAndTotalTheNets) {
    DocumentLine line = teaLine();
    line.unitPrice = 100;
    for (DocumentKind kind : {DocumentKind::PurchaseInvoice, DocumentKind::DebitNote})
        EXPECT_EQ(summaryTexts(billDocument(kind, {line}, 10)),
                  QStringList({"Net Amount :  180.00", "Total GST(Incl.) :  32.40",
                               "Total Discount :  20.00", "Grand Total :  180.00"}))
            << documentTitle(kind).toStdString();
}

TEST(InvoiceSummary, ReprintsTakeTaxAndDiscountFromTheMaster) {
    SavedLine saved;
    saved.quantity = 2;
    saved.rate = 118;
    saved.taxPercentage = 18;
    saved.exchangeDiscount = 10; // affects the net, not the summary's gross
    InvoiceDocument d;
    d.kind = DocumentKind::SalesReprint;
    d.lines = {reprintLineFigures(saved)};
    d.summary = reprintSummary(d.lines, 32.4, 23.6);
    EXPECT_EQ(summaryTexts(d), QStringList({"Net Amount :  236.00", "Total GST :  32.40",
                                            "Total Discount :  23.60", "Grand Total :  244.80"}));
}

TEST(InvoiceSummary, AFlatDiscountBeyondTheBillLeavesNoWords) {
    const InvoiceDocument d = billDocument(DocumentKind::SalesInvoice, {teaLine()}, 300);
    EXPECT_EQ(summaryRows(d).last().figure, "-87.60");
    EXPECT_THROW(amountInWordsText(d), DocumentError);
}

TEST(InvoiceSummary, AFlatDiscountOfTheWholeBillIsZeroNotAFractionBelow) {
    DocumentLine line;
    line.quantity = 1;
    line.unitPrice = 0.7;
    DocumentLine more = line;
    more.unitPrice = 0.1;
    // 0.7 + 0.1 is 0.7999999999999999; the shopkeeper types 0.8.
    const InvoiceDocument d = billDocument(DocumentKind::SalesInvoice, {line, more}, 0.8);
    EXPECT_EQ(summaryRows(d).last().figure, "0.00");
    EXPECT_EQ(amountInWordsText(d), "Amount in words: Zero Rupees only");
}

TEST(InvoiceTexts, TitlesPartiesTermsAndSignaturesFollowTheKind) {
    const struct {
        DocumentKind kind;
        const char* title;
        const char* party;
        bool timeRow;
        const char* gstLabel;
        const char* firstTerm;
        const char* leftSignature;
        const char* rightSignature;
    } cases[] = {
        {DocumentKind::SalesInvoice, "SALES INVOICE", "Customer: Asha Rao", true,
         "Total GST(Incl.)", "1. Goods once sold will not be taken back.", "Receiver's Signature",
         "Signatory For Velmora Stores"},
        {DocumentKind::PurchaseInvoice, "PURCHASE INVOICE", "Supplier: Asha Rao", true,
         "Total GST(Incl.)", "1. Goods once purchased cannot be returned without valid reason.",
         "Supplier's Signature", "Authorized Signatory For Velmora Stores"},
        {DocumentKind::CreditNote, "CREDIT NOTE", "Customer: Asha Rao", true, "Total GST(Incl.)",
         "1. Goods once sold will not be taken back.", "Receiver's Signature",
         "Signatory For Velmora Stores"},
        {DocumentKind::DebitNote, "DEBIT NOTE", "Supplier: Asha Rao", true, "Total GST(Incl.)",
         "1. Goods once purchased cannot be returned without valid reason.", "Supplier's Signature",
         "Authorized Signatory For Velmora Stores"},
        {DocumentKind::SalesReprint, "SALES INVOICE", "Customer: Asha Rao", false, "Total GST",
         "1. Goods once sold will not be taken back.", "Receiver's Signature",
         "Signatory For Velmora Stores"},
        {DocumentKind::PurchaseReprint, "PURCHASE INVOICE", "Supplier: Asha Rao", false,
         "Total GST", "1. Goods once sold will not be taken back.", "Receiver's Signature",
         "Signatory For Velmora Stores"},
    };
    for (const auto& c : cases) {
        const InvoiceDocument d = billDocument(c.kind, {teaLine()});
        SCOPED_TRACE(c.title);
        EXPECT_EQ(documentTitle(c.kind), c.title);
        EXPECT_EQ(partyText(d), c.party);
        const QList<LabelledValue> box = invoiceBoxRows(d);
        ASSERT_EQ(box.size(), c.timeRow ? 3 : 2);
        EXPECT_EQ(box[0].label, "Invoice No:");
        EXPECT_EQ(box[0].value, "SINV-2025-0007");
        EXPECT_EQ(box[1].label, "Date:");
        if (c.timeRow) {
            EXPECT_EQ(box[2].label, "Time:");
            EXPECT_EQ(box[2].value, "10:30 AM");
        }
        EXPECT_EQ(summaryRows(d)[1].label, c.gstLabel);
        const QStringList terms = termsText(c.kind).split('\n');
        ASSERT_EQ(terms.size(), 3);
        EXPECT_EQ(terms[0], c.firstTerm);
        EXPECT_EQ(signatureCaptions(d).left, c.leftSignature);
        EXPECT_EQ(signatureCaptions(d).right, c.rightSignature);
    }
}

TEST(InvoiceTexts, CompanyLinesAndTheMissingNumber) {
    InvoiceDocument d = billDocument(DocumentKind::SalesInvoice, {}, 0, QString());
    EXPECT_EQ(companyLines(d), QStringList({"12 MG Road, Pune", "Phone: 9876543210",
                                            "Email: shop@velmora.in", "GST: 27ABCDE1234F1Z5"}));
    EXPECT_EQ(invoiceBoxRows(d)[0].value, "N/A");
    EXPECT_EQ(termsHeading(), "Terms & Conditions:");
}

} // namespace

/*
 * Checks the texts and figures an invoice is made of, without drawing a page. A new bill line
 * passes through billLineFigures and a saved one through reprintLineFigures, and lineCells turns
 * either result into the thirteen texts of a table row. Whole documents come from billDocument and
 * are read back through itemTableRows, totalRowCells and summaryRows, so rows, totals and summary
 * can be compared with each other. Sales invoices and credit notes take the tax out of the price,
 * while purchase invoices and debit notes add it, which is why the same line expects different
 * figures by kind. The tests share constants and small helpers but no changing state, so they run
 * in any order.
 */
#include "documents/document_error.h"
#include "documents/invoice_content.h"
#include "documents/invoice_figures.h"
#include "sample_documents.h"
#include "support/console_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

using namespace orvanta;
using orvanta::test::billDocument;
using orvanta::test::teaLine;

namespace {

// The loops over every kind read this list, so a kind left out of it goes untested there without
// any failure.
const QList<DocumentKind> kAllKinds = {DocumentKind::SalesInvoice, DocumentKind::PurchaseInvoice,
                                       DocumentKind::CreditNote,   DocumentKind::DebitNote,
                                       DocumentKind::SalesReprint, DocumentKind::PurchaseReprint};

// All four arguments are doubles, so a swapped pair still compiles: the order is quantity, price,
// discount in percent, tax in percent. Fields not set here keep the defaults of DocumentLine.
DocumentLine lineOf(double quantity, double price, double discount, double tax) {
    DocumentLine line;
    line.productName = QStringLiteral("Item");
    line.quantity = quantity;
    line.unitPrice = price;
    line.discountPercentage = discount;
    line.taxPercentage = tax;
    return line;
}

// In the tax-inside kinds the halves are rounded first and the taxable value is what remains of
// the net. At 12 % a net of 100.00 holds 10.714 of tax, so each half prints 5.36 and the taxable
// value is 100.00 - 10.72 = 89.28, although 100 / 1.12 alone would round to 89.29. In the
// tax-on-top kinds the taxable value equals the net. The Total cell repeats the net in both, so a
// purchase line of 180.00 does not show its tax there.
TEST(InvoiceCells, TaxHalvesTaxableValueAndRatesPerKind) {
    // Cells from "Qty" on: Qty, Rate, Disc, Net, Taxable Value, CGST, CGST Amt,
    // SGST, SGST Amt, Total.
    const struct {
        const char* name;
        DocumentKind kind;
        DocumentLine line;
        // Expected as printed text, so rounding and trailing zeros count. Half a paisa must go up
        // even where a double cannot hold it exactly: 1.005 is stored slightly below its decimal
        // value and still has to print 1.01.
        QStringList cells;
    } cases[] = {
        {"the tax inside 2 x 118.00 less 10 %",
         DocumentKind::SalesInvoice,
         teaLine(),
         {"2", "118.00", "10%", "212.40", "180.00", "9%", "16.20", "9%", "16.20", "212.40"}},
        {"5 % halves print 2.5 %",
         DocumentKind::SalesInvoice,
         lineOf(1, 105, 0, 5),
         {"1", "105.00", "0%", "105.00", "100.00", "2.5%", "2.50", "2.5%", "2.50", "105.00"}},
        {"0 %",
         DocumentKind::CreditNote,
         lineOf(3, 40, 0, 0),
         {"3", "40.00", "0%", "120.00", "120.00", "0%", "0.00", "0%", "0.00", "120.00"}},
        {"28 %",
         DocumentKind::SalesInvoice,
         lineOf(1, 1280, 0, 28),
         {"1", "1280.00", "0%", "1280.00", "1000.00", "14%", "140.00", "14%", "140.00", "1280.00"}},
        {"12 % on a price that does not split evenly",
         DocumentKind::SalesInvoice,
         lineOf(1, 100, 0, 12),
         {"1", "100.00", "0%", "100.00", "89.28", "6%", "5.36", "6%", "5.36", "100.00"}},
        {"a purchase puts the tax on top",
         DocumentKind::PurchaseInvoice,
         lineOf(2, 100, 10, 18),
         {"2", "100.00", "10%", "180.00", "180.00", "9%", "16.20", "9%", "16.20", "180.00"}},
        {"half a paisa of tax rounds up",
         DocumentKind::DebitNote,
         lineOf(1, 50.5, 0, 18),
         {"1", "50.50", "0%", "50.50", "50.50", "9%", "4.55", "9%", "4.55", "50.50"}},
        {"half a paisa of net rounds up",
         DocumentKind::SalesInvoice,
         lineOf(1, 19.95, 10, 0),
         {"1", "19.95", "10%", "17.96", "17.96", "0%", "0.00", "0%", "0.00", "17.96"}},
        {"a price of 1.005",
         DocumentKind::SalesInvoice,
         lineOf(1, 1.005, 0, 0),
         {"1", "1.01", "0%", "1.01", "1.01", "0%", "0.00", "0%", "0.00", "1.01"}},
        {"loose goods and half rates as they are",
         DocumentKind::SalesInvoice,
         lineOf(1.25, 80, 12.5, 5),
         {"1.25", "80.00", "12.5%", "87.50", "83.34", "2.5%", "2.08", "2.5%", "2.08", "87.50"}},
        {"nothing known counts as 0",
         DocumentKind::PurchaseInvoice,
         DocumentLine{},
         {"0", "0.00", "0%", "0.00", "0.00", "0%", "0.00", "0%", "0.00", "0.00"}},
    };
    for (const auto& c : cases) {
        // The arguments "0902" and 4 are the HSN and the line number. They come back in the first
        // three cells, which are checked apart from the money cells below.
        const QStringList cells = lineCells(billLineFigures(c.kind, c.line, "0902"), 4);
        EXPECT_EQ(cells.mid(3), c.cells) << c.name;
        EXPECT_EQ(cells.mid(0, 3), QStringList({"4", c.line.productName, "0902"})) << c.name;
    }
}

// A rate shows at most two decimals without trailing zeros. Half of the last place goes up, so
// 0.125 reads 0.13%, and a negative zero must lose its sign.
TEST(InvoiceCells, RatesShowAsTheyAre) {
    const struct {
        double rate;
        const char* text;
    } cases[] = {{2.5, "2.5%"},    {9, "9%"},    {0, "0%"},     {14, "14%"},
                 {0.125, "0.13%"}, {-0.0, "0%"}, {0.1, "0.1%"}, {1.5, "1.5%"}};
    for (const auto& c : cases)
        EXPECT_EQ(percentText(c.rate), c.text) << c.rate;
}

// The saved form of the sale in teaLine: 2 x 118 = 236, less 23.60 is 212.40, which holds 212.40 -
// 180.00 = 32.40 of tax. Discount and tax are saved as amounts, not percentages, so a reprint has
// to work the rates back out of them.
SavedLine savedTea() {
    SavedLine saved;
    saved.description = "Masala Tea";
    saved.quantity = 2;
    saved.rate = 118;
    saved.discountAmount = 23.6;
    saved.taxAmount = 212.4 - 212.4 / 1.18;
    saved.presentTaxPercentage = 18;
    return saved;
}

TEST(InvoiceCells, AReprintedLineShowsTheSavedRatesAndAmounts) {
    // The HSN is passed empty because savedTea sets none; otherwise the two rows would differ in
    // that cell.
    const QStringList original =
        lineCells(billLineFigures(DocumentKind::SalesInvoice, teaLine(), QString()), 1);
    SavedLine saved = savedTea();
    EXPECT_EQ(lineCells(reprintLineFigures(DocumentKind::SalesReprint, saved), 1), original);

    // The product's rate changed to 12 % since: the saved tax still reads 18 %.
    saved.presentTaxPercentage = 12;
    // The rate comes from the saved amounts, 32.40 / 180.00 = 18 %, so a later change of the
    // product's tax does not alter an old invoice.
    EXPECT_EQ(lineCells(reprintLineFigures(DocumentKind::SalesReprint, saved), 1), original);

    // Amounts saved rounded to the paisa still name the rate they were worked at.
    SavedLine rounded;
    rounded.quantity = 1;
    rounded.rate = 10;
    rounded.taxAmount = 0.48; // 10 at 5 % holds 0.476
    rounded.presentTaxPercentage = 5;
    // Taken literally, 0.48 on a taxable 9.52 is about 5.04 %. The row must still name 5 %,
    // printed as halves of 2.5%, and split the saved tax into 0.24 each. Cells 8 and 9 are CGST
    // and CGST Amt.
    EXPECT_EQ(lineCells(reprintLineFigures(DocumentKind::SalesReprint, rounded), 1).mid(8, 2),
              QStringList({"2.5%", "0.24"}));

    // A row saved without a tax amount falls back on the present rate.
    saved.taxAmount.reset();
    // With no saved tax, 5 % is taken out of 212.40: the tax is 10.114, each half prints 5.06, and
    // 212.40 - 10.12 leaves a taxable value of 202.28.
    saved.presentTaxPercentage = 5;
    EXPECT_EQ(lineCells(reprintLineFigures(DocumentKind::SalesReprint, saved), 1).mid(7, 3),
              QStringList({"202.28", "2.5%", "5.06"}));

    // A purchase row: tax on top, its rate from the saved amount.
    SavedLine bought;
    bought.quantity = 2;
    bought.rate = 90;
    bought.discountAmount = 18;
    bought.taxAmount = 8.1;
    // Set to differ from the saved tax on purpose: 8.10 on a net of 162.00 is 5 %, so halves of
    // 2.5% show that the present 18 % was not used. The discount works out the same way, 18 of 180
    // being 10%.
    bought.presentTaxPercentage = 18;
    EXPECT_EQ(lineCells(reprintLineFigures(DocumentKind::PurchaseReprint, bought), 1).mid(3),
              QStringList({"2", "90.00", "10%", "162.00", "162.00", "2.5%", "4.05", "2.5%", "4.05",
                           "162.00"}));
}

TEST(InvoiceTable, EmptyRowsFillTheTableTo45Rows) {
    const QStringList empty(kItemColumns, QString());
    // The counts sit on both sides of the limit: 44 lines get one empty row, 45 get none, and 50
    // are all kept, so a long bill grows the table instead of losing lines.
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

TEST(InvoiceTable, ThirteenColumnsFillTheWidthWithinTheMargins) {
    const auto& headings = itemTableHeadings();
    EXPECT_EQ(QStringList(headings.begin(), headings.end()),
              QStringList({"No", "Description", "HSN", "Qty", "Rate", "Disc", "Net",
                           "Taxable Value", "CGST", "CGST Amt", "SGST", "SGST Amt", "Total"}));
    const auto& widths = itemColumnWidths();
    // The widths must add up to 595 - 72 = 523, so whatever one column gains another has to give
    // up.
    EXPECT_DOUBLE_EQ(std::accumulate(widths.begin(), widths.end(), 0.0), 595 - 2 * 36);
    EXPECT_EQ(itemTableAreaHeight(DocumentKind::PurchaseReprint), 400);
    for (DocumentKind kind : kAllKinds) {
        if (kind != DocumentKind::PurchaseReprint) {
            EXPECT_EQ(itemTableAreaHeight(kind), 430);
        }
    }
}

// The total row adds the rounded cells above it and leaves the columns for quantity, rate,
// discount and tax percentages blank. For sales, 50.00 at 5 % has halves of 1.19 and a taxable
// value of 47.62, giving 16.20 + 1.19 = 17.39 and 180.00 + 47.62 = 227.62. For purchases, 9 % of
// 212.40 is 19.116, printed 19.12, and with 1.25 makes 20.37.
TEST(InvoiceTable, TheTotalRowSumsTheMoneyColumns) {
    // Nets 212.40 and 50.00; the sales halves 16.20 and 1.19, taxable 180.00
    // and 47.62; the purchase halves 19.12 and 1.25.
    const QList<DocumentLine> lines{teaLine(), lineOf(1, 50, 0, 5)};
    EXPECT_EQ(totalRowCells(billDocument(DocumentKind::SalesInvoice, lines)),
              QStringList({"", "Total", "", "", "", "", "262.40", "227.62", "", "17.39", "",
                           "17.39", "262.40"}));
    EXPECT_EQ(totalRowCells(billDocument(DocumentKind::DebitNote, lines)),
              QStringList({"", "Total", "", "", "", "", "262.40", "262.40", "", "20.37", "",
                           "20.37", "262.40"}));
}

QStringList summaryTexts(const InvoiceDocument& d) {
    QStringList texts;
    for (const SummaryRow& row : summaryRows(d))
        texts.append(row.text());
    return texts;
}

// Reads a figure back from its printed text, so the sums are made from what the reader sees and
// not from the unrounded values behind it. A text that is no number fails the test but does not
// stop it, and counts as 0.
double shown(const QString& figure) {
    bool ok = false;
    const double value = figure.toDouble(&ok);
    EXPECT_TRUE(ok) << figure.toStdString();
    return value;
}

// The figure of the summary row whose label holds `label`; 0 when none does.
double figureOf(const InvoiceDocument& d, const QString& label) {
    // Every string contains the empty string, so without this check an empty label would return
    // the first row of the summary.
    if (label.isEmpty())
        return 0;
    for (const SummaryRow& row : summaryRows(d))
        if (row.label.contains(label))
            return shown(row.figure);
    return 0;
}

// What a reader of the page can check with a pencil, from the printed texts.
TEST(InvoiceSummary, ThePrintedFiguresAddUpOnEveryKind) {
    // Half paisas of net and of tax, a 5 % line and a line without tax.
    const QList<DocumentLine> lines{teaLine(),
                                    lineOf(1, 19.95, 10, 5),
                                    lineOf(3, 50.5, 0, 18),
                                    lineOf(1, 1.005, 0, 0),
                                    lineOf(7, 13.33, 2.5, 12),
                                    lineOf(1, 99.99, 0, 28)};
    for (DocumentKind kind : kAllKinds) {
        // A reprint has the same title as its invoice, so the suffix is needed to tell which of
        // the two failed.
        SCOPED_TRACE(documentTitle(billDocument(kind, {})).toStdString() +
                     (isReprint(kind) ? " reprint" : ""));
        const InvoiceDocument d = billDocument(kind, lines, 5);
        const QStringList total = totalRowCells(d);
        double taxable = 0, halves = 0, nets = 0;
        // The table is filled up with empty rows, whose cells are not numbers; only the rows of
        // real lines may be read.
        for (const QStringList& row : itemTableRows(d).mid(0, lines.size())) {
            EXPECT_EQ(row[9], row[11]) << "equal halves";
            taxable += shown(row[7]);
            halves += shown(row[9]) + shown(row[11]);
            nets += shown(row[6]);
            if (pricesIncludeTax(kind)) {
                EXPECT_NEAR(shown(row[7]) + shown(row[9]) + shown(row[11]), shown(row[6]), 1e-9)
                    << "taxable value + tax = net, line " << row[0].toStdString();
            }
        }
        EXPECT_NEAR(shown(total[7]), taxable, 1e-9);
        EXPECT_NEAR(shown(total[9]) + shown(total[11]), halves, 1e-9);
        // The summary's figures are the bill's, rounded once; the round-off
        // takes up what the rounded lines come to beside them.
        const double flat = figureOf(d, "Flat Discount");
        // Credit and debit notes ignore the flat discount of 5 passed above.
        EXPECT_EQ(flat,
                  kind == DocumentKind::CreditNote || kind == DocumentKind::DebitNote ? 0 : 5);
        // For tax-inside kinds the empty label yields 0, because their nets already hold the tax
        // and adding it would count it twice. For the others "GST" finds the tax row under either
        // of its labels.
        const double gst = figureOf(d, pricesIncludeTax(kind) ? "" : "GST");
        const double roundOff = figureOf(d, "Round Off");
        // The six nets come to 573.82725 but print as 573.84 in sum. A credit note therefore ends
        // at 573.83 with a round-off of -0.01. A larger value would mean that the round-off hides
        // a real error.
        EXPECT_LT(std::fabs(roundOff), 0.03);
        // The grand total has to stay the last summary row, as several tests find it by position.
        const double grand = shown(summaryRows(d).last().figure);
        EXPECT_NEAR(nets - flat + gst + roundOff, grand, 1e-9) << "the page adds up";
        EXPECT_NEAR(shown(total[12]), nets, 1e-9);
        if (pricesIncludeTax(kind)) {
            EXPECT_NEAR(taxable + halves, nets, 1e-9);
        }
    }
}

TEST(InvoiceSummary, SalesTakeTheTaxOutOfTheirPricesAndShowTheFlatDiscount) {
    const InvoiceDocument sales = billDocument(DocumentKind::SalesInvoice, {teaLine()}, 12.40);
    EXPECT_EQ(summaryTexts(sales), QStringList({"Net Amount :  236.00", "Total GST(Incl.) :  32.40",
                                                "Total Discount :  23.60", "Flat Discount :  12.40",
                                                "Grand Total :  200.00"}));
    EXPECT_EQ(amountInWordsText(sales), "Amount in words: Two Hundred Rupees only");

    // The credit note has no flat discount, even when one is passed.
    const InvoiceDocument credit = billDocument(DocumentKind::CreditNote, {teaLine()}, 12.40);
    EXPECT_EQ(summaryTexts(credit),
              QStringList({"Net Amount :  236.00", "Total GST(Incl.) :  32.40",
                           "Total Discount :  23.60", "Grand Total :  212.40"}));
}

// Here the GST row does count towards the grand total: 200.00 - 20.00 + 32.40 = 212.40. The
// purchase invoice then takes off the flat 10.00 to reach 202.40, while the debit note leaves that
// discount out.
TEST(InvoiceSummary, PurchasesChargeTheTaxOnTop) {
    DocumentLine line = teaLine();
    line.unitPrice = 100;
    EXPECT_EQ(summaryTexts(billDocument(DocumentKind::DebitNote, {line}, 10)),
              QStringList({"Net Amount :  200.00", "Total GST(Incl.) :  32.40",
                           "Total Discount :  20.00", "Grand Total :  212.40"}));
    EXPECT_EQ(
        summaryTexts(billDocument(DocumentKind::PurchaseInvoice, {line}, 10)),
        QStringList({"Net Amount :  200.00", "Total GST(Incl.) :  32.40", "Total Discount :  20.00",
                     "Flat Discount :  10.00", "Grand Total :  202.40"}));
}

// The flat discount is not read from a field of its own but found from either of two gaps: the
// lines' sum less the stored value, 212.40 - 200.00, or the stored discount less the lines'
// discounts, 36.00 - 23.60. Both give 12.40, and when both gaps are present it is counted once.
// With nothing stored the result is 0.
TEST(InvoiceSummary, AReprintFindsTheFlatDiscountTheInvoiceWasGiven) {
    const SavedTotals tea = savedTotalsOf({savedTea()});
    // Three lines of 19.955 print 19.96 each: 0.015 of rounding, no discount.
    SavedLine small;
    small.quantity = 1;
    small.rate = 19.955;
    // The lines print 59.88 in sum while the stored value is 59.865. That gap is more than a
    // paisa, so rounding of the printed lines has to be told apart from a discount by more than
    // its size.
    const SavedTotals rounded = savedTotalsOf({small, small, small});
    const struct {
        const char* name;
        SavedTotals lines;
        QVariant value;
        QVariant discount;
        double flat;
    } cases[] = {
        {"value stored net of the flat discount", tea, 200.0, 23.6, 12.4},
        {"discount total counting the flat discount", tea, 212.4, 36.0, 12.4},
        {"both", tea, 200.0, 36.0, 12.4},
        {"no flat discount", tea, 212.4, 23.6, 0},
        {"a fraction of a paisa is no discount", tea, 212.40000001, 23.6, 0},
        {"nothing stored", tea, QVariant(), QVariant(), 0},
        {"printed lines rounded up are no discount", rounded, 3 * 19.955, 0.0, 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(savedFlatDiscount(c.lines, c.value, c.discount), c.flat) << c.name;
}

// The bill is 212.40, so 300 off leaves -87.60. The summary still shows the negative figure, but
// amountInWordsText throws, and whoever asks for the words must be ready for that.
TEST(InvoiceSummary, AFlatDiscountBeyondTheBillLeavesNoWords) {
    const InvoiceDocument d = billDocument(DocumentKind::SalesInvoice, {teaLine()}, 300);
    EXPECT_EQ(summaryRows(d).last().figure, "-87.60");
    EXPECT_THROW(amountInWordsText(d), DocumentError);
}

// The sum in doubles falls a hair below 0.8, so the rest is a tiny negative number. It has to
// count as zero: the figure must not print as "-0.00", and the words must not throw as they do for
// a truly negative total.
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
        {DocumentKind::SalesInvoice, "TAX INVOICE", "Customer: Asha Rao", true, "Total GST(Incl.)",
         "1. Goods once sold will not be taken back.", "Receiver's Signature",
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
        {DocumentKind::SalesReprint, "TAX INVOICE", "Customer: Asha Rao", false, "Total GST",
         "1. Goods once sold will not be taken back.", "Receiver's Signature",
         "Signatory For Velmora Stores"},
        {DocumentKind::PurchaseReprint, "PURCHASE INVOICE", "Supplier: Asha Rao", false,
         "Total GST", "1. Goods once sold will not be taken back.", "Receiver's Signature",
         "Signatory For Velmora Stores"},
    };
    for (const auto& c : cases) {
        const InvoiceDocument d = billDocument(c.kind, {teaLine()});
        SCOPED_TRACE(c.title);
        EXPECT_EQ(documentTitle(d), c.title);
        EXPECT_EQ(partyText(d), c.party);
        const QList<LabelledValue> box = invoiceBoxRows(d);
        // Asserted, not just expected, because the rows are read by index below. Both reprints
        // have two rows, as they carry no time.
        ASSERT_EQ(box.size(), c.timeRow ? 3 : 2);
        EXPECT_EQ(box[0].label, "Invoice No:");
        EXPECT_EQ(box[0].value, "SINV-2025-0007");
        EXPECT_EQ(box[1].label, "Date:");
        if (c.timeRow) {
            EXPECT_EQ(box[2].label, "Time:");
            EXPECT_EQ(box[2].value, "10:30 AM");
        }
        // Index 1 is the GST row, straight after Net Amount. Its label lacks "(Incl.)" on the two
        // reprints.
        EXPECT_EQ(summaryRows(d)[1].label, c.gstLabel);
        const QStringList terms = termsText(c.kind).split('\n');
        ASSERT_EQ(terms.size(), 3);
        EXPECT_EQ(terms[0], c.firstTerm);
        EXPECT_EQ(signatureCaptions(d).left, c.leftSignature);
        EXPECT_EQ(signatureCaptions(d).right, c.rightSignature);
    }
}

// Only the sales invoice and its reprint change their title when the shop has no GSTIN; notes and
// purchases keep theirs. The registered title is taken before the flag is cleared, so the
// comparison is with the same document.
TEST(InvoiceTexts, AShopWithoutAGstinIssuesABillOfSupply) {
    for (DocumentKind kind : kAllKinds) {
        InvoiceDocument d = billDocument(kind, {teaLine()});
        const QString registered = documentTitle(d);
        d.company.hasGstin = false;
        const bool sales = kind == DocumentKind::SalesInvoice || kind == DocumentKind::SalesReprint;
        EXPECT_EQ(documentTitle(d), sales ? "BILL OF SUPPLY" : registered);
    }
}

// The first two digits of a GSTIN are the state code, so 29 gives Karnataka. When the code is
// unknown, as in 00XYZ, the address and GSTIN stay but the lines for state and place of supply are
// left out.
TEST(InvoiceTexts, APartyWithAGstinIsNamedInFull) {
    const struct {
        DocumentKind kind;
        const char* gstin;
        QStringList lines;
    } cases[] = {
        {DocumentKind::SalesInvoice,
         "29AAGCB7383J1Z4",
         {"45 Brigade Road, Bengaluru", "GSTIN: 29AAGCB7383J1Z4", "State: Karnataka, Code: 29",
          "Place of Supply: 29-Karnataka"}},
        {DocumentKind::CreditNote,
         "33ABCDE1234F1Z5",
         {"45 Brigade Road, Bengaluru", "GSTIN: 33ABCDE1234F1Z5", "State: Tamil Nadu, Code: 33",
          "Place of Supply: 33-Tamil Nadu"}},
        // The supplier's block has no place of supply: the goods come to the shop.
        {DocumentKind::PurchaseReprint,
         "07AAACR5055K1Z9",
         {"45 Brigade Road, Bengaluru", "GSTIN: 07AAACR5055K1Z9", "State: Delhi, Code: 07"}},
        {DocumentKind::SalesInvoice, "00XYZ", {"45 Brigade Road, Bengaluru", "GSTIN: 00XYZ"}},
        {DocumentKind::SalesInvoice, "", {}},
    };
    for (const auto& c : cases) {
        InvoiceDocument d = billDocument(c.kind, {});
        // Set in every case, also the one without a GSTIN, which shows that the address too is
        // dropped when the party has none.
        d.partyAddress = "45 Brigade Road, Bengaluru";
        d.partyGstin = c.gstin;
        EXPECT_EQ(partyDetailLines(d), c.lines) << c.gstin;
    }
    EXPECT_EQ(gstStateName("38"), "Ladakh");
    // The code must have both digits; a single one finds no state and gives an empty name.
    EXPECT_EQ(gstStateName("2"), QString());
}

TEST(InvoiceTexts, CompanyLinesAndTheMissingNumber) {
    // The last argument is the invoice number. A null one must show as "N/A" in the box instead of
    // leaving the value blank.
    InvoiceDocument d = billDocument(DocumentKind::SalesInvoice, {}, 0, QString());
    EXPECT_EQ(companyLines(d), QStringList({"12 MG Road, Pune", "Phone: 9876543210",
                                            "Email: shop@velmora.in", "GST: 27ABCDE1234F1Z5"}));
    EXPECT_EQ(invoiceBoxRows(d)[0].value, "N/A");
    EXPECT_EQ(termsHeading(), "Terms & Conditions:");
}

} // namespace

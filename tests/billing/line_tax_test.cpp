/*
 * Checks tax arithmetic and GSTIN validation without a database, against figures worked by hand.
 * Product rows go into a BillModel whose kind decides whether tax is inside the price or on top,
 * and whose SupplyPlace decides between IGST and the CGST/SGST halves; the results are read from
 * the line, the bill's figures and the draft to be saved. Printed figures are tested separately
 * through billLineFigures, because they are rounded per line. The last test covers the GSTIN
 * functions.
 */
#include "billing/bill_model.h"
#include "billing/gstin.h"
#include "documents/invoice_figures.h"

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

// Writes the same price as selling and purchase price, so one row fits both kinds of bill. The
// rates are passed as discount, GST, cess, the order LineCase lists them in. The item is
// non-stock, so these tests can raise quantities without supplying any stock.
DbRow productRow(qint64 id, double price, double discount, double gst, double cess) {
    DbRow row;
    row.set("productId", id);
    row.set("productName", QStringLiteral("Item %1").arg(id));
    row.set("sellingPrice", price);
    row.set("purchasePrice", price);
    row.set("taxId", 1);
    row.set("taxPercentage", gst);
    row.set("cessPercentage", cess);
    row.set("discountPercentage", discount);
    row.set("productSupplierId", QStringLiteral("%1-1").arg(id));
    row.set("nonStock", 1);
    return row;
}

// A line and its split worked by hand: net = price x quantity less the
// discount; tax-inclusive taxable = net / (1 + (GST + cess) / 100).
struct LineCase {
    const char* name;
    InvoiceKind kind;
    bool interState;
    double price;
    int quantity;
    double discount, gst, cess;
    // A taxed line fills either igst or the cgst and sgst pair, depending on interState. Cess
    // stands apart from both and is the same within and across states.
    double taxable, igst, cgst, sgst, cessAmount;
};

TEST(LineTaxTable, EverySlabWithinAndAcrossStatesInsideAndOnTopOfThePrice) {
    const InvoiceKind S = InvoiceKind::Sales, P = InvoiceKind::Purchase;
    // First row traced: 2 x 118 = 236, less 10% is 212.40; divided by 1.18 that gives 180 taxable
    // and 32.40 tax, or 16.20 a half. For the purchase with cess, 2 x 100 less 5% is 190, and 28%
    // and 12% of that are added on top: 53.20 and 22.80.
    const LineCase cases[] = {
        // Sales: the tax is inside the price.
        {"18% within the state, 10% off", S, false, 118, 2, 10, 18, 0, 180, 0, 16.2, 16.2, 0},
        {"18% across states, 10% off", S, true, 118, 2, 10, 18, 0, 180, 32.4, 0, 0, 0},
        {"0% within", S, false, 50, 3, 0, 0, 0, 150, 0, 0, 0, 0},
        {"0% across", S, true, 50, 3, 0, 0, 0, 150, 0, 0, 0, 0},
        {"0.25% across", S, true, 401, 1, 0, 0.25, 0, 400, 1, 0, 0, 0},
        {"3% within", S, false, 103, 5, 0, 3, 0, 500, 0, 7.5, 7.5, 0},
        {"5% within, 20% off", S, false, 105, 1, 20, 5, 0, 80, 0, 2, 2, 0},
        {"28% + 12% cess across", S, true, 140, 1, 0, 28, 12, 100, 28, 0, 0, 12},
        {"28% + 12% cess within, 50% off", S, false, 280, 1, 50, 28, 12, 100, 0, 14, 14, 12},
        {"40% across", S, true, 70, 2, 0, 40, 0, 100, 40, 0, 0, 0},
        // Purchases: the tax goes on top of the net.
        {"purchase 18% within, 10% off", P, false, 100, 3, 10, 18, 0, 270, 0, 24.3, 24.3, 0},
        {"purchase 40% across", P, true, 250, 1, 0, 40, 0, 250, 100, 0, 0, 0},
        {"purchase 28% + 12% cess across, 5% off", P, true, 100, 2, 5, 28, 12, 190, 53.2, 0, 0,
         22.8},
        {"purchase 0.25% within", P, false, 1000, 1, 0, 0.25, 0, 1000, 0, 1.25, 1.25, 0},
        {"purchase 3% within, 2.5% off", P, false, 200, 4, 2.5, 3, 0, 780, 0, 11.7, 11.7, 0},
        {"purchase 5% across", P, true, 20, 10, 0, 5, 0, 200, 10, 0, 0, 0},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        BillModel bill(c.kind);
        SupplyPlace supply;
        // Only this field is set; the tax expected in these cases relies on a default SupplyPlace
        // charging tax.
        supply.interState = c.interState;
        bill.setSupply(supply);
        ASSERT_EQ(bill.add(productRow(1, c.price, c.discount, c.gst, c.cess)), QString());
        // Starts at 1 because add() has already put in the first unit.
        for (int i = 1; i < c.quantity; ++i)
            ASSERT_EQ(bill.increase(0), QString());
        // Whether the price includes tax comes from the bill's own rules, set by its kind, so the
        // test does not pass it separately.
        const LineTax t = bill.lines().first().taxes(bill.rules().taxInclusive);
        EXPECT_NEAR(t.taxable, c.taxable, 1e-9);
        EXPECT_NEAR(t.igst, c.igst, 1e-9);
        EXPECT_NEAR(t.cgst, c.cgst, 1e-9);
        EXPECT_NEAR(t.sgst, c.sgst, 1e-9);
        EXPECT_NEAR(t.cess, c.cessAmount, 1e-9);

        // What is saved carries the same split, and the tax amount is its sum.
        const InvoiceDraft draft = bill.draft("2025-03-15 10:30:00", 1, {}, 1, "Meera");
        const SavingLine& saved = draft.lines.first();
        // The saved tax amount includes cess, not GST alone.
        EXPECT_NEAR(saved.taxAmount, c.igst + c.cgst + c.sgst + c.cessAmount, 1e-9);
        EXPECT_NEAR(saved.igstAmount, c.igst, 1e-9);
        EXPECT_NEAR(saved.cgstAmount, c.cgst, 1e-9);
        EXPECT_NEAR(saved.sgstAmount, c.sgst, 1e-9);
        EXPECT_NEAR(saved.cessAmount, c.cessAmount, 1e-9);
        // The rates must reach the saved line unchanged, so they are compared exactly, unlike the
        // computed amounts.
        EXPECT_EQ(saved.gstRate, c.gst);
        EXPECT_EQ(saved.cessRate, c.cess);
    }
}

// The bill's sums over lines of several slabs, with a flat discount off the
// value (never off the tax): worked by hand.
TEST(LineTaxTable, BillsOfMixedSlabsWithAFlatDiscount) {
    BillModel sale(InvoiceKind::Sales);
    SupplyPlace within;
    sale.setSupply(within);
    ASSERT_EQ(sale.add(productRow(1, 118, 10, 18, 0)), QString());
    ASSERT_EQ(sale.increase(0), QString()); // 2 x 118, 10% off: net 212.40, tax 32.40
    ASSERT_EQ(sale.add(productRow(2, 280, 50, 28, 12)), QString()); // net 140, tax 28 + cess 12
    // The flat discount lowers the value but is not part of the discount figure: 23.60 + 140 =
    // 163.60 from the lines, and 516 - 163.60 - 10.40 = 342. The tax stays 32.40 + 40 = 72.40, as
    // if there were no flat discount.
    const BillFigures s = sale.figures(10.40);
    EXPECT_NEAR(s.subtotal, 516, 1e-9);
    EXPECT_NEAR(s.discount, 163.6, 1e-9);
    EXPECT_NEAR(s.tax, 72.4, 1e-9);
    EXPECT_NEAR(s.value(), 342, 1e-9);
    // Equal to the value, because a sale's tax is already inside it; adding the tax again would
    // charge it twice.
    EXPECT_NEAR(s.grandTotal(), 342, 1e-9);

    BillModel purchase(InvoiceKind::Purchase);
    SupplyPlace across;
    across.interState = true;
    purchase.setSupply(across);
    ASSERT_EQ(purchase.add(productRow(1, 100, 10, 18, 0)), QString());
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(purchase.increase(0), QString()); // 3 x 100, 10% off: net 270, IGST 48.60
    ASSERT_EQ(purchase.add(productRow(2, 100, 5, 28, 12)), QString());
    ASSERT_EQ(purchase.increase(1), QString()); // net 190: IGST 53.20, cess 22.80
    // Lines of 270 and 190 less the flat 20 give a value of 440. The tax, 48.60 + 76 = 124.60, is
    // still worked on the full 460 and is added on top, so the grand total is 564.60.
    const BillFigures p = purchase.figures(20);
    EXPECT_NEAR(p.subtotal, 500, 1e-9);
    EXPECT_NEAR(p.discount, 40, 1e-9);
    EXPECT_NEAR(p.tax, 124.6, 1e-9);
    EXPECT_NEAR(p.value(), 440, 1e-9);
    EXPECT_NEAR(p.grandTotal(), 564.6, 1e-9);
}

// Printed figures are rounded per line: each CGST/SGST half on its own, IGST
// whole, and the taxable value of a tax-inclusive line is the net less them.
TEST(LineTaxTable, PrintedLinesRoundEachTaxOnItsOwn) {
    struct Printed {
        bool interState;
        double gst, cess;
        // The field half is a single CGST or SGST share, so it counts twice in the line's total.
        double taxable, half, igst, cessAmount;
    };
    // 99.00 at 5%: 94.285714 taxable, 4.714286 tax (2.357143 a half).
    const Printed cases[] = {
        {false, 5, 0, 94.28, 2.36, 0, 0},
        {true, 5, 0, 94.29, 0, 4.71, 0},
        // 99.00 at 28% + 12% cess: 70.714286 taxable, 19.80 GST, 8.485714 cess.
        {true, 28, 12, 70.71, 0, 19.8, 8.49},
        {false, 28, 12, 70.71, 9.9, 0, 8.49},
    };
    // At 5% within the state each half rounds from 2.357143 to 2.36, so the taxable value is 99 -
    // 4.72 = 94.28. Across states the tax rounds once, to 4.71, and leaves 94.29. The same sale
    // can thus print a taxable value that differs by a paisa.
    for (const Printed& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gst << "% " << (c.interState ? "IGST" : "CGST/SGST"));
        DocumentLine line;
        line.quantity = 1;
        line.unitPrice = 99;
        line.taxPercentage = c.gst;
        line.cessPercentage = c.cess;
        line.interState = c.interState;
        const LineFigures f = billLineFigures(DocumentKind::SalesInvoice, line, QString());
        EXPECT_DOUBLE_EQ(f.net, 99);
        EXPECT_DOUBLE_EQ(f.taxableValue, c.taxable);
        EXPECT_DOUBLE_EQ(f.halfTaxAmount, c.half);
        EXPECT_DOUBLE_EQ(f.igstAmount, c.igst);
        EXPECT_DOUBLE_EQ(f.cessAmount, c.cessAmount);
        // The printed parts have to add up to the net. Rounding the taxable value by itself would
        // break this: 94.29 + 2 x 2.36 is 99.01.
        EXPECT_NEAR(f.taxableValue + 2 * f.halfTaxAmount + f.igstAmount + f.cessAmount, f.net,
                    1e-9);
    }
}

TEST(LineTaxTable, AShopChargingNoTaxAddsLinesWithoutTaxAndAMissingTaxRowIsRefused) {
    BillModel sale(InvoiceKind::Sales);
    SupplyPlace composition;
    // This flag overrides the product's rate: the row below carries 18%, yet the tax is 0 and the
    // whole 118 is value.
    composition.chargesTax = false;
    composition.registration = Registration::Composition;
    sale.setSupply(composition);
    ASSERT_EQ(sale.add(productRow(1, 118, 0, 18, 0)), QString());
    EXPECT_DOUBLE_EQ(sale.figures().tax, 0);
    EXPECT_DOUBLE_EQ(sale.figures().value(), 118);
    // The registration travels with the draft as text, so a saved invoice can tell which kind of
    // shop issued it.
    EXPECT_EQ(sale.draft("2025-03-15 10:30:00", 1, {}, 1, "Meera").registration, "Composition");

    DbRow orphan = productRow(2, 10, 0, 0, 0);
    orphan.set("productName", QStringLiteral("Kashmiri Chai"));
    // A null rate is not the same as 0%: the zero-rate items in the table above are accepted,
    // while this one is refused and its product named.
    orphan.set("taxPercentage", QVariant()); // its tax row is gone
    EXPECT_EQ(sale.add(orphan),
              "The tax of Kashmiri Chai is missing: choose its tax on the Products screen");
    // The refused product leaves the bill as it was, with the one line added earlier.
    EXPECT_EQ(sale.lines().size(), 1);
}

// Valid GSTINs of several states, and one wrong in each way.
TEST(GstinCheck, ValidOnesPassAndEachKindOfMistakeIsNamed) {
    // The last entry is the first one in lower case, so the check must not depend on case.
    for (const char* valid : {"27AAPFU0939F1ZV", "29AAGCB7383J1Z4", "07AAGFF2194N1Z1",
                              "33AAACH7409R1Z8", "24AAACC1206D1ZM", "27aapfu0939f1zv"})
        EXPECT_EQ(gstinProblem(valid), QString()) << valid;
    struct Wrong {
        const char* gstin;
        const char* problem;
    };
    // The entries go from the shape of the text to its meaning: length, characters, state code,
    // PAN, check character. Only one problem is reported for each. In the PAN entry the fifth of
    // the five letters is a 1; in the last entry only the final character differs from the valid
    // 27AAPFU0939F1ZV, and the message gives the expected character as well as the one found.
    const Wrong wrong[] = {
        {"27AAPFU0939F1Z", "A GSTIN has 15 characters; this one has 14"},
        {"27AAPFU0939F1ZVX", "A GSTIN has 15 characters; this one has 16"},
        {"27AAPFU0939F1Z-", "A GSTIN holds only letters and digits"},
        {"40AAPFU0939F1ZV", "The GSTIN's first two digits (40) are not a state code"},
        {"00AAPFU0939F1ZV", "The GSTIN's first two digits (00) are not a state code"},
        {"27AAPF10939F1ZV",
         "Characters 3 to 12 of the GSTIN (AAPF10939F) are not a PAN: five letters, four "
         "digits, a letter"},
        {"27AAPFU0939F1ZW", "The GSTIN's check character is wrong: V was expected, not W"},
    };
    for (const Wrong& w : wrong)
        EXPECT_EQ(gstinProblem(w.gstin), w.problem) << w.gstin;
    EXPECT_EQ(gstinStateCode("27AAPFU0939F1ZV"), "27");
    // Text that is not a GSTIN yields an empty code rather than its first two characters.
    EXPECT_EQ(gstinStateCode("GSTIN1234"), QString());
}

} // namespace

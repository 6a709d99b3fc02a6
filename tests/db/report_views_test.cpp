/*
 * Checks the figures of the catalogue's sales, purchase, tax, return, payment and stock reports
 * against a small set of invoices worked out by hand. SetUp writes the invoices, lines, returns
 * and payments; march() finds a report in the catalogue by name and reads its view for one month
 * of 2025; expectRows() compares the named columns. Further tests hold the reports against each
 * other and against plain grouping of the lines. Those also check the saved sales figures, which
 * must follow each change to the sales tables and which ensureSalesFigures rebuilds when they are
 * absent.
 */
#include "db/report_operations.h"
#include "db/sales_figures.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

#include <utility>

using namespace orvanta;

namespace {

using Expected = QList<std::pair<QString, QVariant>>;

// A small shop worked out by hand. March 2025:
// - sale SINV-1 on 7 March: 2 × A at 130 with 24 discount (18 %, tax inside 36, taxable 200)
//   and 1 × B at 210 (5 %, tax inside 10, taxable 200); value 446, paid in cash;
// - purchase PINV-1 on 5 March: 10 × A at 100 (value 1000 without tax, tax 180), half paid;
// - a sales return of 1 × A at 118 (tax inside 18) and a purchase return of 1 × A at 100
//   plus 18 tax (value 118).
// April: sale SINV-2 on 2 April, 1 × A at 118.
class ReportViewsTest : public orvanta::test::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // Sales prices include tax and purchase prices do not. For Rice, 2 at 130 less 24 discount
        // is 236, of which 36 is tax and 200 taxable; for Ghee, 210 less 10 is 200. The two make
        // the invoice's 446 with 46 tax. The purchase is 10 at 100, value 1000, with 180 tax on
        // top. OR REPLACE lets the two rates take ids 1 and 2 even if rows with those ids are
        // already there.
        const char* const rows[] = {
            "INSERT OR REPLACE INTO tax (taxId, taxName, taxPercentage) VALUES (1, 'GST 18', 18), "
            "(2, 'GST 5', 5)",
            "INSERT INTO category (categoryId, categoryName) VALUES (1, 'Grocery'), (2, 'Dairy')",
            "INSERT INTO customer (customerId, customerName, GSTNumber) VALUES (1, 'Ravi', "
            "'32AAA')",
            "INSERT INTO supplier (supplierId, supplierName, GSTNumber) VALUES (1, 'Metro', "
            "'32BBB')",
            "INSERT INTO products (productId, productName, categoryId, HSNCode, uom, taxId) "
            "VALUES (1, 'Rice', 1, '1006', 'kg', 1), (2, 'Ghee', 2, '0405', 'pcs', 2)",
            "INSERT INTO salesMasters (salesInvoiceId, salesInvoiceDate, salesValue, "
            "totalTaxAmount, totalDiscountAmount, status, customerId) VALUES "
            "('SINV-2025-0001', '2025-03-07 11:00:00', 446, 46, 24, 'paid', 1), "
            "('SINV-2025-0002', '2025-04-02 09:00:00', 118, 18, 0, 'pending', 1)",
            "INSERT INTO salesDetails (salesInvoiceId, productId, quantity, sellingPrice, uom, "
            "taxId, taxAmount, discountAmount) VALUES "
            "('SINV-2025-0001', 1, 2, 130, 'kg', 1, 36, 24), "
            "('SINV-2025-0001', 2, 1, 210, 'pcs', 2, 10, 0), "
            "('SINV-2025-0002', 1, 1, 118, 'kg', 1, 18, 0)",
            "INSERT INTO purchaseMasters (purchaseInvoiceId, purchaseInvoiceDate, purchaseValue, "
            "totalTaxAmount, totalDiscountAmount, status, supplierId) VALUES "
            "('PINV-2025-0001', '2025-03-05 10:00:00', 1000, 180, 0, 'partial', 1)",
            "INSERT INTO purchaseDetails (purchaseInvoiceId, productId, quantity, purchasePrice, "
            "uom, taxId, taxAmount, discountAmount) VALUES "
            "('PINV-2025-0001', 1, 10, 100, 'kg', 1, 180, 0)",
            "INSERT INTO salesReturnMasters (salesReturnInvoiceId, salesReturnInvoiceDate, "
            "salesReturnValue, totalTaxAmount, totalDiscountAmount, status, customerId, "
            "salesInvoiceId) VALUES ('SRINV-2025-0001', '2025-03-20 12:00:00', 118, 18, 0, "
            "'pending', 1, 'SINV-2025-0001')",
            "INSERT INTO salesReturnDetails (salesReturnInvoiceId, productId, quantity, "
            "sellingPrice, uom, taxId, taxAmount, discountAmount) VALUES "
            "('SRINV-2025-0001', 1, 1, 118, 'kg', 1, 18, 0)",
            "INSERT INTO purchaseReturnMasters (purchaseReturnInvoiceId, "
            "purchaseReturnInvoiceDate, purchaseReturnValue, totalTaxAmount, "
            "totalDiscountAmount, status, supplierId, purchaseInvoiceId) VALUES "
            "('PRINV-2025-0001', '2025-03-21 12:00:00', 118, 18, 0, 'pending', 1, "
            "'PINV-2025-0001')",
            "INSERT INTO payment (invoiceId, paymentDate, paymentAmount, paymentMethod, flag) "
            "VALUES ('SINV-2025-0001', '2025-03-07 11:05:00', 446, 'Cash', 'sales'), "
            "('PINV-2025-0001', '2025-03-06 15:00:00', 500, 'UPI', 'purchase')",
        };
        for (const char* sql : rows)
            m_db.execute(QString::fromUtf8(sql));
    }

    // The catalogue report of that name for March 2025 (month or whole-month range).
    DbRows march(const QString& reportName, int month = 3) {
        // The view, date column and kind of period come from the catalogue row and not from the
        // test, so a wrong catalogue entry fails here as well.
        const DbRows catalogue = ReportOperations(m_db).getAllReports().value();
        for (const DbRow& report : catalogue) {
            if (report.value("reportName").toString() != reportName)
                continue;
            ViewQuery q{
                report.value("viewName").toString(), report.value("dateParameter").toString(),
                report.value("parameterField").toString(), report.value("parameter").toString()};
            // Month and year as well as a date range are filled in, because the report's own
            // parameterField decides which of them is used. The last day is the first of the next
            // month less one day: 1 March, 1 April, 31 March.
            q.month = month;
            q.year = 2025;
            q.fromDate = QDate(2025, month, 1);
            q.toDate = QDate(2025, month, 1).addMonths(1).addDays(-1);
            return ReportDataOperations(m_db).getViewData(q).value();
        }
        // ASSERT cannot be used in a function that returns a value, so the failure is recorded and
        // an empty list goes back.
        ADD_FAILURE() << "no report " << reportName.toStdString();
        return {};
    }

    // Rows are matched by position, so the order of a report is tested along with its figures.
    // Only the columns named in expected are compared; the others may hold anything. A failed
    // ASSERT ends this helper but not the calling test.
    static void expectRows(const DbRows& rows, const QList<Expected>& expected) {
        ASSERT_EQ(rows.size(), expected.size());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            for (const auto& [column, value] : expected[i]) {
                SCOPED_TRACE(QStringLiteral("row %1, %2").arg(i).arg(column).toStdString());
                // Without this check a misspelt column would read as empty, and could pass where 0
                // or an empty text is expected.
                ASSERT_TRUE(rows[i].contains(column));
                // A value written as 200.0 is compared as a number with a small tolerance; one
                // written as 1 or as text is compared as text. Null and an empty text look the
                // same in that second comparison.
                if (value.typeId() == QMetaType::Double)
                    EXPECT_NEAR(rows[i].value(column).toDouble(), value.toDouble(), 1e-9);
                else
                    EXPECT_EQ(rows[i].value(column).toString(), value.toString());
            }
        }
    }

    // A null value adds 0 to the total.
    static double sum(const DbRows& rows, const QString& column) {
        double total = 0;
        for (const DbRow& row : rows)
            total += row.value(column).toDouble();
        return total;
    }
};

TEST_F(ReportViewsTest, SalesRegister) {
    // The taxable value is the invoice value less its tax, 446 - 46 = 400. The discount of 24 is
    // already out of the 446 and must not be taken off again.
    expectRows(march("Sales Register"), {{{"salesInvoiceId", "SINV-2025-0001"},
                                          {"salesInvoiceDate", "2025-03-07"},
                                          {"customerName", "Ravi"},
                                          {"taxableValue", 400.0},
                                          {"totalTaxAmount", 46.0},
                                          {"totalDiscountAmount", 24.0},
                                          {"salesValue", 446.0},
                                          {"paid", 446.0}}});
    // April holds only SINV-2025-0002, with 118 - 18 = 100 taxable and no payment.
    expectRows(march("Monthly Sales", 4),
               {{{"salesInvoiceId", "SINV-2025-0002"}, {"taxableValue", 100.0}, {"paid", 0.0}}});
}

TEST_F(ReportViewsTest, GstSummaryByRateSplitsTaxIntoHalves) {
    // The tax of each rate is split evenly between CGST and SGST: 10 into 5 and 5, 36 into 18 and
    // 18. The one March invoice has lines at both rates and is counted under each, so adding up
    // the invoices column does not give the number of invoices.
    const Expected five = {{"monthDate", "2025-03-01"}, {"gstRate", 5.0},       {"invoices", 1},
                           {"taxableValue", 200.0},     {"CGST", 5.0},          {"SGST", 5.0},
                           {"totalTax", 10.0},          {"invoiceValue", 210.0}};
    const Expected eighteen = {{"gstRate", 18.0},      {"invoices", 1}, {"taxableValue", 200.0},
                               {"CGST", 18.0},         {"SGST", 18.0},  {"totalTax", 36.0},
                               {"invoiceValue", 236.0}};
    // The credit note of March (1 x A, 18 inside 118) comes off the 18 % rate.
    Expected fiveNet = five, eighteenNet = eighteen;
    // The sales columns keep their full values and the return is taken off only in the net ones:
    // 200 - 100 = 100 taxable and 36 - 18 = 18 tax. The 5 % rate has no return, so its net equals
    // its sales.
    fiveNet.append({{"returnTax", 0.0}, {"netTaxableValue", 200.0}, {"netTax", 10.0}});
    eighteenNet.append({{"returnTaxableValue", 100.0},
                        {"returnTax", 18.0},
                        {"netTaxableValue", 100.0},
                        {"netTax", 18.0}});
    expectRows(march("GST Summary"), {fiveNet, eighteenNet});
    expectRows(march("GST Summary", 4), {{{"gstRate", 18.0}, {"taxableValue", 100.0}}});
    // A credit note in a month without sales at its rate still comes off.
    m_db.execute("INSERT INTO salesReturnMasters (salesReturnInvoiceId, salesReturnInvoiceDate, "
                 "salesReturnValue, totalTaxAmount, customerId, salesInvoiceId) VALUES "
                 "('SRINV-2025-0002', '2025-04-03 10:00:00', 210, 10, 1, 'SINV-2025-0001')");
    m_db.execute("INSERT INTO salesReturnDetails (salesReturnInvoiceId, productId, quantity, "
                 "sellingPrice, uom, taxId, taxAmount, discountAmount) VALUES "
                 "('SRINV-2025-0002', 2, 1, 210, 'pcs', 2, 10, 0)");
    // The credit note belongs to a March invoice but is dated 3 April, and its own date decides
    // the month. April has no sale at 5 %, so that rate gets a row with 0 invoices and a net tax
    // of 0 - 10 = -10; the net is not held at zero. In this result the row with only a return
    // comes after the one with sales.
    expectRows(march("GST Summary", 4), {{{"gstRate", 18.0}, {"netTax", 18.0}},
                                         {{"gstRate", 5.0},
                                          {"invoices", 0},
                                          {"totalTax", 0.0},
                                          {"returnTaxableValue", 200.0},
                                          {"returnTax", 10.0},
                                          {"netTax", -10.0}}});
    // One row is the April sale of Rice under 1006, the other the returned Ghee under 0405, which
    // has no sale that month.
    EXPECT_EQ(march("HSN Summary", 4).size(), 2);
}

TEST_F(ReportViewsTest, HsnSummary) {
    // The rows come in the order of the code, and the code is text, so 0405 keeps its leading
    // zero. One of the 2 kg of Rice came back, which lowers the net tax to 36 - 18 = 18 but leaves
    // the sold quantity at 2.
    expectRows(march("HSN Summary"), {{{"HSNCode", "0405"},
                                       {"uom", "pcs"},
                                       {"gstRate", 5.0},
                                       {"quantity", 1.0},
                                       {"taxableValue", 200.0},
                                       {"CGST", 5.0},
                                       {"totalValue", 210.0}},
                                      {{"HSNCode", "1006"},
                                       {"uom", "kg"},
                                       {"gstRate", 18.0},
                                       {"quantity", 2.0},
                                       {"taxableValue", 200.0},
                                       {"SGST", 18.0},
                                       {"totalTax", 36.0},
                                       {"totalValue", 236.0},
                                       {"returnQuantity", 1.0},
                                       {"returnTax", 18.0},
                                       {"netTax", 18.0}}});
}

// A file made before credit notes were netted (the figure tables there, the
// return views not) gets them on opening.
TEST_F(ReportViewsTest, AnOlderFileGainsTheCreditNotesOfItsSummaries) {
    m_db.execute("DROP VIEW view_GSTSummary");
    m_db.execute("DROP VIEW view_HSNSummary");
    m_db.execute("DROP VIEW view_SalesReturnsByRate");
    m_db.execute("DROP VIEW view_SalesReturnsByHsn");
    m_db.execute("CREATE VIEW view_GSTSummary AS SELECT monthDate, 0 AS gstRate FROM "
                 "salesInvoiceTaxFigures");
    m_db.execute("CREATE VIEW view_HSNSummary AS SELECT monthDate FROM salesMonthFigures");
    // Run directly on the open database, this does the part of opening a file that the test is
    // about.
    ensureSalesFigures(m_db);
    expectRows(march("GST Summary"),
               {{{"gstRate", 5.0}, {"netTax", 10.0}}, {{"gstRate", 18.0}, {"netTax", 18.0}}});
    // Rice under 1006 is the last row, and its one returned unit has to show.
    EXPECT_EQ(march("HSN Summary").last().value("returnQuantity").toDouble(), 1.0);
}

TEST_F(ReportViewsTest, SalesByProductAndByCategory) {
    // These reports show sales before returns: the March credit note for one Rice does not lower
    // the quantity of 2 or the value of 236. Both products have 200 taxable, so the order in the
    // list is checked by the names.
    expectRows(march("Sales by Product"), {{{"productName", "Rice"},
                                            {"quantity", 2.0},
                                            {"taxableValue", 200.0},
                                            {"taxAmount", 36.0},
                                            {"salesValue", 236.0}},
                                           {{"productName", "Ghee"},
                                            {"quantity", 1.0},
                                            {"taxableValue", 200.0},
                                            {"taxAmount", 10.0},
                                            {"salesValue", 210.0}}});
    // Each category holds one product here, so the figures are the same as those by product.
    expectRows(march("Sales by Category"),
               {{{"categoryName", "Grocery"}, {"taxableValue", 200.0}, {"salesValue", 236.0}},
                {{"categoryName", "Dairy"}, {"taxableValue", 200.0}, {"salesValue", 210.0}}});
}

TEST_F(ReportViewsTest, PurchaseRegisterShowsTheValueAsTaxableAndAddsTax) {
    // A purchase value is stored without tax, so it serves as the taxable value unchanged, and the
    // invoice value adds the tax: 1000 + 180 = 1180. Taking the tax out, as the sales register
    // does, would give 820.
    expectRows(march("Purchase Register"), {{{"purchaseInvoiceId", "PINV-2025-0001"},
                                             {"supplierName", "Metro"},
                                             {"taxableValue", 1000.0},
                                             {"totalTaxAmount", 180.0},
                                             {"purchaseValue", 1000.0},
                                             {"invoiceValue", 1180.0},
                                             {"paid", 500.0}}});
}

TEST_F(ReportViewsTest, PurchaseGstSummary) {
    // The tax of 180 is split into 90 and 90. The purchase return of March is not taken off, so
    // the taxable value stays at 1000.
    expectRows(march("Purchase GST Summary"), {{{"gstRate", 18.0},
                                                {"invoices", 1},
                                                {"taxableValue", 1000.0},
                                                {"CGST", 90.0},
                                                {"SGST", 90.0},
                                                {"totalTax", 180.0},
                                                {"invoiceValue", 1180.0}}});
}

TEST_F(ReportViewsTest, ReturnRegistersTakeTaxOutOfTheirValues) {
    // Both kinds of return store their value with tax included, so 118 - 18 = 100 is taxable in
    // both registers. For purchases this differs from the invoice itself, whose stored value has
    // no tax in it.
    expectRows(march("Sales Returns Register"), {{{"salesInvoiceId", "SINV-2025-0001"},
                                                  {"taxableValue", 100.0},
                                                  {"totalTaxAmount", 18.0},
                                                  {"salesReturnValue", 118.0}}});
    expectRows(march("Purchase Returns Register"), {{{"purchaseInvoiceId", "PINV-2025-0001"},
                                                     {"taxableValue", 100.0},
                                                     {"totalTaxAmount", 18.0},
                                                     {"purchaseReturnValue", 118.0}}});
}

TEST_F(ReportViewsTest, PaymentReportsByMethod) {
    // The payment table holds receipts and payments together, and the flag 'sales' or 'purchase'
    // decides the report. With one row of each kind, a mix-up would show as a second row.
    expectRows(march("Receipts by Method"),
               {{{"paymentDate", "2025-03-07"}, {"paymentMethod", "Cash"}, {"amount", 446.0}}});
    // The date is that of the payment, 6 March, and not that of the invoice, 5 March.
    expectRows(march("Payments by Method"),
               {{{"paymentDate", "2025-03-06"}, {"paymentMethod", "UPI"}, {"amount", 500.0}}});
}

TEST_F(ReportViewsTest, StockLedgerSplitsInAndOutAndNamesTheProduct) {
    // The quantity goes to the in or the out column by its stock status, and the other column gets
    // 0. Product 99 does not exist, and its movement must still be listed, so the product has to
    // be joined without dropping rows.
    m_db.execute("INSERT INTO stockLedger (invoiceNumber, invoiceType, invoiceDate, productId, "
                 "qty, uom, stockStatus) VALUES ('PINV-2025-0001', 'Purchase', "
                 "'2025-03-05 10:00:00', 1, 10, 'kg', 'In'), ('SINV-2025-0001', 'Sales', "
                 "'2025-03-07 11:00:00', 99, 2, 'kg', 'Out')");
    expectRows(
        march("Stock Ledger"),
        {{{"invoiceDate", "2025-03-05"}, {"productName", "Rice"}, {"qtyIn", 10.0}, {"qtyOut", 0.0}},
         {{"invoiceNumber", "SINV-2025-0001"},
          {"productName", ""},
          {"qtyIn", 0.0},
          {"qtyOut", 2.0}}});
    // Checked on its own because expectRows compares as text and would accept an empty name as
    // well as null.
    EXPECT_TRUE(march("Stock Ledger")[1].value("productName").isNull()) << "unknown product";
}

// Every GST figure of a month agrees between the registers and the summaries.
TEST_F(ReportViewsTest, RegistersAndSummariesAgree) {
    for (int month : {3, 4}) {
        SCOPED_TRACE(month);
        // The register works from invoice totals and the summaries from invoice lines, so they
        // agree only if both take discount and tax out in the same way. For March each side has
        // 400 taxable, and for April 100.
        const DbRows sales = march("Monthly Sales", month);
        for (const char* summary : {"GST Summary", "HSN Summary", "Sales by Product"}) {
            const DbRows rows = march(summary, month);
            // The columns compared are those before returns. The net ones would be 100 lower in
            // March because of the credit note.
            EXPECT_NEAR(sum(rows, "taxableValue"), sum(sales, "taxableValue"), 1e-9) << summary;
        }
        const DbRows gst = march("GST Summary", month);
        // Only the tax summary is compared for tax and invoice value: 46 and 446 in March, 18 and
        // 118 in April.
        EXPECT_NEAR(sum(gst, "totalTax"), sum(sales, "totalTaxAmount"), 1e-9);
        EXPECT_NEAR(sum(gst, "invoiceValue"), sum(sales, "salesValue"), 1e-9);
    }
    const DbRows purchases = march("Purchase Register");
    const DbRows inward = march("Purchase GST Summary");
    // The purchase side must meet the same way, at 1000 taxable, 180 tax and 1180 in all.
    EXPECT_NEAR(sum(inward, "taxableValue"), sum(purchases, "taxableValue"), 1e-9);
    EXPECT_NEAR(sum(inward, "totalTax"), sum(purchases, "totalTaxAmount"), 1e-9);
    EXPECT_NEAR(sum(inward, "invoiceValue"), sum(purchases, "invoiceValue"), 1e-9);
}

// The saved figures the month reports read follow every change of the lines and
// invoices they sum: each report gives what grouping the lines themselves gives.
TEST_F(ReportViewsTest, MonthFiguresFollowEveryChangeOfTheLines) {
    // Sales only: credit notes add rows of their own.
    m_db.execute("DELETE FROM salesReturnDetails");
    // Each report's meaning: the lines themselves grouped (without the saved figures).
    const QString byLines[][2] = {
        {"view_HSNSummary",
         "SELECT monthDate, COALESCE(HSNCode, '') AS HSNCode, uom, taxPercentage AS gstRate, "
         "SUM(quantity) AS quantity, SUM(taxableValue) AS taxableValue, SUM(taxAmount) AS "
         "totalTax, SUM(lineValue) AS totalValue FROM view_SalesLines GROUP BY monthDate, "
         "COALESCE(HSNCode, ''), uom, taxPercentage"},
        {"view_SalesByCategory",
         "SELECT l.monthDate, COALESCE(cat.categoryName, 'Uncategorised') AS categoryName, "
         "SUM(l.quantity) AS quantity, SUM(l.taxableValue) AS taxableValue, SUM(l.taxAmount) AS "
         "taxAmount, SUM(l.lineValue) AS salesValue FROM view_SalesLines l LEFT JOIN category cat "
         "ON cat.categoryId = l.categoryId GROUP BY l.monthDate, l.categoryId"},
        {"view_SalesByProduct",
         "SELECT date(sm.salesInvoiceDate, 'start of month') AS monthDate, sd.productId, "
         "p.productName, p.HSNCode, COALESCE(MAX(sd.uom), p.uom) AS uom, SUM(sd.quantity) AS "
         "quantity, SUM(sd.quantity * sd.sellingPrice - COALESCE(sd.discountAmount, 0) - "
         "COALESCE(sd.taxAmount, 0)) AS taxableValue, SUM(COALESCE(sd.taxAmount, 0)) AS "
         "taxAmount, SUM(sd.quantity * sd.sellingPrice - COALESCE(sd.discountAmount, 0)) AS "
         "salesValue FROM salesMasters sm JOIN salesDetails sd ON sd.salesInvoiceId = "
         "sm.salesInvoiceId LEFT JOIN products p ON p.productId = sd.productId GROUP BY 1, 2"},
        {"view_GSTSummary",
         "SELECT date(sm.salesInvoiceDate, 'start of month') AS monthDate, "
         "COALESCE(t.taxPercentage, 0) AS gstRate, COUNT(DISTINCT sm.salesInvoiceId) AS "
         "invoices, SUM(sd.quantity * sd.sellingPrice - COALESCE(sd.discountAmount, 0) - "
         "COALESCE(sd.taxAmount, 0)) AS taxableValue, SUM(COALESCE(sd.taxAmount, 0)) AS "
         "totalTax, SUM(sd.quantity * sd.sellingPrice - COALESCE(sd.discountAmount, 0)) AS "
         "invoiceValue FROM salesMasters sm JOIN salesDetails sd ON sd.salesInvoiceId = "
         "sm.salesInvoiceId LEFT JOIN tax t ON t.taxId = sd.taxId GROUP BY 1, 2"},
    };
    // Runs each plain grouping beside its view and compares them row by row. The step name goes
    // into the trace, so a failure tells after which change the saved figures went wrong.
    const auto expectSameFigures = [&](const char* step) {
        SCOPED_TRACE(step);
        for (const auto& pair : byLines) {
            const QString& view = pair[0];
            SCOPED_TRACE(view.toStdString());
            // Both sides are sorted by their first four columns, because a view's own order need
            // not match that of the grouping.
            const DbRows expected =
                m_db.query("SELECT * FROM (" + pair[1] + ") ORDER BY 1, 2, 3, 4");
            const DbRows actual = m_db.query("SELECT * FROM " + view + " ORDER BY 1, 2, 3, 4");
            // A group that should have gone, or one that was never added, shows as a different
            // number of rows. The failure ends only this comparison, and the steps after it still
            // run.
            ASSERT_EQ(actual.size(), expected.size());
            // Only the columns of the plain grouping are looked up, so a view may have further
            // ones, such as the net columns.
            for (qsizetype i = 0; i < expected.size(); ++i)
                for (const QString& column : expected[i].columns()) {
                    const QVariant want = expected[i].value(column);
                    const QVariant got = actual[i].value(column);
                    // Sums of fractions such as 7.14 and 7.63 can differ in their last digits when
                    // they are added in another order, hence the tolerance.
                    if (want.typeId() == QMetaType::Double)
                        EXPECT_NEAR(got.toDouble(), want.toDouble(), 1e-9) << column.toStdString();
                    else
                        EXPECT_EQ(got.toString(), want.toString()) << column.toStdString();
                }
        }
    };
    // Shows that the figures match before any change, so that a later mismatch belongs to its own
    // step.
    expectSameFigures("as saved");
    // A second sale of Rice in March at another tax, one line without a unit and one
    // whose product is unknown.
    m_db.execute("INSERT INTO salesMasters (salesInvoiceId, salesInvoiceDate, salesValue) VALUES "
                 "('SINV-2025-0003', '2025-03-30 18:00:00', 0)");
    // The first two lines put Rice under two rates within one invoice, the second also without a
    // unit. The third has null for tax and discount and names product 99, so it must land at rate
    // 0, under an empty HSN code and in 'Uncategorised', with 20 as its value and its taxable
    // value.
    m_db.execute("INSERT INTO salesDetails (salesInvoiceId, productId, quantity, sellingPrice, "
                 "uom, taxId, taxAmount, discountAmount) VALUES "
                 "('SINV-2025-0003', 1, 3, 50, 'kg', 2, 7.14, 0), "
                 "('SINV-2025-0003', 1, 1, 50, NULL, 1, 7.63, 1.5), "
                 "('SINV-2025-0003', 99, 1, 20, NULL, NULL, NULL, NULL)");
    expectSameFigures("a second sale");
    // The line changes its product and quantity at once. Three units have to leave Rice and five
    // have to arrive at Ghee, so both the old and the new group need correcting.
    m_db.execute("UPDATE salesDetails SET quantity = 5, productId = 2 WHERE salesInvoiceId = "
                 "'SINV-2025-0003' AND taxId = 2");
    expectSameFigures("a line changed");
    // This was the only line of product 99, so its groups must disappear and not stay behind with
    // zeros.
    m_db.execute("DELETE FROM salesDetails WHERE salesInvoiceId = 'SINV-2025-0003' AND "
                 "productId = 99");
    expectSameFigures("a line deleted");
    // No line is touched here. Only the invoice date changes, so a change to salesMasters has to
    // move the figures of all its lines from March to April.
    m_db.execute("UPDATE salesMasters SET salesInvoiceDate = '2025-04-01 08:00:00' WHERE "
                 "salesInvoiceId = 'SINV-2025-0003'");
    expectSameFigures("an invoice moved to the next month");
    // Lines written before their invoice count from the moment it exists.
    m_db.execute("INSERT INTO salesDetails (salesInvoiceId, productId, quantity, sellingPrice, "
                 "taxId, taxAmount) VALUES ('SINV-2025-0004', 2, 2, 105, 2, 10)");
    // The plain grouping joins each line to its invoice, so these lines count nowhere yet, and the
    // saved figures must leave them out as well.
    expectSameFigures("lines without their invoice");
    // Now the waiting line counts: 2 at 105 is 210 with 10 tax, in March at 5 %.
    m_db.execute("INSERT INTO salesMasters (salesInvoiceId, salesInvoiceDate) VALUES "
                 "('SINV-2025-0004', '2025-03-09 10:00:00')");
    expectSameFigures("their invoice written");
    // A shop's file from before the figures gets them filled in when it is opened,
    // whether it lacks both tables or only the later one.
    const auto dropFigures = [&](const QString& table, const QString& tag) {
        // The triggers sit on the two sales tables, so SQLite would not remove them along with the
        // figure table. Left in place they would go on writing to a table that is gone, and the
        // next change to a sale would fail. Two tables and three events make six triggers for each
        // figure table, named like tr_salesDetails_figures_insert.
        for (const char* written : {"salesDetails", "salesMasters"})
            for (const char* event : {"insert", "delete", "update"})
                m_db.execute(QStringLiteral("DROP TRIGGER tr_%1_%2_%3")
                                 .arg(QLatin1String(written), tag, QLatin1String(event)));
        m_db.execute("DROP TABLE " + table);
    };
    dropFigures("salesInvoiceTaxFigures", "taxFigures");
    dropFigures("salesMonthFigures", "figures");
    // Both tables are created anew and filled from the sales already stored, which now include the
    // moved and the late invoice.
    ensureSalesFigures(m_db);
    expectSameFigures("both filled in on opening");
    // Only the invoice figures are absent this time. Filling them must leave the month figures
    // alone, since adding those in a second time would double them.
    dropFigures("salesInvoiceTaxFigures", "taxFigures");
    ensureSalesFigures(m_db);
    expectSameFigures("the invoice figures filled in on opening");
    // The lines of both invoices stay behind without an invoice and must stop counting.
    // SINV-2025-0003 was moved to April, so nothing is left in March.
    m_db.execute("DELETE FROM salesMasters WHERE salesInvoiceId IN ('SINV-2025-0001', "
                 "'SINV-2025-0004')");
    expectSameFigures("invoices deleted");
    EXPECT_EQ(count("SELECT * FROM view_SalesByProduct WHERE monthDate = '2025-03-01'"), 0)
        << "no figure outlives its last line";
    // The invoices of April still exist here, but without lines they have no figures. Both tables
    // must end empty, with no rows of zeros left over.
    m_db.execute("DELETE FROM salesDetails");
    EXPECT_EQ(count("SELECT * FROM salesMonthFigures"), 0);
    EXPECT_EQ(count("SELECT * FROM salesInvoiceTaxFigures"), 0);
}

} // namespace

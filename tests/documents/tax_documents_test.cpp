/*
 * Sells one product through the bill controller and checks the resulting document: its title, tax
 * columns, amounts and place of supply. The shop's registration, the buyer's state and the
 * product's tax are what vary between the tests. Any change to these has to be in the database
 * before sell() runs, because the counter and the document are both built inside it. sell() also
 * leaves the new invoice number in m_saved, which savedMaster() needs to find the stored invoice
 * for checks and reprints.
 */
#include "billing/bill_controller.h"
#include "billing/saleable_products.h"
#include "db/db_helper.h"
#include "db/master_data_operations.h"
#include "db/product_operations.h"
#include "db/transaction_operations.h"
#include "documents/invoice_content.h"
#include "documents/invoice_document.h"
#include "documents/invoice_pdf.h"
#include "pdf_text.h"
#include "support/test_database.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

// The counter's bill and its documents under each registration and place of
// supply, from the data store as a shop has it.
class TaxDocuments : public orvanta::test::DatabaseTest {
protected:
    // A Kerala shop (state 32) with an 18% product at 118.00, tax included.
    void SetUp() override {
        DatabaseTest::SetUp();
        ASSERT_TRUE(CompanyOperations(m_db).insertCompany("Velmora Stores", "MG Road, Kochi",
                                                          "9876543210", "shop@velmora.in",
                                                          "32ABCDE1234F1Z9", "Regular", "32"));
        m_db.execute(
            "INSERT INTO supplier (supplierId, supplierName) VALUES (1, 'Kerala Traders')");
        // The rate is looked up by name because its row already exists in a new test database and
        // its id is not fixed here.
        const QVariant gst18 =
            m_db.queryFirst("SELECT taxId FROM tax WHERE taxName = 'GST 18%'")->value("taxId");
        ProductFields tea;
        tea.productName = "Nilgiri Tea";
        tea.HSNCode = "0902";
        // No inventory row is made for this product, and the sales below go through without one.
        tea.nonStock = 1;
        tea.barCodeNumber = "8901234500055";
        tea.taxId = gst18;
        m_tea = ProductOperations(m_db).insertProduct(tea).value();
        // The 118.0 is the selling price, so one piece holds 100.00 taxable and 18.00 tax at 18%.
        ASSERT_TRUE(
            ProductSupplierOperations(m_db).insertProductSupplier(m_tea, 1, 90.0, 130.0, 118.0));
        // The first read of an empty customer table makes the walk-in "Cash" customer.
        CustomerOperations(m_db).getAllCustomer();
        // This buyer's GSTIN begins with 27, the code of Maharashtra, while the shop's state is
        // 32. Sales to this buyer therefore cross a state border.
        ASSERT_TRUE(CustomerOperations(m_db).insertCustomer("Pune Traders", "", "Pune",
                                                            "27AAPFU0939F1ZV", "FC Road, Pune"));
        const std::optional<DbRow> walkIn =
            m_db.queryFirst("SELECT customerId FROM customer WHERE customerName = 'Cash'");
        // Stops the setup here if the walk-in customer was not made, since its id is read from
        // this row next.
        ASSERT_TRUE(walkIn);
        m_walkIn = walkIn->value("customerId");
        m_pune = m_db.queryFirst("SELECT customerId FROM customer WHERE customerName = 'Pune "
                                 "Traders'")
                     ->value("customerId");
    }

    // Call it before sell() to change how a new bill is made; called afterwards, it shows whether
    // a saved invoice keeps its earlier kind.
    void registerAs(const QString& type) {
        m_db.execute("UPDATE company SET registrationType = ?", {type});
    }

    // Sells one tea at the counter to the customer, saves it and answers its document.
    InvoiceDocument sell(const QVariant& customer) {
        // A new controller for each sale, so nothing carries over from an earlier bill or
        // registration.
        BillController counter(m_db, InvoiceKind::Sales, "Meera", 1);
        EXPECT_TRUE(counter.choosePartyId(customer));
        const std::optional<DbRow> row = SaleableProducts(m_db).byBarcode("8901234500055");
        EXPECT_TRUE(row);
        // The expectation above does not end the function, so this return keeps a missing product
        // from being dereferenced. The caller then gets an empty document, and m_saved is left as
        // it was.
        if (!row)
            return {};
        EXPECT_EQ(counter.bill().add(*row), QString());
        EXPECT_TRUE(counter.save().has_value());
        BillDocumentSource source;
        // The values are matched to the fields of the document line by position, so their order
        // here has to follow that type. Tax, discount and cess are neighbouring percentages and
        // easy to swap unnoticed.
        for (const InvoiceLine& line : counter.bill().lines())
            source.lines.append({line.productId, line.productName, line.quantity, line.price,
                                 line.taxPercentage, line.discountPercentage, line.cessPercentage,
                                 line.interState});
        source.partyId = customer;
        source.invoiceNumber = counter.savedInvoiceId();
        source.billDate = counter.billDate();
        m_saved = counter.savedInvoiceId();
        return buildBillDocument(m_db, InvoiceKind::Sales, source);
    }

    // Looks for the invoice named by m_saved, so sell() must have run or the test must have set
    // the number itself. If none matches, the test is marked failed and an empty row is returned.
    DbRow savedMaster() {
        for (const DbRow& row : SalesOperations(m_db).getSalesMasters())
            if (row.value("salesInvoiceId").toString() == m_saved)
                return row;
        ADD_FAILURE() << "no saved invoice";
        return {};
    }

    // Lists the column headings in printed order; the tests use their positions and their number
    // to tell which tax columns are present.
    static QStringList headings(const InvoiceDocument& d) {
        QStringList texts;
        for (const ItemColumn& column : itemColumns(d))
            texts.append(column.heading);
        return texts;
    }

    qint64 m_tea = 0;
    QVariant m_walkIn, m_pune;
    QString m_saved;
};

TEST_F(TaxDocuments, ABuyerInAnotherStateIsChargedIgstAtTheWholeRate) {
    const InvoiceDocument d = sell(m_pune);
    EXPECT_EQ(documentTitle(d), "TAX INVOICE");
    EXPECT_EQ(headings(d), QStringList({"No", "Description", "HSN", "Qty", "Rate", "Disc", "Net",
                                        "Taxable Value", "IGST", "IGST Amt", "Total"}));
    // An assertion that ends the test, because the checks after it take the first line.
    ASSERT_EQ(d.lines.size(), 1);
    // 118.00 includes 18% tax: 118 / 1.18 gives 100.00 taxable and 18.00 tax. The whole rate
    // stands in one IGST column instead of two halves of 9%.
    EXPECT_EQ(lineCells(d, d.lines.first(), 1),
              QStringList({"1", "Nilgiri Tea", "0902", "1", "118.00", "0%", "118.00", "100.00",
                           "18%", "18.00", "118.00"}));
    // With a single line the totals repeat its amounts, while quantity, rate and percentage cells
    // stay blank.
    EXPECT_EQ(totalRowCells(d), QStringList({"", "Total", "", "", "", "", "118.00", "100.00", "",
                                             "18.00", "118.00"}));
    EXPECT_TRUE(partyDetailLines(d).contains("Place of Supply: 27-Maharashtra"));

    // Saved with its split; the reprint shows what the bill showed.
    const auto line = m_db.queryFirst("SELECT gstRate, igstAmount, cgstAmount, taxAmount FROM "
                                      "salesDetails WHERE salesInvoiceId = ?",
                                      {m_saved});
    ASSERT_TRUE(line);
    EXPECT_DOUBLE_EQ(line->value("gstRate").toDouble(), 18);
    EXPECT_NEAR(line->value("igstAmount").toDouble(), 18, 1e-9);
    EXPECT_DOUBLE_EQ(line->value("cgstAmount").toDouble(), 0);
    // Built from the stored rows rather than from the bill in memory, so equal cells show that the
    // split was saved in full.
    const InvoiceDocument reprint = buildSalesReprint(m_db, savedMaster());
    EXPECT_EQ(headings(reprint), headings(d));
    EXPECT_EQ(lineCells(reprint, reprint.lines.first(), 1), lineCells(d, d.lines.first(), 1));
    EXPECT_EQ(partyDetailLines(reprint), partyDetailLines(d));

    // The PDF is checked as well as the cells, since its text is what the buyer gets. CGST and
    // SGST must be absent altogether, headings and summary included.
    const QString text = orvanta::test::readPdf(buildInvoicePdf(d)).text;
    EXPECT_TRUE(text.contains("IGST")) << text.toStdString();
    EXPECT_FALSE(text.contains("CGST")) << text.toStdString();
    EXPECT_FALSE(text.contains("SGST")) << text.toStdString();
    EXPECT_TRUE(text.contains("Place of Supply: 27-Maharashtra")) << text.toStdString();
}

TEST_F(TaxDocuments, TheWalkInCustomerIsSuppliedInTheShopsStateWithCgstAndSgst) {
    const InvoiceDocument d = sell(m_walkIn);
    // Eight columns from No to Taxable Value come first, so the tax columns begin at index 8. The
    // 18% is shown as two halves of 9%, each 9.00 on 100.00.
    EXPECT_EQ(headings(d).mid(8, 4), QStringList({"CGST", "CGST Amt", "SGST", "SGST Amt"}));
    EXPECT_EQ(lineCells(d, d.lines.first(), 1).mid(7, 5),
              QStringList({"100.00", "9%", "9.00", "9%", "9.00"}));
    EXPECT_TRUE(partyDetailLines(d).contains("Place of Supply: 32-Kerala"));
    // The database keeps the bare state code; the name Kerala is added when the document is made.
    EXPECT_EQ(savedMaster().value("placeOfSupply").toString(), "32");
}

// A composition dealer collects no tax: the counter's bill holds none and every
// sale document is a bill of supply saying why.
TEST_F(TaxDocuments, ACompositionDealersCounterBillIsABillOfSupplyWithoutTax) {
    // Set before the sale so that the counter's bill is already made without tax. The buyer is in
    // another state, which would otherwise bring IGST.
    registerAs("Composition");
    const InvoiceDocument d = sell(m_pune);
    const auto master = m_db.queryFirst("SELECT salesValue, totalTaxAmount, registrationType "
                                        "FROM salesMasters WHERE salesInvoiceId = ?",
                                        {m_saved});
    ASSERT_TRUE(master);
    // The price stays at 118.00 and none of it counts as tax, so the customer pays the same as at
    // a regular shop.
    EXPECT_DOUBLE_EQ(master->value("salesValue").toDouble(), 118);
    EXPECT_DOUBLE_EQ(master->value("totalTaxAmount").toDouble(), 0);
    EXPECT_EQ(master->value("registrationType").toString(), "Composition");

    EXPECT_EQ(documentTitle(d), "BILL OF SUPPLY");
    EXPECT_TRUE(companyLines(d).contains(
        "composition taxable person, not eligible to collect tax on supplies"));
    EXPECT_EQ(headings(d), QStringList({"No", "Description", "HSN", "Qty", "Rate", "Disc", "Net",
                                        "Taxable Value", "Total"}));
    // The summary must not mention GST either, not even as a row with a zero amount.
    for (const SummaryRow& row : summaryRows(d))
        EXPECT_FALSE(row.label.contains("GST")) << row.label.toStdString();

    const QString text = orvanta::test::readPdf(buildInvoicePdf(d)).text;
    EXPECT_TRUE(text.contains("BILL OF SUPPLY")) << text.toStdString();
    EXPECT_TRUE(text.contains("composition taxable person, not eligible to collect tax on "
                              "supplies"))
        << text.toStdString();
    // As a part of a word, this matches the amount headings of IGST, CGST and SGST alike.
    EXPECT_FALSE(text.contains("GST Amt")) << text.toStdString();
    EXPECT_FALSE(text.contains("IGST")) << text.toStdString();
    EXPECT_FALSE(text.contains("Total GST")) << text.toStdString();

    // Still so when the shop registers as regular afterwards: the invoice keeps its kind.
    registerAs("Regular");
    // The registration was stored with the invoice, and the reprint follows that value, not the
    // company's present one.
    EXPECT_EQ(documentTitle(buildSalesReprint(m_db, savedMaster())), "BILL OF SUPPLY");
}

TEST_F(TaxDocuments, AnUnregisteredShopPrintsPlainBillsWithoutGstin) {
    registerAs("Unregistered");
    const InvoiceDocument d = sell(m_walkIn);
    EXPECT_EQ(documentTitle(d), "INVOICE");
    // A GSTIN line would begin with these letters, so none may appear among the shop's details.
    for (const QString& line : companyLines(d))
        EXPECT_FALSE(line.startsWith("GST")) << line.toStdString();
    // Nine columns remain when there is no tax; IGST would make eleven, CGST with SGST thirteen.
    EXPECT_EQ(headings(d).size(), 9) << "no tax columns";
}

TEST_F(TaxDocuments, ARegularShopsBillOfOnlyNilRatedGoodsIsABillOfSupply) {
    // The shop stays registered as regular, so the change of title comes from the goods alone. The
    // update reaches the tea because it covers the whole table, and it has to come before the
    // sale.
    m_db.execute("UPDATE products SET taxId = (SELECT taxId FROM tax WHERE taxName = 'GST 0%')");
    EXPECT_EQ(documentTitle(sell(m_walkIn)), "BILL OF SUPPLY");
}

// A tax with compensation cess: its own column, on the taxable value.
TEST_F(TaxDocuments, CessHasItsOwnColumnsWhenALineCarriesIt) {
    // GST and cess together make 40%, so a price of 140 that includes them is 100.00 taxable,
    // 28.00 GST and 12.00 cess.
    m_db.execute("INSERT INTO tax (taxId, taxName, activeOrNot, taxPercentage, cessPercentage) "
                 "VALUES (90, 'Tobacco', 'active', 28, 12)");
    m_db.execute("UPDATE products SET taxId = 90");
    m_db.execute("UPDATE productSupplier SET sellingPrice = 140");
    const InvoiceDocument d = sell(m_pune);
    EXPECT_EQ(headings(d).mid(8), QStringList({"IGST", "IGST Amt", "Cess", "Cess Amt", "Total"}));
    // Cess is worked out on the taxable 100.00, not on the amount with GST: 12% gives 12.00, where
    // 128.00 would give 15.36.
    EXPECT_EQ(lineCells(d, d.lines.first(), 1).mid(6),
              QStringList({"140.00", "100.00", "28%", "28.00", "12%", "12.00", "140.00"}));
    // The summary's GST figure takes in the cess: 28.00 + 12.00.
    EXPECT_EQ(summaryRows(d)[1].text(), "Total GST(Incl.) :  40.00");
}

// An invoice saved before the tax model (no place, no split) reprints as it
// printed: within the state, at its saved amounts.
TEST_F(TaxDocuments, AnInvoiceFromBeforeReprintsWithinTheStateAtItsSavedAmounts) {
    // Written straight into the tables, because a sale through the controller would store the
    // place of supply and the tax split that this invoice must lack.
    m_db.execute("INSERT INTO salesMasters (salesInvoiceId, salesInvoiceDate, salesValue, "
                 "totalTaxAmount, totalDiscountAmount, status, customerId) VALUES "
                 "('SINV-2024-0001', '2024-05-01 10:00:00', 118, 18, 0, 'paid', ?)",
                 {m_pune});
    m_db.execute("INSERT INTO salesDetails (salesInvoiceId, productId, quantity, sellingPrice, "
                 "taxAmount, discountAmount, serialNumber) VALUES ('SINV-2024-0001', ?, 1, 118, "
                 "18, 0, 1)",
                 {m_tea});
    // Set by hand, since no sale ran in this test and savedMaster() searches by this number.
    m_saved = "SINV-2024-0001";
    const InvoiceDocument d = buildSalesReprint(m_db, savedMaster());
    EXPECT_EQ(documentTitle(d), "TAX INVOICE");
    // The buyer's state is 27 and the shop's 32, yet no IGST appears: without a saved split the
    // tax is shown as two halves. The 18 saved on a value of 118 gives 9.00 and 9.00 on 100.00.
    EXPECT_EQ(headings(d).mid(8, 4), QStringList({"CGST", "CGST Amt", "SGST", "SGST Amt"}));
    EXPECT_EQ(lineCells(d, d.lines.first(), 1).mid(7, 5),
              QStringList({"100.00", "9%", "9.00", "9%", "9.00"}));
    EXPECT_TRUE(partyDetailLines(d).contains("Place of Supply: 27-Maharashtra"))
        << "as it printed: the buyer's GSTIN state";
}

} // namespace

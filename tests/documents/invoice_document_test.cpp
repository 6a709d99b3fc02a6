/*
 * Checks how invoice documents are put together from stored data, both bills built from lines
 * handed in by a screen and reprints built from saved master and detail rows. The tests fill the
 * test database as needed, build a document, and compare the texts that helpers such as
 * itemTableRows and summaryRows give for it. A bill carries its own prices and rates and has the
 * HSN code looked up, while a reprint has its rates worked out from the amounts saved with the
 * invoice. Absent data must end in placeholder texts, whereas a failing database must throw.
 */
#include "db/db_error.h"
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

// Starts without a company record; tests that need one call addCompany first, because both the
// title and the place of supply depend on the shop's GSTIN.
class DocumentsFromStore : public orvanta::test::DatabaseTest {
protected:
    void addCompany() {
        // The GSTIN begins with state code 27, which is where the expected "27-Maharashtra" comes
        // from.
        ASSERT_TRUE(m_company.insertCompany("Velmora Stores", "12 MG Road, Pune", "9876543210",
                                            "shop@velmora.in", "27ABCDE1234F1Z5"));
    }

    // A product with its present tax and discount rates, sold by supplier 1.
    qint64 addProduct(const QString& name, const QVariant& hsnCode, double tax, double discount) {
        ProductFields p;
        p.productName = name;
        p.HSNCode = hsnCode;
        // Each call stores its own tax and discount row, so two products never share a rate row
        // and one can be changed without touching the other.
        p.taxId = TaxOperations(m_db).insertTax("GST " + QString::number(tax), tax).value();
        p.discountId = DiscountOperations(m_db).insertDiscount("Offer", discount).value();
        const qint64 id = m_products.insertProduct(p).value();
        // EXPECT rather than ASSERT, since googletest's ASSERT macros return void and cannot be
        // used in a function that returns a value.
        EXPECT_GT(id, 0);
        EXPECT_TRUE(
            ProductSupplierOperations(m_db).insertProductSupplier(id, 1, 90.0, 130.0, 118.0));
        return id;
    }

    // The name, price and rates travel with the line itself, so a line can name a product the
    // store does not have.
    static DocumentLine line(const QVariant& productId, const QString& name, double quantity,
                             double price, double discount, double tax) {
        DocumentLine l;
        l.productId = productId;
        l.productName = name;
        l.quantity = quantity;
        l.unitPrice = price;
        l.discountPercentage = discount;
        l.taxPercentage = tax;
        return l;
    }

    // Saves a sales invoice the way the detail screen later finds it.
    DbRow saveSale(const QString& number, const QVariant& customerId,
                   const QList<QVariantMap>& details, double value = 212.4,
                   double discount = 23.6) {
        SalesOperations sales(m_db);
        EXPECT_GT(sales
                      .insertSalesMasters({{"salesInvoiceId", number},
                                           {"salesInvoiceDate", "2025-03-05 14:07:00"},
                                           {"salesValue", value},
                                           {"totalTaxAmount", 32.4},
                                           {"totalDiscountAmount", discount},
                                           {"status", "pending"},
                                           {"customerId", customerId}})
                      .value(),
                  0);
        // Details are copied by value because the invoice number is added to each one; that number
        // is what ties a detail to its master.
        for (QVariantMap detail : details) {
            detail.insert("salesInvoiceId", number);
            EXPECT_TRUE(sales.insertSalesDetails(detail));
        }
        // The master is read back instead of being assembled by hand, so the reprint gets a row
        // with the columns and value types the store really returns.
        for (const DbRow& row : sales.getSalesMasters())
            if (row.value("salesInvoiceId").toString() == number)
                return row;
        ADD_FAILURE() << "sale not found";
        return {};
    }

    // m_db belongs to the base class, which is constructed before these members, so it exists when
    // they are initialised from it.
    CompanyOperations m_company{m_db};
    ProductOperations m_products{m_db};
};

TEST_F(DocumentsFromStore, WithoutACompanyRecordEveryFieldFallsBack) {
    const InvoiceDocument d = buildBillDocument(m_db, InvoiceKind::Sales, {});
    EXPECT_EQ(d.company.name, "Company Name");
    // The labels stay in front of the placeholders, hence the doubled "Phone: Phone".
    EXPECT_EQ(companyLines(d),
              QStringList({"Company Address", "Phone: Phone", "Email: Email", "GST: GST"}));
    EXPECT_EQ(partyText(d), "Customer: Customer Name");
    EXPECT_EQ(invoiceBoxRows(d)[0].value, "N/A");
    EXPECT_EQ(partyText(buildBillDocument(m_db, InvoiceKind::PurchaseReturn, {})),
              "Supplier: Supplier Name");
}

TEST_F(DocumentsFromStore, AMissingCompanyFieldFallsBackAlone) {
    addCompany();
    // Empties two of the five fields; the other three must keep their stored values.
    m_db.execute("UPDATE company SET companyEmail = ?, companyGST = ?", {QVariant(), QVariant()});
    const CompanyDetails company = readCompanyDetails(m_db);
    EXPECT_EQ(company.name, "Velmora Stores");
    EXPECT_EQ(company.address, "12 MG Road, Pune");
    EXPECT_EQ(company.contactNumber, "9876543210");
    EXPECT_EQ(company.email, "Email");
    EXPECT_EQ(company.gst, "GST");
    // The placeholder "GST" must not count as a number: hasGstin follows the stored value, and the
    // title depends on it, giving "BILL OF SUPPLY" here and "TAX INVOICE" once a GSTIN is present.
    EXPECT_FALSE(company.hasGstin);
    EXPECT_EQ(documentTitle(buildBillDocument(m_db, InvoiceKind::Sales, {})), "BILL OF SUPPLY");
    m_db.execute("UPDATE company SET companyGST = ?", {"  "});
    EXPECT_FALSE(readCompanyDetails(m_db).hasGstin) << "blanks are no GSTIN";
}

// The customer has a stored address, yet no detail line appears without a GSTIN. No company is
// added either, so there is no shop state to supply a place of supply.
TEST_F(DocumentsFromStore, ACustomerWithoutAGstinIsNamedOnly) {
    ASSERT_TRUE(
        CustomerOperations(m_db).insertCustomer("Ravi", "901", "Pune", QVariant(), "9 MG Road"));
    BillDocumentSource bill;
    bill.partyName = "Ravi";
    bill.partyId = CustomerOperations(m_db).getAllCustomer().last().value("customerId");
    const InvoiceDocument d = buildBillDocument(m_db, InvoiceKind::Sales, bill);
    EXPECT_EQ(partyText(d), "Customer: Ravi");
    EXPECT_TRUE(partyDetailLines(d).isEmpty());
    // An id that matches no customer gives no detail lines and is not an error.
    bill.partyId = 4040; // gone since
    EXPECT_TRUE(partyDetailLines(buildBillDocument(m_db, InvoiceKind::Sales, bill)).isEmpty());
}

// The HSN code is looked up by product id, while the name, price and rates come from the bill's
// lines. The three lines cover a stored code, a product without a code, and an id that is not in
// the store.
TEST_F(DocumentsFromStore, ABillReadsEachProductsPresentHsnCode) {
    addCompany();
    const qint64 tea = addProduct("Masala Tea", "0902", 18, 10);
    const qint64 noCode = addProduct("Loose Sugar", QVariant(), 5, 0);
    BillDocumentSource bill;
    bill.lines = {line(tea, "Masala Tea", 2, 118, 10, 18), line(noCode, "Loose Sugar", 1, 50, 0, 5),
                  line(999, "Gone", 1, 10, 0, 0)};
    bill.partyName = "Asha Rao";
    bill.invoiceNumber = "SINV-2025-0007";
    bill.billDate = QDateTime(QDate(2025, 3, 5), QTime(14, 7, 0));
    bill.flatDiscount = 12.4;
    const InvoiceDocument d = buildBillDocument(m_db, InvoiceKind::Sales, bill);

    EXPECT_EQ(d.kind, DocumentKind::SalesInvoice);
    // The company added above has a GSTIN, so the sale is titled as a tax invoice.
    EXPECT_EQ(documentTitle(d), "TAX INVOICE");
    EXPECT_EQ(partyDetailLines(d), QStringList({"Place of Supply: 27-Maharashtra"}))
        << "no customer record given: the shop's state";
    EXPECT_EQ(d.company.name, "Velmora Stores");
    EXPECT_EQ(partyText(d), "Customer: Asha Rao");
    EXPECT_EQ(d.dateText, "05/03/2025");
    EXPECT_EQ(d.timeText, "02:07 PM");
    const QList<QStringList> rows = itemTableRows(d);
    // Tax is inside the selling price: 2 x 118 = 236, less 10% is 212.40, and 212.40 / 1.18 =
    // 180.00 taxable. The remaining 32.40 is split into two halves of 16.20 at 9% each.
    EXPECT_EQ(rows[0], QStringList({"1", "Masala Tea", "0902", "2", "118.00", "10%", "212.40",
                                    "180.00", "9%", "16.20", "9%", "16.20", "212.40"}));
    EXPECT_EQ(rows[1][2], QString()) << "no code stored";
    EXPECT_EQ(rows[2][2], QString()) << "no product details";
    EXPECT_EQ(rows[2][1], "Gone") << "the bill's own name stays";
    // 236 + 50 + 10 gross, 23.60 discount, 12.40 flat.
    EXPECT_EQ(summaryRows(d).last().figure, "260.00");
}

TEST_F(DocumentsFromStore, ReturnsAndPurchasesPickTheirKindAndPriceKey) {
    // Holds both price keys with different values, so the unit price shows which key the invoice
    // kind selected.
    const QVariantMap sold{{"productId", 4},
                           {"productName", "Masala Tea"},
                           {"quantity", "2"},
                           {"sellingPrice", 118.0},
                           {"purchasePrice", 90.0},
                           {"taxPercentage", 18.0},
                           {"discountPercentage", "ten"}};
    const DocumentLine sales = documentLineFromMap(sold, InvoiceKind::SalesReturn);
    EXPECT_EQ(sales.productId, QVariant(4));
    EXPECT_EQ(sales.productName, "Masala Tea");
    EXPECT_EQ(sales.quantity, 2) << "typed text reads as a number";
    EXPECT_EQ(sales.unitPrice, 118);
    EXPECT_EQ(sales.taxPercentage, 18);
    EXPECT_EQ(sales.discountPercentage, 0) << "unreadable counts as 0";
    EXPECT_EQ(documentLineFromMap(sold, InvoiceKind::PurchaseReturn).unitPrice, 90);
    // An empty map gives a zero line rather than an error.
    EXPECT_EQ(documentLineFromMap({}, InvoiceKind::Purchase).quantity, 0);

    EXPECT_EQ(documentKindOf(InvoiceKind::Sales), DocumentKind::SalesInvoice);
    EXPECT_EQ(documentKindOf(InvoiceKind::Purchase), DocumentKind::PurchaseInvoice);
    EXPECT_EQ(documentKindOf(InvoiceKind::SalesReturn), DocumentKind::CreditNote);
    EXPECT_EQ(documentKindOf(InvoiceKind::PurchaseReturn), DocumentKind::DebitNote);
}

// Saves a sale, changes the product's rates afterwards, and expects the reprint to match the
// document built at the time of sale.
TEST_F(DocumentsFromStore, AReprintShowsTheSavedLinesAndTheOriginalsGrandTotal) {
    addCompany();
    const qint64 tea = addProduct("Masala Tea", "0902", 18, 10);
    ASSERT_TRUE(CustomerOperations(m_db).insertCustomer("Asha Rao", "900", "Pune",
                                                        "27AAPFU0939F1ZV", "4 FC Road, Pune"));
    const QVariant customerId =
        CustomerOperations(m_db).getAllCustomer().last().value("customerId");
    BillDocumentSource bill;
    bill.lines = {line(tea, "Masala Tea", 2, 118, 10, 18)};
    bill.partyName = "Asha Rao";
    bill.partyId = customerId;
    bill.invoiceNumber = "SINV-2025-0003";
    bill.flatDiscount = 12.4;
    // Built before the rates change, so it can serve as the reference for the reprint.
    const InvoiceDocument original = buildBillDocument(m_db, InvoiceKind::Sales, bill);

    // Saved as the counter saves it; then the product's rates change.
    const DbRow master = saveSale("SINV-2025-0003", customerId,
                                  {{{"productId", tea},
                                    {"quantity", 2},
                                    {"sellingPrice", 118.0},
                                    {"taxAmount", 212.4 - 212.4 / 1.18},
                                    {"discountAmount", 23.6}},
                                   {{"productId", 999}, {"quantity", "1"}, {"sellingPrice", 0.0}}},
                                  200.0, 36.0);
    // The product now has 12% tax and 25% discount. The reprint must still show 18% and 10%, which
    // follow from the saved amounts: 23.60 / 236 = 10% and 32.40 / (212.40 - 32.40) = 18%.
    m_db.execute("UPDATE products SET taxId = ?, discountId = ? WHERE productId = ?",
                 {TaxOperations(m_db).insertTax("GST 12", 12).value(),
                  DiscountOperations(m_db).insertDiscount("Offer", 25).value(), tea});

    const InvoiceDocument d = buildSalesReprint(m_db, master);
    // A reprint has its own kind but carries the same title as the invoice it repeats.
    EXPECT_EQ(d.kind, DocumentKind::SalesReprint);
    EXPECT_EQ(documentTitle(d), "TAX INVOICE");
    EXPECT_EQ(partyText(d), "Customer: Asha Rao");
    EXPECT_EQ(partyDetailLines(d), partyDetailLines(original));
    EXPECT_EQ(partyDetailLines(d).join('|'), "4 FC Road, Pune|GSTIN: 27AAPFU0939F1ZV|"
                                             "State: Maharashtra, Code: 27|"
                                             "Place of Supply: 27-Maharashtra");
    const QList<LabelledValue> box = invoiceBoxRows(d);
    ASSERT_EQ(box.size(), 2) << "no time row";
    EXPECT_EQ(box[0].value, "SINV-2025-0003");
    // Reprints show year-month-day, unlike the day/month/year of a fresh bill.
    EXPECT_EQ(box[1].value, "2025-03-05");
    const QList<QStringList> rows = itemTableRows(d);
    EXPECT_EQ(rows[0], itemTableRows(original)[0]);
    EXPECT_EQ(rows[0], QStringList({"1", "Masala Tea", "0902", "2", "118.00", "10%", "212.40",
                                    "180.00", "9%", "16.20", "9%", "16.20", "212.40"}));
    // A free item of a product deleted since: no name, no HSN, 0 % rates.
    EXPECT_EQ(rows[1], QStringList({"2", "", "", "1", "0.00", "0%", "0.00", "0.00", "0%", "0.00",
                                    "0%", "0.00", "0.00"}));
    // Two saved lines still give 45 rows, so the table is padded beyond the lines in use; code
    // that counts items must not rely on the row count.
    EXPECT_EQ(rows.size(), 45);
    EXPECT_EQ(summaryRows(d).last().figure, "200.00");
    EXPECT_EQ(summaryRows(d).last().figure, summaryRows(original).last().figure);
    EXPECT_EQ(summaryRows(d)[3].text(), "Flat Discount :  12.40");
    EXPECT_EQ(amountInWordsText(d), amountInWordsText(original));

    // Repeats the check on text read back from the finished PDF. The patterns accept any run of
    // whitespace between cells, since the extracted spacing depends on the layout.
    const QString page = orvanta::test::readPdf(buildInvoicePdf(d)).text;
    EXPECT_TRUE(page.contains(QRegularExpression(
        R"(Masala Tea\s+0902\s+2\s+118.00\s+10%\s+212.40\s+180.00\s+9%\s+16.20\s+9%\s+16.20)")))
        << page.toStdString();
    EXPECT_TRUE(page.contains(QRegularExpression(R"(Grand Total :\s+200.00)")))
        << page.toStdString();
}

TEST_F(DocumentsFromStore, APurchaseReprintNamesTheSupplierAndReadsPurchasePrices) {
    // Must be the first supplier stored, because both addProduct and the purchase master below
    // refer to supplier 1.
    ASSERT_TRUE(SupplierOperations(m_db).insertSupplier({{"supplierName", "Sunrise Traders"},
                                                         {"supplierAddress", "Market Yard, Pune"},
                                                         {"GSTNumber", "27AAACS1234K1Z2"}}));
    const qint64 tea = addProduct("Masala Tea", "0902", 5, 0);
    PurchaseOperations purchases(m_db);
    ASSERT_GT(purchases
                  .insertPurchaseMasters({{"purchaseInvoiceId", "PINV-2025-0001"},
                                          {"purchaseInvoiceDate", "2025-03-01T09:15:00"},
                                          {"purchaseValue", 180.0},
                                          {"totalTaxAmount", 9.0},
                                          {"supplierId", 1}})
                  .value(),
              0);
    // The selling price of 500 is there to be ignored; if it were read, the line would come to
    // 1000 instead of 180.
    ASSERT_TRUE(purchases.insertPurchaseDetails({{"purchaseInvoiceId", "PINV-2025-0001"},
                                                 {"productId", tea},
                                                 {"quantity", 2},
                                                 {"purchasePrice", 90.0},
                                                 {"taxAmount", 9.0},
                                                 {"sellingPrice", 500.0}}));
    const DbRow master = purchases.getPurchaseMasters().first();

    const InvoiceDocument d = buildPurchaseReprint(m_db, master);
    EXPECT_EQ(documentTitle(d), "PURCHASE INVOICE");
    EXPECT_EQ(partyText(d), "Supplier: Sunrise Traders");
    // The state is derived from the first two digits of the supplier's GSTIN.
    EXPECT_EQ(partyDetailLines(d), QStringList({"Market Yard, Pune", "GSTIN: 27AAACS1234K1Z2",
                                                "State: Maharashtra, Code: 27"}));
    EXPECT_EQ(d.dateText, "2025-03-01") << "an ISO date-time is read as well";
    // Tax on top, as the purchase invoice showed it: the line total is the net.
    EXPECT_EQ(itemTableRows(d)[0],
              QStringList({"1", "Masala Tea", "0902", "2", "90.00", "0%", "180.00", "180.00",
                           "2.5%", "4.50", "2.5%", "4.50", "180.00"}));
    EXPECT_EQ(summaryRows(d)[1].text(), "Total GST :  9.00");
    // 180.00 net plus 9.00 tax. On a sale the tax is already in the line totals and is not added
    // again.
    EXPECT_EQ(summaryRows(d).last().figure, "189.00") << "a purchase's grand total holds its tax";
}

TEST_F(DocumentsFromStore, AReprintWithoutPartyOrDateShowsTheFallbacks) {
    // Only the number is set, and no details are stored under it, so the document has no lines and
    // a total of zero.
    DbRow master;
    master.set("salesInvoiceId", "SINV-2025-0404");
    const InvoiceDocument d = buildSalesReprint(m_db, master);
    EXPECT_EQ(partyText(d), "Customer: Customer Name");
    EXPECT_EQ(d.dateText, "N/A");
    EXPECT_TRUE(d.lines.isEmpty());
    EXPECT_EQ(summaryRows(d).last().figure, "0.00");
}

TEST_F(DocumentsFromStore, DataStoreErrorsStopTheBuilding) {
    // The company table is still there, so this first throw comes from looking up the line's
    // product.
    m_db.execute("DROP VIEW productDetails");
    BillDocumentSource bill;
    bill.lines = {line(1, "Tea", 1, 10, 0, 0)};
    EXPECT_THROW(buildBillDocument(m_db, InvoiceKind::Sales, bill), DbError);
    m_db.execute("DROP TABLE company");
    // An empty bill has no products to look up, which leaves the company read as the step that
    // fails.
    EXPECT_THROW(buildBillDocument(m_db, InvoiceKind::Sales, {}), DbError);
}

TEST(StoredDates, AreShownAsYearMonthDay) {
    // A space or a "T" may separate date and time, and seconds, fractions and a zone are optional.
    // Text that does not read as a valid stored date, such as 30 February or a day/month/year
    // date, is shown unchanged, while an empty or null value becomes "N/A".
    const struct {
        QVariant stored;
        const char* shown;
    } cases[] = {
        {"2025-03-05 14:07:00", "2025-03-05"},
        {"2025-03-05T14:07:00", "2025-03-05"},
        {"2025-03-05T14:07:00.250Z", "2025-03-05"},
        {"2025-03-05 14:07", "2025-03-05"},
        {"2025-03-05", "2025-03-05"},
        {"05/03/2025", "05/03/2025"},
        {"2025-02-30 10:00:00", "2025-02-30 10:00:00"},
        {"", "N/A"},
        {QVariant(), "N/A"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatStoredDate(c.stored), c.shown) << c.stored.toString().toStdString();
}

} // namespace

/*
 * Saves a sale or a purchase, changes the product's price, then saves a return against that
 * invoice and reads the printed note back as text. The fixture seeds a product, a supplier and a
 * customer; its helpers make the original bill and turn a saved return into PDF text. Order
 * matters: the original invoice is saved first, the price changes next, and the return gets its
 * party and origin invoice before goods are added. The expected figures therefore can only match
 * the original bill's prices.
 */
#include "billing/bill_controller.h"
#include "db/master_data_operations.h"
#include "documents/invoice_document.h"
#include "documents/invoice_pdf.h"
#include "pdf_text.h"
#include "support/test_database.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace orvanta;
using orvanta::test::readPdf;

namespace {

// Blanks between words vary with the layout; "  " in a pattern matches any run.
bool hasLine(const QString& text, const QString& pattern) {
    // Escaping puts a backslash before each blank, so what is replaced below is an escaped pair of
    // blanks. A single blank in a pattern still has to match exactly, and the search is not
    // anchored, so a pattern may sit anywhere in the text.
    QString regex = QRegularExpression::escape(pattern);
    regex.replace(QStringLiteral("\\ \\ "), QStringLiteral("\\s+"));
    return QRegularExpression(regex).match(text).hasMatch();
}

// A failure prints the pattern and the whole extracted text, and the test goes on to its next
// check.
#define EXPECT_SHOWS(text, pattern)                                                                \
    EXPECT_TRUE(hasLine(text, pattern)) << "missing: " << QString(pattern).toStdString() << "\n"   \
                                        << text.toStdString()

// Credit and debit notes of returns saved through the bill controller, read
// back from the PDF: the invoice's prices (not today's), the saved number and
// party, and the grand total equal to the value stored with the return.
class ReturnNotes : public orvanta::test::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        ASSERT_TRUE(CompanyOperations(m_db).insertCompany("Velmora Stores", "12 MG Road, Pune",
                                                          "9876543210", "shop@velmora.in",
                                                          "27ABCDE1234F1Z5"));
        m_db.execute("INSERT INTO customer (customerId, customerName) VALUES (2, 'Asha Rao')");
        m_db.execute("INSERT INTO supplier (supplierId, supplierName, activeOrNot) VALUES "
                     "(1, 'Nilgiri Traders', 'Active')");
        m_db.execute(
            "INSERT OR REPLACE INTO tax (taxId, taxName, taxPercentage) VALUES (1, 'GST 18', 18)");
        m_db.execute("INSERT INTO discount (discountId, discountName, discountPercentage) VALUES "
                     "(1, 'Ten', 10)");
        m_db.execute("INSERT INTO products (productId, productName, HSNCode, taxId, discountId, "
                     "nonStock) VALUES (1, 'Masala Tea', '0902', 1, 1, 0)");
        // The 100 is the purchase price the debit note must show, the 118 the selling price the
        // credit note must show.
        m_db.execute("INSERT INTO productSupplier VALUES ('1-1', 1, 1, 100, 130, 118)");
        m_db.execute("INSERT INTO inventory (productId, productSupplierId, currentStock) VALUES "
                     "(1, '1-1', 10)");
    }

    // Reads the row anew on each call, so after a price change it carries today's price into the
    // return.
    DbRow tea() {
        return *m_db.queryFirst("SELECT * FROM productDetails WHERE productSupplierId = '1-1'");
    }

    QString bill(InvoiceKind kind, const QVariant& party, int quantity) {
        BillController b(m_db, kind, "Meera", 1,
                         [](const QVariant&) { return std::optional<double>(100.0); });
        b.choosePartyId(party);
        for (int i = 0; i < quantity; ++i)
            b.bill().add(tea());
        EXPECT_TRUE(b.save().has_value());
        return b.savedInvoiceId();
    }

    // The note of a saved return, as its screen's PDF action makes it.
    QString noteOf(const BillController& ret, const QString& partyName) {
        BillDocumentSource source;
        // The return must be saved before this runs, since the invoice number comes from the saved
        // bill. Lines are copied from the return itself, so the note prints the prices the return
        // holds.
        for (const InvoiceLine& line : ret.bill().lines()) {
            DocumentLine d;
            d.productId = line.productId;
            d.productName = line.productName;
            d.quantity = line.quantity;
            d.unitPrice = line.price;
            d.taxPercentage = line.taxPercentage;
            d.discountPercentage = line.discountPercentage;
            source.lines.append(d);
        }
        source.partyName = partyName;
        source.invoiceNumber = ret.savedInvoiceId();
        source.billDate = ret.billDate();
        source.partyId = ret.partyId();
        return readPdf(buildInvoicePdf(buildBillDocument(m_db, ret.kind(), source))).text;
    }
};

TEST_F(ReturnNotes, CreditNoteShowsTheSoldPricesAndTheStoredValue) {
    const QString sale = bill(InvoiceKind::Sales, 2, 3);
    m_db.execute("UPDATE productSupplier SET sellingPrice = 150");
    BillController ret(m_db, InvoiceKind::SalesReturn, "Meera", 1);
    ret.choosePartyId(2);
    ret.chooseOriginInvoice(sale);
    ASSERT_EQ(ret.bill().add(tea()), "");
    ASSERT_EQ(ret.bill().add(tea()), "");
    ASSERT_TRUE(ret.save().has_value());
    const QString t = noteOf(ret, "Asha Rao");
    EXPECT_SHOWS(t, "Velmora Stores  CREDIT NOTE");
    EXPECT_SHOWS(t, "Invoice No:  SRINV-2025-0001");
    EXPECT_SHOWS(t, "Customer: Asha Rao");
    // 2 x 118.00 less 10% is 212.40 with the tax inside; 212.40 / 1.18 gives 180.00 taxable, and
    // 9% of that is 16.20, twice. At the new price of 150 the total would be 270.00.
    EXPECT_SHOWS(
        t, "1  Masala Tea  0902  2  118.00  10%  212.40  180.00  9%  16.20  9%  16.20  212.40");
    EXPECT_SHOWS(t, "Grand Total :  212.40");
    EXPECT_SHOWS(t, "Amount in words: Two Hundred and Twelve Rupees only");
    // One return is saved in this test, so the first row is the one just printed.
    EXPECT_NEAR(m_db.queryFirst("SELECT salesReturnValue FROM salesReturnMasters")
                    ->value("salesReturnValue")
                    .toDouble(),
                212.4, 1e-9);
}

TEST_F(ReturnNotes, DebitNoteShowsThePurchasePricesAndTheStoredValue) {
    const QString purchase = bill(InvoiceKind::Purchase, 1, 3);
    m_db.execute("UPDATE productSupplier SET purchasePrice = 140");
    BillController ret(m_db, InvoiceKind::PurchaseReturn, "Meera", 1);
    ret.choosePartyId(1);
    ret.chooseOriginInvoice(purchase);
    ASSERT_EQ(ret.bill().add(tea()), "");
    ASSERT_EQ(ret.bill().add(tea()), "");
    ASSERT_TRUE(ret.save().has_value());
    const QString t = noteOf(ret, "Nilgiri Traders");
    EXPECT_SHOWS(t, "Velmora Stores  DEBIT NOTE");
    EXPECT_SHOWS(t, "Invoice No:  PRINV-2025-0001");
    EXPECT_SHOWS(t, "Supplier: Nilgiri Traders");
    // Here the tax comes on top of the price: 2 x 100.00 less 10% is 180.00, both net and taxable
    // value. The line total stays at 180.00, and the two halves of 16.20 join it in the grand
    // total of 212.40.
    EXPECT_SHOWS(
        t, "1  Masala Tea  0902  2  100.00  10%  180.00  180.00  9%  16.20  9%  16.20  180.00");
    EXPECT_SHOWS(t, "Grand Total :  212.40");
    EXPECT_SHOWS(t, "Amount in words: Two Hundred and Twelve Rupees only");
    EXPECT_NEAR(m_db.queryFirst("SELECT purchaseReturnValue FROM purchaseReturnMasters")
                    ->value("purchaseReturnValue")
                    .toDouble(),
                212.4, 1e-9);
}

} // namespace

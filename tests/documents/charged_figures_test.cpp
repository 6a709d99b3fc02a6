/*
 * Saves bills through BillController and checks that the document built from the bill, the saved
 * master row and the reprint made from that row show the same figures to the paisa. productsOf()
 * puts goods into the database, fill() adds them to a bill, billDocumentOf() builds the document
 * and masterOf() reads the saved row. shown() then reduces a document to its printed texts, so
 * comparisons are made on what a reader sees and not on raw doubles. The order matters: goods must
 * exist before they are billed, and a bill must be saved before its number or master row is read.
 */
#include "billing/bill_controller.h"
#include "billing/money.h"
#include "db/transaction.h"
#include "db/transaction_operations.h"
#include "documents/amount_in_words.h"
#include "documents/document_error.h"
#include "documents/invoice_content.h"
#include "documents/invoice_figures.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

// Describes both the product to create and the quantity to bill. The defaults give one piece
// without discount or tax.
struct Line {
    double price = 0;
    double quantity = 1;
    double discount = 0; // %
    double tax = 0;      // %
};

// Bills saved through the bill controller and their documents, as the entry
// screen and the detail screen build them, read against the saved master row.
class SavedBillDocuments : public orvanta::test::DatabaseTest {
protected:
    // Creates the parties that the tests choose by number: customer 2 for sales and supplier 1 for
    // purchases.
    void SetUp() override {
        DatabaseTest::SetUp();
        m_db.execute("INSERT INTO customer (customerId, customerName) VALUES (2, 'Asha Rao')");
        m_db.execute("INSERT INTO supplier (supplierId, supplierName, activeOrNot) VALUES "
                     "(1, 'Nilgiri Traders', 'Active')");
    }

    // One product per line, priced alike for selling and buying, 1000 in stock.
    QList<DbRow> productsOf(const QList<Line>& lines) {
        QList<DbRow> rows;
        // One transaction around the inserts, as a test may ask for 200 products at once. The rows
        // are read back after the commit.
        Transaction transaction(m_db);
        for (const Line& line : lines) {
            // Numbering continues from earlier calls, so a test can call this more than once
            // without reusing an id.
            const qint64 id = ++m_products;
            // The id is derived from the rate, 18 % giving 1801 and 7.5 % giving 751, so lines
            // with the same rate share one row and INSERT OR IGNORE skips the repeats. The added 1
            // keeps a rate of 0 from getting id 0.
            const qint64 taxId = qRound(line.tax * 100) + 1;
            const qint64 discountId = qRound(line.discount * 100) + 1;
            m_db.execute("INSERT OR IGNORE INTO tax (taxId, taxName, taxPercentage) VALUES "
                         "(?, 'GST', ?)",
                         {taxId, line.tax});
            m_db.execute("INSERT OR IGNORE INTO discount (discountId, discountName, "
                         "discountPercentage) VALUES (?, 'Off', ?)",
                         {discountId, line.discount});
            m_db.execute("INSERT INTO products (productId, productName, HSNCode, taxId, "
                         "discountId, nonStock) VALUES (?, ?, '0902', ?, ?, 0)",
                         {id, QStringLiteral("Item %1").arg(id), taxId, discountId});
            const QString link = QStringLiteral("%1-1").arg(id);
            // No columns are named, so the values must stay in the order of the table's columns.
            // The key "<product>-1" is what the inventory row and the read below refer to.
            m_db.execute("INSERT INTO productSupplier VALUES (?, ?, 1, ?, ?, ?)",
                         {link, id, line.price, line.price, line.price});
            m_db.execute("INSERT INTO inventory (productId, productSupplierId, currentStock) "
                         "VALUES (?, ?, 1000)",
                         {id, link});
        }
        transaction.commit();
        // Covers just the products added by this call: with five in total and three of them new,
        // ids 3 to 5. They come in the order of the lines, so row i belongs to line i.
        for (qint64 id = m_products - lines.size() + 1; id <= m_products; ++id)
            rows.append(*m_db.queryFirst("SELECT * FROM productDetails WHERE productSupplierId = ?",
                                         {QStringLiteral("%1-1").arg(id)}));
        return rows;
    }

    // Fills a bill with the lines (whole quantities, as the quantity dialog takes them).
    void fill(BillController& bill, const QList<Line>& lines) {
        // Returns void because the ASSERT macros need it. A failed one leaves only this function,
        // not the test that called it.
        const QList<DbRow> rows = productsOf(lines);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // An empty text means the bill accepted the goods or the quantity; otherwise it is the
            // refusal.
            ASSERT_EQ(bill.bill().add(rows[i]), "");
            ASSERT_EQ(bill.bill().setQuantity(int(i), QString::number(lines[i].quantity)), "");
        }
    }

    // The document of the entry screen's bill, as the screen hands it over.
    InvoiceDocument billDocumentOf(const BillController& bill) {
        // The lines are those still held by the controller, and the invoice number is the one it
        // got when saving, so this is called after save(). The flat discount comes from
        // documentFlatDiscount() and not from the typed text, which may have changed since.
        BillDocumentSource source;
        for (const InvoiceLine& line : bill.bill().lines())
            source.lines.append({line.productId, line.productName, line.quantity, line.price,
                                 line.taxPercentage, line.discountPercentage});
        source.invoiceNumber = bill.savedInvoiceId();
        source.billDate = bill.billDate();
        source.partyId = bill.partyId();
        source.flatDiscount = bill.documentFlatDiscount();
        return buildBillDocument(m_db, bill.kind(), source);
    }

    // Reads the newest row of the kind's table, so the bill under test must be the last one of its
    // kind to be saved.
    DbRow masterOf(InvoiceKind kind) {
        return *m_db.queryFirst(QStringLiteral("SELECT * FROM %1 ORDER BY rowid DESC LIMIT 1")
                                    .arg(invoiceKindInfo(kind).masterTable));
    }

    // Products created so far, which is also the id of the latest one.
    qint64 m_products = 0;
};

// Returns "none" for a row the summary leaves out, which differs from a row that shows "0.00". The
// expected values below rely on that difference.
QString figure(const InvoiceDocument& d, const QString& label) {
    for (const SummaryRow& row : summaryRows(d))
        if (row.label == label)
            return row.figure;
    return QStringLiteral("none");
}

// The summary's figures and words, for comparing two documents and a table.
struct Shown {
    QString grandTotal, discount, flat, roundOff, gst, words;
    bool operator==(const Shown&) const = default;
};
// Lets a failed comparison print the figures in readable form.
std::ostream& operator<<(std::ostream& os, const Shown& s) {
    return os << s.grandTotal.toStdString() << " / " << s.discount.toStdString() << " / "
              << s.flat.toStdString() << " / " << s.roundOff.toStdString() << " / "
              << s.gst.toStdString() << " / " << s.words.toStdString();
}
Shown shown(const InvoiceDocument& d) {
    // Reprints label the tax row differently, so the label has to follow the kind of document;
    // otherwise a reprint would read as "none".
    const QString gst = figure(d, isReprint(d.kind) ? QStringLiteral("Total GST")
                                                    : QStringLiteral("Total GST(Incl.)"));
    return {figure(d, "Grand Total"),
            figure(d, "Total Discount"),
            figure(d, "Flat Discount"),
            figure(d, "Round Off"),
            gst,
            amountInWordsText(d)};
}

// The round-off takes up exactly what the printed lines miss the grand total by.
void expectAddsUp(const InvoiceDocument& d) {
    // Adds up the line totals, takes off the flat discount, and adds tax and round-off. For two
    // lines printed as 0.92 that is 1.84 - 0.01 = 1.83.
    double lines = 0;
    for (const LineFigures& line : d.lines)
        lines += line.total;
    const auto number = [&](const QString& label) {
        // A row that is not printed counts as zero in the sum.
        const QString text = figure(d, label);
        return text == QLatin1String("none") ? 0.0 : text.toDouble();
    };
    // Where prices include the tax, the line totals already hold it, and adding it again would
    // count it twice.
    const double gst = pricesIncludeTax(d.kind) ? 0.0 : d.summary.gst;
    EXPECT_EQ(formatMoney(lines - number("Flat Discount") + gst + number("Round Off")),
              figure(d, "Grand Total"));
}

TEST_F(SavedBillDocuments, SalesDocumentsShowWhatTheBillCharged) {
    const QList<Line> thirty(30, Line{10.05, 1, 50, 0});
    QList<Line> twoHundred(200, Line{131.775, 1, 0, 0});
    const QList<Line> three(3, Line{10.05, 1, 50, 5});
    // The totals come from unrounded lines, and the round-off covers the gap to the printed ones.
    // 10.05 at 50 % is 5.025: thirty make 150.75, but printed as 5.03 they make 150.90, hence
    // -0.15. 200 times 131.775 is 26355.00 against 26356.00 printed, hence -1.00. In the last case
    // the bill is 15.075 and the flat discount takes it to zero, yet the tax stays at 0.72: it is
    // worked out before that discount.
    const struct {
        const char* name;
        QList<Line> lines;
        QString flat;
        Shown expected;
    } cases[] = {
        {"two at 0.99 less 7.5 %: the lines print 0.92 each",
         {{0.99, 1, 7.5, 18}, {0.99, 1, 7.5, 18}},
         "0.00",
         {"1.83", "0.15", "none", "-0.01", "0.28", "Amount in words: One Rupees only"}},
        {"thirty lines of 10.05 at 50 %",
         thirty,
         "0.00",
         {"150.75", "150.75", "none", "-0.15", "0.00",
          "Amount in words: One Hundred and Fifty Rupees only"}},
        {"200 lines and a flat discount of 0.01",
         twoHundred,
         "0.01",
         {"26354.99", "0.00", "0.01", "-1.00", "0.00",
          "Amount in words: Twenty Six Thousand Three Hundred and Fifty Four Rupees only"}},
        {"a flat discount equal to the bill",
         three,
         "15.075",
         {"0.00", "15.08", "15.08", "-0.01", "0.72", "Amount in words: Zero Rupees only"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BillController bill(m_db, InvoiceKind::Sales, "Meera", 1,
                            [](const QVariant&) { return std::optional<double>(1000.0); });
        bill.choosePartyId(2);
        fill(bill, c.lines);
        bill.setFlatDiscountText(c.flat);
        ASSERT_TRUE(bill.save().has_value());
        const DbRow master = masterOf(InvoiceKind::Sales);
        const double value = master.value("salesValue").toDouble();
        // Parsed by the bill model's own function, so the test subtracts the same number that the
        // bill used.
        const double flat = BillModel::flatDiscountOf(c.flat);
        bill.setFlatDiscountText("0.50"); // typed after saving: the invoice is fixed

        const InvoiceDocument counter = billDocumentOf(bill);
        EXPECT_EQ(shown(counter), c.expected);
        // Against the saved invoice, to the paisa.
        EXPECT_EQ(figure(counter, "Grand Total"), formatMoney(value));
        // The saved discount holds line discounts and flat discount together, while the document
        // shows them in two rows, so the flat part is taken off before comparing.
        EXPECT_EQ(figure(counter, "Total Discount"),
                  formatMoney(master.value("totalDiscountAmount").toDouble() - flat));
        EXPECT_EQ(figure(counter, "Total GST(Incl.)"),
                  formatMoney(master.value("totalTaxAmount").toDouble()));
        // The words are made from the value rounded to the paisa. As conversion drops the
        // fraction, a sum held a hair below a whole rupee would otherwise lose that rupee.
        EXPECT_EQ(amountInWordsText(counter), QStringLiteral("Amount in words: ") +
                                                  convertAmountToWords(roundMoney(value)) +
                                                  QStringLiteral(" only"));
        expectAddsUp(counter);

        // The detail screen's reprint says the same.
        const InvoiceDocument reprint = buildSalesReprint(m_db, master);
        // The reprint is built from the master row and the database alone, without the controller,
        // and must still match the same expected figures.
        Shown again = shown(reprint);
        EXPECT_EQ(again, c.expected);
        expectAddsUp(reprint);
    }
}

TEST_F(SavedBillDocuments, DecimalQuantitiesOfASavedInvoiceReprintItsValue) {
    // Weighed goods saved by an earlier version: 1.25 kg, 0.333 kg and 2.5 pieces.
    productsOf({{80.5, 1, 0, 5}, {99.99, 1, 10, 12}, {13.33, 1, 0, 18}});
    // Quantity times price less the line's discount: 100.625, 29.967003 and 33.325. Only the
    // second line has a discount, of 10 %.
    const double nets[] = {1.25 * 80.5, 0.333 * 99.99 * 0.9, 2.5 * 13.33};
    // The prices include the tax, so it is taken out of each net: 100.625 - 100.625 / 1.05 is
    // about 4.79. The three together give about 13.086, shown as 13.09.
    const double taxes[] = {nets[0] - nets[0] / 1.05, nets[1] - nets[1] / 1.12,
                            nets[2] - nets[2] / 1.18};
    const double value = nets[0] + nets[1] + nets[2];
    const double discount = 0.333 * 99.99 * 0.1;
    // Written through the sales operations, because fill() is meant for whole quantities.
    SalesOperations sales(m_db);
    ASSERT_GT(sales
                  .insertSalesMasters({{"salesInvoiceId", "SINV-2025-0042"},
                                       {"salesInvoiceDate", "2025-03-15 10:30:00"},
                                       {"salesValue", value},
                                       {"totalTaxAmount", taxes[0] + taxes[1] + taxes[2]},
                                       {"totalDiscountAmount", discount},
                                       {"customerId", 2}})
                  .value(),
              0);
    const double quantities[] = {1.25, 0.333, 2.5};
    const double prices[] = {80.5, 99.99, 13.33};
    // The ids 1 to 3 are those productsOf() gave out, as this is its first call in the test.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(sales.insertSalesDetails({{"salesInvoiceId", "SINV-2025-0042"},
                                              {"productId", i + 1},
                                              {"quantity", quantities[i]},
                                              {"sellingPrice", prices[i]},
                                              {"taxAmount", taxes[i]},
                                              {"discountAmount", i == 1 ? discount : 0.0}}));
    const InvoiceDocument d = buildSalesReprint(m_db, masterOf(InvoiceKind::Sales));
    // 100.625 + 29.967003 + 33.325 = 163.917003; the lines print 100.63 + 29.97 + 33.33.
    EXPECT_EQ(shown(d), (Shown{"163.92", "3.33", "none", "-0.01", "13.09",
                               "Amount in words: One Hundred and Sixty Three Rupees only"}));
    EXPECT_EQ(figure(d, "Grand Total"), formatMoney(value));
    expectAddsUp(d);
    // The same bill from an entry screen's lines gives the same figures.
    QList<DocumentLine> lines;
    // Repeats the rates and the discount of the products above: 5, 12 and 18 %, with 10 % off the
    // second line only.
    for (int i = 0; i < 3; ++i)
        lines.append({i + 1, "Item", quantities[i], prices[i],
                      i == 0   ? 5.0
                      : i == 1 ? 12.0
                               : 18.0,
                      i == 1 ? 10.0 : 0.0});
    // Works from the lines alone, without reading the saved invoice, and must reach the same grand
    // total.
    const orvanta::ChargedFigures charged = billChargedFigures(DocumentKind::SalesInvoice, lines);
    EXPECT_EQ(formatMoney(charged.grandTotal), "163.92");
}

TEST_F(SavedBillDocuments, AFlatDiscountBeyondTheBillByLessThanAPaisaIsRefused) {
    BillController bill(m_db, InvoiceKind::Sales, "Meera", 1,
                        [](const QVariant&) { return std::optional<double>(1000.0); });
    bill.choosePartyId(2);
    fill(bill, QList<Line>(3, Line{10.05, 1, 50, 5})); // 15.075
    // 15.08 is 0.005 more than the bill. The save still goes through and the total is printed as
    // -0.01; the refusal comes when the words are asked for, since a negative amount cannot be
    // spelled.
    bill.setFlatDiscountText("15.08");
    ASSERT_TRUE(bill.save().has_value());
    const InvoiceDocument d = billDocumentOf(bill);
    EXPECT_EQ(figure(d, "Grand Total"), "-0.01");
    EXPECT_THROW(amountInWordsText(d), DocumentError);
}

// Every kind of invoice, 88.00 less 10 % with 18 % GST: the document's value,
// tax, discount and grand total are the saved invoice's. A purchase's grand
// total holds the tax it is charged on top; a purchase return stores it.
TEST_F(SavedBillDocuments, EveryKindPrintsTheSavedFigures) {
    // One product serves the whole test: 88.00 less 10 % is 79.20 a piece.
    const QList<DbRow> goods = productsOf({{88, 1, 10, 18}});
    // Saves one bill and returns its controller, which must live on because the document is built
    // from it later. The checks inside are EXPECT, as ASSERT cannot be used in a lambda that
    // returns a value.
    const auto saved = [&](InvoiceKind kind, const QVariant& party, int quantity,
                           const QString& origin) {
        auto bill = std::make_unique<BillController>(
            m_db, kind, "Meera", 1, [](const QVariant&) { return std::optional<double>(1000.0); });
        bill->choosePartyId(party);
        // Returns name the invoice they come from, and it is chosen before the goods are added.
        // Sales and purchases pass an empty text.
        if (!origin.isEmpty()) {
            EXPECT_TRUE(bill->chooseOriginInvoice(origin));
        }
        // The quantity is reached by adding the same goods repeatedly, not through setQuantity().
        for (int i = 0; i < quantity; ++i)
            EXPECT_EQ(bill->bill().add(goods[0]), "");
        EXPECT_TRUE(bill->save().has_value());
        return bill;
    };
    // Invoices for the two returns below to refer to, three pieces each, of which two go back. The
    // sale and purchase in the table are saved after these, so masterOf() finds the table's bills
    // and not these.
    const auto sale = saved(InvoiceKind::Sales, 2, 3, {});
    const auto purchase = saved(InvoiceKind::Purchase, 1, 3, {});
    // Two pieces are 176.00 before and 158.40 after the discount. For the sale, 24.16 of that is
    // tax: 158.40 - 158.40 / 1.18. Three purchased pieces are 237.60, and 18 % on top adds 42.768,
    // making 280.368. The purchase return adds 28.512 to 158.40 and comes to 186.912.
    const struct {
        const char* name;
        std::unique_ptr<BillController> bill;
        Shown expected;
        QString netAmount;
    } cases[] = {
        {"sales: tax inside",
         saved(InvoiceKind::Sales, 2, 2, {}),
         {"158.40", "17.60", "none", "none", "24.16",
          "Amount in words: One Hundred and Fifty Eight Rupees only"},
         "176.00"},
        {"purchase: 42.768 of tax on top, halves 21.38",
         saved(InvoiceKind::Purchase, 1, 3, {}),
         {"280.37", "26.40", "none", "none", "42.77",
          "Amount in words: Two Hundred and Eighty Rupees only"},
         "264.00"},
        {"sales return",
         saved(InvoiceKind::SalesReturn, 2, 2, sale->savedInvoiceId()),
         {"158.40", "17.60", "none", "none", "24.16",
          "Amount in words: One Hundred and Fifty Eight Rupees only"},
         "176.00"},
        {"purchase return: 158.40 and its 28.512 of tax",
         saved(InvoiceKind::PurchaseReturn, 1, 2, purchase->savedInvoiceId()),
         {"186.91", "17.60", "none", "none", "28.51",
          "Amount in words: One Hundred and Eighty Six Rupees only"},
         "176.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const InvoiceKind kind = c.bill->kind();
        const InvoiceKindInfo& info = invoiceKindInfo(kind);
        const DbRow master = masterOf(kind);
        // The column holding the value depends on the kind, so its name comes from the kind's
        // description.
        const double value = master.value(info.valueColumn).toDouble();
        const double tax = master.value("totalTaxAmount").toDouble();
        const InvoiceDocument d = billDocumentOf(*c.bill);
        EXPECT_EQ(shown(d), c.expected);
        EXPECT_EQ(figure(d, "Net Amount"), c.netAmount);
        EXPECT_EQ(formatMoney(c.bill->totalAmount()), formatMoney(value)) << "the screen's total";
        EXPECT_EQ(figure(d, "Total GST(Incl.)"), formatMoney(tax));
        EXPECT_EQ(figure(d, "Total Discount"),
                  formatMoney(master.value("totalDiscountAmount").toDouble()));
        // Only a purchase has its tax added here, because its saved value is without tax. The
        // saved value of a purchase return already holds it.
        EXPECT_EQ(figure(d, "Grand Total"),
                  formatMoney(value + (kind == InvoiceKind::Purchase ? tax : 0.0)));
        expectAddsUp(d);
        // The reprint is compared for sales and purchases only, each with its own builder; the two
        // returns are checked through the bill's document alone.
        if (kind == InvoiceKind::Sales || kind == InvoiceKind::Purchase) {
            const InvoiceDocument reprint = kind == InvoiceKind::Sales
                                                ? buildSalesReprint(m_db, master)
                                                : buildPurchaseReprint(m_db, master);
            EXPECT_EQ(shown(reprint), c.expected);
            EXPECT_EQ(figure(reprint, "Net Amount"), c.netAmount);
        }
    }
}

} // namespace

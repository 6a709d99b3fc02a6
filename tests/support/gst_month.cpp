/*
 * Fills a database with one month of sales, purchases and returns whose totals can be checked by
 * hand. buildGstMonth() first stores the company, parties, a tax and the products, then passes
 * each document to save(), which works out the line taxes and hands a draft to saveInvoice(). The
 * order matters: a tax must exist before a product looks it up by name, and an invoice must be
 * saved before a return can name it as its origin.
 */
#include "support/gst_month.h"

#include "billing/invoice_saving.h"
#include "billing/line_tax.h"
#include "db/db_helper.h"
#include "db/master_data_operations.h"
#include "db/product_operations.h"
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <map>

namespace orvanta::test {

namespace {

// The rates repeat those of the tax row behind taxId, because save() works the tax out from them
// and never reads that row. A product whose rates differ from its tax row would give lines that
// contradict their own taxId.
struct Product {
    qint64 id = 0;
    QString name;
    QVariant taxId;
    double gstRate = 0;
    double cessRate = 0;
    QString unit;
};

// Points at a product the caller owns, which must outlive the save() call.
struct Sold {
    const Product* product;
    double quantity;
    double price;
};

// The tax must already be stored under exactly this name, as the row found is read at once.
QVariant taxNamed(DBHelper& db, const QString& name) {
    return db.queryFirst(QStringLiteral("SELECT taxId FROM tax WHERE taxName = ?"), {name})
        ->value(QStringLiteral("taxId"));
}

Product addProduct(DBHelper& db, const QString& name, const QString& hsn, const QString& unit,
                   const QVariant& taxId, double gstRate, double cessRate = 0) {
    ProductFields f;
    f.productName = name;
    f.HSNCode = hsn;
    f.uom = unit;
    // Matches the nonStock flag that save() sets on each line.
    f.nonStock = 1;
    f.taxId = taxId;
    const Result<qint64> inserted = ProductOperations(db).insertProduct(f);
    EXPECT_TRUE(inserted);
    // A failed insert is reported by the expectation above and the build goes on with id 0, so
    // later failures may only be its consequences.
    const qint64 id = inserted.value_or(0);
    return {id, name, taxId, gstRate, cessRate, unit};
}

QString save(DBHelper& db, InvoiceKind kind, const QDate& day, const QVariant& party,
             const QString& place, bool interState, const QList<Sold>& lines,
             const QVariant& origin = {}) {
    // Pinned again for each document, so all of them are saved at the same moment; `day` only goes
    // into the invoice date.
    Clock::setFixed(QDateTime(QDate(2025, 11, 10), QTime(9, 0)));
    InvoiceDraft draft;
    draft.kind = kind;
    draft.invoiceDate = day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 11:00:00");
    draft.partyId = party;
    draft.placeOfSupply = place;
    draft.registration = QStringLiteral("Regular");
    draft.userId = 1;
    draft.userName = QStringLiteral("admin");
    draft.originInvoiceId = origin;
    // Sales prices contain their tax, purchase prices do not. 10 rice at 105 come to 1050, of
    // which 50 is tax at 5 %; 100 rice at 80 come to 8000 with 400 on top.
    const bool inclusive = kind == InvoiceKind::Sales || kind == InvoiceKind::SalesReturn;
    for (const Sold& sold : lines) {
        const double net = sold.quantity * sold.price;
        const LineTax tax =
            lineTax(net, sold.product->gstRate, sold.product->cessRate, inclusive, interState);
        SavingLine line;
        line.productId = sold.product->id;
        line.productName = sold.product->name;
        line.quantity = sold.quantity;
        line.unitPrice = sold.price;
        line.uom = sold.product->unit;
        line.taxId = sold.product->taxId;
        line.taxAmount = tax.total();
        line.gstRate = sold.product->gstRate;
        line.cessRate = sold.product->cessRate;
        line.igstAmount = tax.igst;
        line.cgstAmount = tax.cgst;
        line.sgstAmount = tax.sgst;
        line.cessAmount = tax.cess;
        line.nonStock = true;
        draft.lines.append(line);
        // A sale adds 1050 for that rice, a purchase 8400.
        draft.value += inclusive ? net : net + tax.total();
        draft.totalTax += tax.total();
    }
    // For the purchase of rice and notebooks the sum is 8400 + 8260 = 16660, and taking off the
    // tax of 1660 leaves 15000.
    if (!inclusive)
        draft.value -= draft.totalTax; // a purchase stores its value before tax
    const Result<QString> saved = saveInvoice(db, draft);
    EXPECT_TRUE(saved) << saved.error().what.toStdString();
    // On failure the caller gets an empty id, which would then also be the origin of a return made
    // from it.
    return saved.value_or(QString());
}

QVariant customerNamed(DBHelper& db, const QString& name) {
    return db
        .queryFirst(QStringLiteral("SELECT customerId FROM customer WHERE customerName = ?"),
                    {name})
        ->value(QStringLiteral("customerId"));
}

} // namespace

// A failed ASSERT leaves only this function, so a caller that must not go on with half a month has
// to check for the failure itself.
void buildGstMonth(DBHelper& db) {
    ASSERT_TRUE(CompanyOperations(db).insertCompany(
        QStringLiteral("Velmora Stores"), QStringLiteral("MG Road, Bengaluru"),
        QStringLiteral("9876543210"), QStringLiteral("shop@velmora.in"),
        QStringLiteral("29AABCV1234F1ZK"), QStringLiteral("Regular"), QStringLiteral("29")));
    CustomerOperations customers(db);
    customers.getAllCustomer(); // makes the walk-in "Cash" customer
    ASSERT_TRUE(customers.insertCustomer(QStringLiteral("Bengaluru Traders"), {}, {},
                                         QStringLiteral("29AAACB1234C1ZB"), {}, {}));
    ASSERT_TRUE(customers.insertCustomer(QStringLiteral("Kaveri Stores, \"தமிழ்\""), {}, {},
                                         QStringLiteral("33AAFCK5678D1ZI"), {}, {}));
    ASSERT_TRUE(customers.insertCustomer(QStringLiteral("Goa Resorts"), {}, {}, {}, {},
                                         QStringLiteral("30")));
    // Goes in by plain SQL, so insertCustomer never sees this GSTIN, which fails its check.
    db.execute(QStringLiteral("INSERT INTO customer (customerName, GSTNumber) VALUES "
                              "('Mysore Mart', '29AAGCM1234A1Z0')"));
    // The id is fixed at 1 because the purchase and its return below pass 1 as their party.
    db.execute(QStringLiteral("INSERT INTO supplier (supplierId, supplierName, GSTNumber, "
                              "stateCode) VALUES (1, 'Pune Wholesale', '27AAPFU0939F1ZV', '27')"));
    // Has to come before the tobacco, which finds this tax by name. Together the rates make 40 %,
    // so a price of 140 splits into 100 net, 28 GST and 12 cess.
    db.execute(QStringLiteral("INSERT INTO tax (taxName, activeOrNot, taxPercentage, "
                              "cessPercentage) VALUES ('GST 28% + Cess 12%', 'active', 28, 12)"));

    const Product rice =
        addProduct(db, QStringLiteral("Rice"), QStringLiteral("1006"), QStringLiteral("Kg"),
                   taxNamed(db, QStringLiteral("GST 5%")), 5);
    const Product notebook =
        addProduct(db, QStringLiteral("Notebook"), QStringLiteral("4820"), QStringLiteral("Pieces"),
                   taxNamed(db, QStringLiteral("GST 18%")), 18);
    const Product tobacco = addProduct(db, QStringLiteral("Chewing Tobacco"),
                                       QStringLiteral("2403"), QStringLiteral("Packet"),
                                       taxNamed(db, QStringLiteral("GST 28% + Cess 12%")), 28, 12);
    const Product sweets =
        addProduct(db, QStringLiteral("Loose Sweets"), QString(), QStringLiteral("Box"),
                   taxNamed(db, QStringLiteral("GST 5%")), 5);
    const Product milk =
        addProduct(db, QStringLiteral("Milk"), QStringLiteral("0401"), QStringLiteral("Litre"),
                   taxNamed(db, QStringLiteral("GST 0%")), 0);
    const Product pens =
        addProduct(db, QStringLiteral("Pen Set"), QStringLiteral("9608"), QStringLiteral("Set"),
                   taxNamed(db, QStringLiteral("GST 18%")), 18);
    const Product drink =
        addProduct(db, QStringLiteral("Soft Drink"), QStringLiteral("2202"),
                   QStringLiteral("Bottle"), taxNamed(db, QStringLiteral("GST 40%")), 40);
    const Product hamper =
        addProduct(db, QStringLiteral("Gift Hamper"), QStringLiteral("9505"),
                   QStringLiteral("hamper"), taxNamed(db, QStringLiteral("GST 18%")), 18);

    const QVariant cash = customerNamed(db, QStringLiteral("Cash"));
    const auto day = [](int d) { return QDate(2025, 10, d); };
    // The id is kept because the notebooks that come back on the 20th refer to this invoice.
    const QString first =
        save(db, InvoiceKind::Sales, day(3), customerNamed(db, QStringLiteral("Bengaluru Traders")),
             QStringLiteral("29"), false, {{&rice, 10, 105}, {&notebook, 5, 118}});
    // Sold to another state, so interState is true: 2360 + 280 + 105 = 2745.
    save(db, InvoiceKind::Sales, day(4),
         customerNamed(db, QStringLiteral("Kaveri Stores, \"தமிழ்\"")), QStringLiteral("33"), true,
         {{&notebook, 20, 118}, {&tobacco, 2, 140}, {&sweets, 1, 105}});
    save(db, InvoiceKind::Sales, day(6), customerNamed(db, QStringLiteral("Goa Resorts")),
         QStringLiteral("30"), true, {{&notebook, 1000, 118}});
    // 200 + 210 + 99 = 509. The pen set's tax does not come out even: 99 at 18 % holds about
    // 15.10.
    const QString counter = save(db, InvoiceKind::Sales, day(10), cash, QStringLiteral("29"), false,
                                 {{&milk, 4, 50}, {&rice, 2, 105}, {&pens, 1, 99}});
    save(db, InvoiceKind::Sales, day(12), cash, QStringLiteral("29"), false,
         {{&drink, 3, 140}, {&tobacco, 1, 140}, {&hamper, 1, 118}});
    save(db, InvoiceKind::Sales, day(14), customerNamed(db, QStringLiteral("Mysore Mart")),
         QStringLiteral("29"), false, {{&rice, 1, 105}});
    save(db, InvoiceKind::SalesReturn, day(20),
         customerNamed(db, QStringLiteral("Bengaluru Traders")), QStringLiteral("29"), false,
         {{&notebook, 2, 118}}, first);
    save(db, InvoiceKind::SalesReturn, day(21), cash, QStringLiteral("29"), false,
         {{&rice, 1, 105}}, counter);
    // The place of supply is the shop's own state, yet interState is true because the supplier is
    // in 27.
    const QString purchase = save(db, InvoiceKind::Purchase, day(2), 1, QStringLiteral("29"), true,
                                  {{&rice, 100, 80}, {&notebook, 100, 70}});
    save(db, InvoiceKind::PurchaseReturn, day(25), 1, QStringLiteral("29"), true,
         {{&notebook, 10, 70}}, purchase);
}

} // namespace orvanta::test

/*
 * Checks the arithmetic and stock rules of a bill held in memory, then the product search that
 * decides what can be sold. The bill tests use no database: product rows are built by hand, and
 * stock comes from a map that a test can change while the bill is in use. BillModel answers an
 * edit with a text, which is empty when there is nothing to complain about and otherwise holds the
 * message to show. The search tests insert products, supplier links and inventory, query them
 * through SaleableProducts, and change rows midway to show that the answers follow the tables.
 */
#include "billing/bill_model.h"
#include "billing/saleable_products.h"
#include "documents/number_text.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

#include <map>

using namespace orvanta;

namespace {

// Builds a row as the bill expects it, with the same price for selling and buying, so a table case
// can use either kind. The link key joins product and supplier, so product 7 with supplier 1 gives
// "7-1". An empty barcode becomes a null value, not an empty text.
DbRow product(qint64 id, const QString& name, QVariant price, double tax, double discount,
              qint64 supplier = 1, qint64 nonStock = 0, const QString& barcode = QString()) {
    DbRow row;
    row.set("productId", id);
    row.set("productName", name);
    row.set("sellingPrice", price);
    row.set("taxPercentage", tax);
    row.set("discountPercentage", discount);
    row.set("productSupplierId", QStringLiteral("%1-%2").arg(id).arg(supplier));
    row.set("nonStock", nonStock);
    row.set("barCodeNumber", barcode.isEmpty() ? QVariant() : QVariant(barcode));
    row.set("purchasePrice", price);
    return row;
}

struct Stock {
    std::map<qint64, std::optional<double>> levels;
    // The returned function keeps a pointer to this object, so the Stock must outlive the bill and
    // stay where it is. In return, later changes to levels are seen by a bill that already exists.
    StockLookup lookup() {
        return [this](const QVariant& id) -> std::optional<double> {
            const auto it = levels.find(id.toLongLong());
            return it == levels.end() ? std::optional<double>(0.0) : it->second;
        };
    }
};

// One bill and its expected amounts, written as texts with two decimals so that rounding is tested
// as well. The flat discount is the text as typed, which may be unreadable.
struct TotalsCase {
    const char* name;
    InvoiceKind kind;
    QList<std::tuple<double, int, double, double>> lines; // price, quantity, discount %, tax %
    const char* flat;
    const char* subtotal;
    const char* discount;
    const char* tax;
    const char* total;
    // Compared with value(), which leaves the flat discount out: 212.40 in the first case, where
    // the total is 200.00. The draft's value is compared with the total instead when the kind has
    // a flat discount.
    const char* value; // stored with the invoice
};

// The four kinds' arithmetic: tax inside sales prices and on top of purchase
// prices; a flat discount only where the kind has one; the stored value never
// less the flat discount and never with the tax on top.
TEST(BillModelTotals, TableOfBillsOfEveryKind) {
    const InvoiceKind S = InvoiceKind::Sales, P = InvoiceKind::Purchase,
                      SR = InvoiceKind::SalesReturn, PR = InvoiceKind::PurchaseReturn;
    // First sale: 2 x 118 = 236.00, less 10% = 212.40, of which 212.40 x 18 / 118 = 32.40 is tax;
    // less the flat 12.40 = 200.00. The same discount and tax on a purchase of 2 x 100 give 180.00
    // with 32.40 on top, which the purchase total omits and the purchase return adds, making
    // 212.40. A flat discount above the bill is not capped: 10 - 25 = -15.00. The price 0.125 is
    // exact in binary, so it is a true tie when rounded.
    const TotalsCase cases[] = {
        {"sale with discount, tax and flat discount",
         S,
         {{118.0, 2, 10, 18}},
         "12.40",
         "236.00",
         "23.60",
         "32.40",
         "200.00",
         "212.40"},
        {"sale, zero tax",
         S,
         {{50.0, 3, 0, 0}},
         "0.00",
         "150.00",
         "0.00",
         "0.00",
         "150.00",
         "150.00"},
        {"sale, five per cent",
         S,
         {{105.0, 1, 0, 5}},
         "",
         "105.00",
         "0.00",
         "5.00",
         "105.00",
         "105.00"},
        {"sale, several lines",
         S,
         {{118.0, 2, 10, 18}, {105.0, 1, 0, 5}, {20.0, 5, 5, 12}},
         "abc",
         "441.00",
         "28.60",
         "47.58",
         "412.40",
         "412.40"},
        {"half a paisa rounds away from zero",
         S,
         {{0.125, 1, 0, 0}},
         "0",
         "0.13",
         "0.00",
         "0.00",
         "0.13",
         "0.13"},
        {"flat discount beyond the bill",
         S,
         {{10.0, 1, 0, 0}},
         "25",
         "10.00",
         "0.00",
         "0.00",
         "-15.00",
         "10.00"},
        {"decimal comma counts as nothing",
         S,
         {{10.0, 1, 0, 0}},
         "1,5",
         "10.00",
         "0.00",
         "0.00",
         "10.00",
         "10.00"},
        {"purchase: tax on top, not in the total",
         P,
         {{100.0, 2, 10, 18}},
         "0.00",
         "200.00",
         "20.00",
         "32.40",
         "180.00",
         "180.00"},
        {"purchase with flat discount",
         P,
         {{100.0, 2, 10, 18}},
         "10",
         "200.00",
         "20.00",
         "32.40",
         "170.00",
         "180.00"},
        {"sales return: tax inside, no flat discount",
         SR,
         {{118.0, 1, 0, 18}},
         "50",
         "118.00",
         "0.00",
         "18.00",
         "118.00",
         "118.00"},
        {"purchase return: the tax on top, what the purchase charged for the goods",
         PR,
         {{100.0, 2, 10, 18}},
         "50",
         "200.00",
         "20.00",
         "32.40",
         "212.40",
         "212.40"},
    };
    for (const TotalsCase& c : cases) {
        SCOPED_TRACE(c.name);
        Stock stock;
        BillModel bill(c.kind, stock.lookup());
        qint64 id = 1;
        for (const auto& [price, quantity, discount, tax] : c.lines) {
            // Set before the line is added, because sales bills ask for stock at that moment; 100
            // covers all the quantities in the table. Each line gets its own product id, as equal
            // products would merge into one line, and the line's index is therefore id - 1.
            stock.levels[id] = 100.0;
            ASSERT_TRUE(bill.add(product(id, "P", price, tax, discount)).isEmpty());
            ASSERT_TRUE(bill.setQuantity(int(id - 1), QString::number(quantity)).isEmpty());
            ++id;
        }
        EXPECT_EQ(formatFixed(bill.subtotal(), 2), c.subtotal);
        EXPECT_EQ(formatFixed(bill.discount(), 2), c.discount);
        EXPECT_EQ(formatFixed(bill.tax(), 2), c.tax);
        // Texts such as "", "abc" and "1,5" have to come out as a flat discount of 0. For the
        // returns a readable 50 is passed in and the total has to ignore it.
        EXPECT_EQ(formatFixed(bill.total(BillModel::flatDiscountOf(c.flat)), 2), c.total);
        EXPECT_EQ(formatFixed(bill.value(), 2), c.value);
        const double flat = BillModel::flatDiscountOf(c.flat);
        const InvoiceDraft draft = bill.draft("2025-03-15 10:30:00", 4, {}, 1, "Meera", flat);
        EXPECT_EQ(draft.kind, c.kind);
        // Stored net of the flat discount, which the discount total counts, so a
        // bill paid its total owes nothing.
        const bool hasFlat = bill.rules().flatDiscount;
        // In the first case the draft holds 212.40 - 12.40 = 200.00 as its value and 23.60 + 12.40
        // = 36.00 as its discount. Returns have no flat discount, so their draft keeps value() and
        // the line discounts unchanged.
        EXPECT_EQ(formatFixed(draft.value, 2), hasFlat ? c.total : c.value);
        EXPECT_EQ(formatFixed(draft.totalDiscount, 2),
                  formatFixed(bill.discount() + (hasFlat ? flat : 0.0), 2));
        EXPECT_EQ(formatFixed(draft.lines[0].taxAmount, 2),
                  formatFixed(bill.lines()[0].tax(bill.rules().taxInclusive), 2));
    }
}

TEST(BillModelKinds, PurchaseLinesTakeThePurchasePriceAndNeverAskForStock) {
    Stock stock; // every product has 0
    BillModel bill(InvoiceKind::Purchase, stock.lookup());
    DbRow row = product(7, "Tea", 130.0, 18, 0);
    // Replaces the 130 that product() put in both price fields, so the check for 90 can tell which
    // of them the line took.
    row.set("purchasePrice", 90.0);
    row.set("HSNCode", "0902");
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(bill.add(row).isEmpty());
    EXPECT_TRUE(bill.increase(0).isEmpty());
    // Three adds and one increase have brought the line to 4, all with a stock of 0 that would
    // stop a sale at the first add.
    EXPECT_EQ(bill.setQuantity(0, "40"), "");
    EXPECT_EQ(bill.lines()[0].price, 90.0);
    EXPECT_EQ(bill.lines()[0].HSNCode.toString(), "0902");
    EXPECT_EQ(bill.lines()[0].quantity, 40);
}

TEST(BillModelStock, ScansRaiseTheQuantityUntilTheStockRunsOut) {
    Stock stock;
    stock.levels[7] = 2.0;
    BillModel bill(InvoiceKind::Sales, stock.lookup());
    const DbRow tea = product(7, "Tea", 118.0, 18, 0);
    EXPECT_TRUE(bill.add(tea).isEmpty());
    EXPECT_TRUE(bill.add(tea).isEmpty());
    // The third scan is refused and the line stays at 2, the whole stock.
    EXPECT_EQ(bill.add(tea), "Insufficient stock for Tea. Available: 2");
    ASSERT_EQ(bill.lines().size(), 1);
    EXPECT_EQ(bill.lines()[0].quantity, 2);
    EXPECT_EQ(bill.increase(0), "Insufficient stock for Tea. Available: 2");

    // The bill asks again on each change, so this takes effect at once. An unknown level refuses
    // the change, just as too little stock does, but with a different message.
    stock.levels[7] = std::nullopt; // the stock query fails
    EXPECT_EQ(bill.add(tea), "Unable to verify stock for this product. Try again.");
    EXPECT_EQ(bill.increase(0), "Unable to verify stock. Try again.");

    BillModel service(InvoiceKind::Sales, stock.lookup());
    // The last argument marks the product as non-stock. Product 9 has no entry in levels and would
    // count as 0 in stock if it were asked about.
    const DbRow repair = product(9, "Repair", 500.0, 18, 0, 1, 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(service.add(repair).isEmpty()) << "non-stock lines are never tested";
    EXPECT_EQ(service.lines()[0].quantity, 3);
}

TEST(BillModelStock, QuantityDialogRules) {
    Stock stock;
    stock.levels[7] = 5.0;
    BillModel bill(InvoiceKind::Sales, stock.lookup());
    bill.add(product(7, "Tea", 10.0, 0, 0));
    // Each entry is the typed text, then the expected message and the quantity afterwards. Text
    // that is not a whole number is dropped without a message. The upper limit is tested before
    // the stock: 1000000000 is told about the limit, although just 5 are available. Numbers too
    // long for 64 bits still get the limit message that fits their sign.
    const std::pair<const char*, std::pair<const char*, double>> cases[] = {
        {"abc", {"", 1}},
        {"2.5", {"", 1}},
        {"4", {"", 4}},
        {"", {"", 1}},
        {"0", {"Quantity must be at least 1", 1}},
        {"-3", {"Quantity must be at least 1", 1}},
        {"6", {"Insufficient stock. Available: 5", 1}},
        {"1234567890123456789012345", {"Quantity must be at most 999999999", 1}},
        {"1000000000", {"Quantity must be at most 999999999", 1}},
        {"-99999999999999999999", {"Quantity must be at least 1", 1}},
    };
    for (const auto& [typed, expected] : cases) {
        EXPECT_EQ(bill.setQuantity(0, typed), expected.first) << typed;
        EXPECT_EQ(bill.lines()[0].quantity, expected.second) << typed;
        // Back to 1, so that a refused entry shows an unchanged quantity; otherwise the 4 accepted
        // in one case would carry over to the empty text after it.
        bill.setQuantity(0, "1");
    }
}

TEST(BillModelLines, MinusAtOneRemovesAndRateEditsKeepReadablePrices) {
    Stock stock;
    BillModel bill(InvoiceKind::Sales, stock.lookup());
    // A non-stock product, since the empty stock map would refuse any other on a sales bill.
    bill.add(product(3, "Repair", 100.0, 0, 0, 1, 1));
    bill.setPrice(0, "abc");
    EXPECT_EQ(bill.lines()[0].price, 100.0);
    bill.setPrice(0, "");
    EXPECT_EQ(bill.lines()[0].price, 100.0);
    bill.setPrice(0, "250.5");
    EXPECT_EQ(bill.lines()[0].price, 250.5);
    bill.decrease(0);
    EXPECT_TRUE(bill.isEmpty());
}

// Adds nothing to the base fixture beyond a suite name of its own; each test inserts the products
// it needs.
class SaleableProductsTest : public orvanta::test::DatabaseTest {};

// The saleable rules answered by the database: the cheapest priced link once
// per product, only with stock (first record) or non-stock, each question alike.
TEST_F(SaleableProductsTest, CheapestLinkOncePerProductAndOnlyWithStock) {
    // Each product stands for one rule: two prices, equal prices, no price, no stock, non-stock, a
    // shared barcode, and an empty first inventory record.
    m_db.execute("INSERT INTO products (productId, productName, barCodeNumber, nonStock) VALUES "
                 "(1, 'Tea', 'T-1', 0), (2, 'coffee', 'C-1', 0), (3, 'Unpriced', 'U-1', 0), "
                 "(4, 'Empty shelf', 'E-1', 0), (5, 'Repair', 'REP-1', 1), "
                 "(6, 'Second Tea', 'T-1', 0), (7, 'Stale', 'S-1', 0)");
    m_db.execute("INSERT INTO productSupplier (productSupplierId, productId, sellingPrice) VALUES "
                 "('1-1', 1, 50), ('1-2', 1, 45), ('2-1', 2, 45), ('2-2', 2, 45), "
                 "('3-1', 3, NULL), ('4-1', 4, 10), ('5-1', 5, 300), ('6-1', 6, 20), "
                 "('7-1', 7, 5)");
    // Product 5 has no record here and is still saleable, being non-stock. Product 7 has 0 and
    // then 8; the first record decides, so it is left out.
    m_db.execute("INSERT INTO inventory (productId, currentStock) VALUES (1, 4), (2, 1), (3, 9), "
                 "(4, 0), (6, 3), (7, 0), (7, 8)");
    const SaleableProducts saleable(m_db);

    QStringList links;
    for (const DbRow& row : saleable.listed(QString(), std::nullopt, 10))
        links.append(row.value("productSupplierId").toString());
    // Tea comes through its cheaper link, 45 instead of 50. The list runs in product order, not by
    // name.
    EXPECT_EQ(links, QStringList({"1-2", "2-1", "5-1", "6-1"}))
        << "equal prices: the earlier link; no price, no stock or an empty first record: left out";

    ASSERT_TRUE(saleable.byBarcode("T-1"));
    EXPECT_EQ(saleable.byBarcode("T-1")->value("productId").toLongLong(), 1)
        << "first product wins";
    EXPECT_EQ(saleable.byBarcode("REP-1")->value("sellingPrice").toDouble(), 300.0);
    // A barcode has to match in full; part of one finds a product through the suggestions only.
    EXPECT_FALSE(saleable.byBarcode("REP"));
    EXPECT_FALSE(saleable.byBarcode("E-1")) << "no stock";
    EXPECT_FALSE(saleable.byBarcode(""));

    QStringList names;
    // The blanks around the text are dropped and case is ignored. Blank text alone gives no
    // suggestions, whereas listed() with an empty text returns all that is saleable.
    for (const DbRow& row : saleable.suggestions(" E "))
        names.append(row.value("productName").toString());
    EXPECT_EQ(names, QStringList({"coffee", "Repair", "Second Tea", "Tea"}))
        << "by lower-cased name";
    EXPECT_EQ(saleable.suggestions("e", 2).size(), 2);
    EXPECT_EQ(saleable.suggestions("rep-").size(), 1) << "barcode, case ignored";
    EXPECT_TRUE(saleable.suggestions("  ").isEmpty());
    EXPECT_EQ(saleable.listed("COF", std::nullopt, 10).size(), 1);
    EXPECT_EQ(saleable.listed("%", std::nullopt, 10).size(), 0) << "the text is matched literally";
    // Pages resume after the last product shown, none lost or repeated.
    const DbRows first = saleable.listed("e", std::nullopt, 2);
    ASSERT_EQ(first.size(), 2);
    // The last row of a page is handed back as the place to resume from. With two per page, "e"
    // gives Tea and coffee, then Repair and Second Tea, then an empty page.
    const DbRows rest = saleable.listed("e", first.last(), 2);
    QStringList paged;
    for (const DbRow& row : first + rest)
        paged.append(row.value("productName").toString());
    EXPECT_EQ(paged, QStringList({"Tea", "coffee", "Repair", "Second Tea"}));
    EXPECT_TRUE(saleable.listed("e", rest.last(), 2).isEmpty());

    EXPECT_EQ(saleable.stockOf(7), 0.0) << "the first record";
    // No inventory record gives no value at all, which is different from a stock of 0.
    EXPECT_FALSE(saleable.stockOf(5));
    // Tea is now sold out, so its shared barcode passes to product 6 and the full list shrinks
    // from four to three.
    m_db.execute("UPDATE inventory SET currentStock = 0 WHERE productId = 1");
    EXPECT_EQ(saleable.stockOf(1), 0.0) << "read live";
    EXPECT_EQ(saleable.byBarcode("T-1")->value("productId").toLongLong(), 6)
        << "the first saleable product with the code";
    EXPECT_EQ(saleable.listed(QString(), std::nullopt, 10).size(), 3);
}

// Suggestions walk the name order and stop at the list's length, whatever the
// needle's length; quotes and wildcards are plain characters, and a renamed
// product is found under its new name only.
TEST_F(SaleableProductsTest, SearchTakesTheTextLiterallyAndFollowsProductChanges) {
    // All are non-stock, so no inventory rows are needed. The names hold quotes and a percent sign
    // on purpose, and the third is NULL.
    m_db.execute("INSERT INTO products (productId, productName, barCodeNumber, nonStock) VALUES "
                 "(1, 'Basmati Rice', '890001', 1), (2, 'Brown \"Bread\" 50%', '890002', 1), "
                 "(3, NULL, '890003', 1)");
    m_db.execute("INSERT INTO productSupplier (productSupplierId, productId, sellingPrice) VALUES "
                 "('1-1', 1, 80), ('2-1', 2, 40), ('3-1', 3, 10)");
    const SaleableProducts saleable(m_db);
    // Collects the names in the order returned; a NULL name reads as an empty text, which is why
    // "" is expected for the third product.
    const auto names = [&saleable](const QString& text, int limit = 50) {
        QStringList found;
        for (const DbRow& row : saleable.suggestions(text, limit))
            found.append(row.value("productName").toString());
        return found;
    };
    EXPECT_EQ(names("RICE"), QStringList({"Basmati Rice"}));
    EXPECT_EQ(names("8900"), QStringList({"", "Basmati Rice", "Brown \"Bread\" 50%"}))
        << "a product without a name first";
    EXPECT_EQ(names("8900", 2), QStringList({"", "Basmati Rice"}));
    EXPECT_EQ(names("\"bread\""), QStringList({"Brown \"Bread\" 50%"}));
    EXPECT_EQ(names("0%"), QStringList({"Brown \"Bread\" 50%"}));
    // As an SQL wildcard the underscore would match any character and so find products; taken
    // literally it finds none.
    EXPECT_TRUE(names("_").isEmpty());
    EXPECT_TRUE(names("rice' OR 'a").isEmpty());

    // The same SaleableProducts object is asked before and after the change, so anything it
    // remembered of the old name or barcode would make the checks below fail.
    m_db.execute("UPDATE products SET productName = 'Jeera Rice', barCodeNumber = '777001' "
                 "WHERE productId = 1");
    EXPECT_EQ(names("jeera"), QStringList({"Jeera Rice"}));
    EXPECT_TRUE(names("basmati").isEmpty());
    EXPECT_TRUE(names("890001").isEmpty());
    EXPECT_EQ(saleable.listed("777", std::nullopt, 10).size(), 1);
}

} // namespace

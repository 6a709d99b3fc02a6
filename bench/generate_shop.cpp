// Builds a large, realistic shop database for the benchmarks: a year of trade
// at a busy store, written through the data store's own operation groups.
//
//   generate_shop <documents-folder> [divisor]
//
// The optional divisor shrinks every count (2 builds half the shop) for quick trials.

#include "shop_catalogue.h"

#include "db/db_error.h"
#include "db/db_helper.h"
#include "db/invoice_rows.h"
#include "db/master_data_operations.h"
#include "db/partial_payment_operations.h"
#include "db/product_operations.h"
#include "db/transaction.h"
#include "db/transaction_operations.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

using namespace orvanta;

namespace {

// The full-size shop. main divides suppliers, customers, products, invoices and popular products
// by the divisor; the lines per invoice and the transaction sizes stay as they are.
struct Counts {
    int suppliers = 200;
    int customers = 1000;
    int products = 100000;
    int invoices = 100000;
    int linesPerInvoice = 10; // the average; the total is exactly invoices * this
    // The popular products are the first ones of the catalogue by index. addProducts gives them
    // more stock and addSales draws from them more often, so the count must not exceed `products`.
    int popularProducts = 20000;
    int productsPerTransaction = 5000;
    int invoicesPerTransaction = 1000;
};

// The year of trade: invoices are spread evenly over it, in number order.
const QDate kFirstDay(2025, 1, 1);
// Has to agree with kFirstDay and kLastMoment: 2025 has 365 days, so the last day offset, 364, is
// 31 December.
const int kDays = 365;
// Also the latest date a payment can get in addSales.
const QDateTime kLastMoment(QDate(2025, 12, 31), QTime(23, 0, 0));

const QString kUserName = QStringLiteral("Admin");

// splitmix64: small, fast and the same on every platform, unlike the standard
// library's distributions.
class Rng {
public:
    // The same seed gives the same sequence. One generator serves all stages, so an extra draw
    // anywhere changes all the values drawn after it.
    explicit Rng(quint64 seed) : m_state(seed) {}
    quint64 next() {
        // The sums and products are meant to wrap at 64 bits, which unsigned arithmetic defines.
        quint64 z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Gives 0 to n - 1. n must be above zero, since it is the divisor; it is tiny beside 2^64, so
    // the remainder favours no value noticeably.
    qint64 below(qint64 n) { return static_cast<qint64>(next() % static_cast<quint64>(n)); }
    // Both ends are included, and lo may be negative: between(-9, 9) is -9 + below(19).
    qint64 between(qint64 lo, qint64 hi) { return lo + below(hi - lo + 1); }
    // The top 53 bits fill a double's precision, and scaling by 2^-53 gives values from 0 up to
    // but not including 1.
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    // Because unit() stays below 1, a chance of 1 is certain and a chance of 0 impossible.
    bool chance(double p) { return unit() < p; }

private:
    quint64 m_state;
};

// Rounds to two decimals, halves away from zero: 0.125 becomes 12.5, then 13, then 0.13.
double money(double value) {
    return std::round(value * 100.0) / 100.0;
}

// What the generator remembers of a product to ring it up later.
struct Product {
    // addProducts returns these in catalogue order, so a product's index in the vector is its
    // number less one. Keeping them in memory spares addSales from reading products and links
    // again for each line.
    qint64 id = 0;
    QString name;
    QString uom;
    bool nonStock = false;
    qint64 taxId = 0;
    double taxRate = 0;
    qint64 discountId = 0;
    double discountRate = 0;
    // The cheapest link, the one the sales screen offers.
    QString link;
    double sellingPrice = 0;
    double mrp = 0;
};

// Times are counted from construction. The flush makes a line appear at once even when the output
// goes to a pipe or a file.
class Progress {
public:
    Progress() { m_clock.start(); }
    void say(const QString& line) const {
        std::printf("[%7.1f s] %s\n", static_cast<double>(m_clock.elapsed()) / 1000.0,
                    line.toUtf8().constData());
        std::fflush(stdout);
    }

private:
    QElapsedTimer m_clock;
};

[[noreturn]] void fail(const QString& what) {
    throw DbError(what);
}

// Unwraps a result or throws with `what` in front of the error, such as "product: ...". For a
// Result without a value the return is compiled away, so the same helper serves both kinds of
// write.
template <typename T> T require(Result<T> written, const QString& what) {
    if (!written)
        fail(what + QStringLiteral(": ") + written.error().what);
    if constexpr (!std::is_void_v<T>)
        return std::move(*written);
}

// `leading` has to be a single digit for the length to come out at ten. Padding keeps small draws
// long enough: 9 and 1234 give 9000001234.
QString tenDigits(Rng& rng, int leading) {
    return QString::number(leading) +
           QString::number(rng.below(1000000000)).rightJustified(9, QLatin1Char('0'));
}

// Builds the 15 characters of a GST number's layout: two digits of state code, ten of PAN (five
// letters, four digits, a letter), "1Z" and a last letter. State code 7 is padded to "07".
QString gstin(Rng& rng, int stateCode) {
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    QString pan;
    for (int i = 0; i < 5; ++i)
        pan += QLatin1Char(letters[rng.below(26)]);
    pan += QString::number(rng.below(10000)).rightJustified(4, QLatin1Char('0'));
    pan += QLatin1Char(letters[rng.below(26)]);
    return QString::number(stateCode).rightJustified(2, QLatin1Char('0')) + pan +
           QStringLiteral("1Z") + QLatin1Char(letters[rng.below(26)]);
}

// EAN-13 with India's 890 prefix. Multiplying by a number prime to 10^9 is a
// bijection, so every product gets its own code without a look-up.
QString barcodeOf(qint64 productNumber) {
    // Stays unique for product numbers below 10^9, and the product of that size, about 10^14, fits
    // in 64 bits. Product 1 gives 104729, so the digits become 890000104729.
    const qint64 body = (productNumber * 104729) % 1000000000;
    const QString digits =
        QStringLiteral("890") + QString::number(body).rightJustified(9, QLatin1Char('0'));
    int sum = 0;
    // Weights run 1, 3, 1, 3 from the left. For 890000104729 the sum is 90, so 10 - 0 = 10, and
    // the last % 10 turns that into the single check digit 0.
    for (int i = 0; i < 12; ++i)
        sum += (digits.at(i).unicode() - '0') * (i % 2 == 0 ? 1 : 3);
    return digits + QString::number((10 - sum % 10) % 10);
}

// Later stages draw supplier and customer ids from number ranges instead of reading them back,
// which relies on a new database that counts its ids from 1.
void addParties(DBHelper& db, const Counts& counts, Rng& rng, const Progress& progress) {
    Transaction transaction(db);
    SupplierOperations suppliers(db);
    for (int i = 0; i < counts.suppliers; ++i) {
        // One draw supplies both the name and the state code, so the GST number belongs to the
        // supplier's city.
        const City& city = kCities[rng.below(kCityCount)];
        QVariantMap s;
        s.insert(QStringLiteral("supplierName"), supplierName(i));
        s.insert(QStringLiteral("location"), QString::fromUtf8(city.name));
        s.insert(QStringLiteral("contactNumber"), tenDigits(rng, 9));
        s.insert(QStringLiteral("GSTNumber"), gstin(rng, city.stateCode));
        s.insert(QStringLiteral("activeOrNot"), QStringLiteral("active"));
        // Gives 15, 30, 45 or 60 days.
        s.insert(QStringLiteral("paymentTerms"),
                 QStringLiteral("%1 days").arg(15 * rng.between(1, 4)));
        s.insert(QStringLiteral("paymentMode"),
                 rng.chance(0.7) ? QStringLiteral("Bank Transfer") : QStringLiteral("Cheque"));
        s.insert(
            QStringLiteral("supplierAddress"),
            QStringLiteral("%1, Industrial Estate, %2").arg(rng.between(1, 400)).arg(city.name));
        require(suppliers.insertSupplier(s), QStringLiteral("supplier"));
    }

    CustomerOperations customers(db);
    // Has to come before the other customers so that Cash gets id 1. addSales uses 1 for walk-in
    // sales and 2 to customers + 1 for the rest.
    customers.getAllCustomer(); // seeds the Cash customer
    for (int i = 0; i < counts.customers; ++i) {
        const City& city = kCities[rng.below(kCityCount)];
        // About one customer in five is a business; it gets a GST number, while the others get a
        // null.
        const bool business = rng.chance(0.2);
        require(customers.insertCustomer(
                    customerName(i, business), tenDigits(rng, static_cast<int>(rng.between(6, 9))),
                    QString::fromUtf8(city.name),
                    business ? QVariant(gstin(rng, city.stateCode)) : QVariant(),
                    QStringLiteral("%1, Main Road, %2").arg(rng.between(1, 999)).arg(city.name)),
                QStringLiteral("customer"));
    }
    transaction.commit();
    progress.say(QStringLiteral("%1 suppliers, %2 customers and the Cash customer")
                     .arg(counts.suppliers)
                     .arg(counts.customers));
}

// The ids the products refer to. categoryIds and brandIds follow the order of kCategories, so a
// ProductName's category and brand numbers index them directly.
struct Rates {
    QHash<int, qint64> taxIdByPercent;
    std::vector<std::pair<qint64, double>> discounts; // id, percentage
    std::vector<qint64> categoryIds;
    std::vector<std::vector<qint64>> brandIds; // per category
};

Rates addRates(DBHelper& db, const Progress& progress) {
    Rates rates;
    Transaction transaction(db);
    TaxOperations taxes(db);
    for (const DbRow& tax : taxes.getAllTaxes()) { // the slabs seeded on opening
        const double percent = tax.value(QStringLiteral("taxPercentage")).toDouble();
        // Without this test 0.25 would round to 0 and its id could take the place of the 0%
        // slab's.
        if (percent == qRound(percent)) // 0.25% is no slab of the generator
            rates.taxIdByPercent.insert(qRound(percent),
                                        tax.value(QStringLiteral("taxId")).toLongLong());
    }
    // Adds whichever of these rates the seeded slabs lack. addProducts looks a category's rate up
    // with value(), which gives id 0 for a missing key, so a new rate in the catalogue needs a
    // slab too.
    for (int percent : {12, 18, 28}) {
        if (rates.taxIdByPercent.contains(percent))
            continue;
        const qint64 id = require(taxes.insertTax(QStringLiteral("GST %1%").arg(percent), percent),
                                  QStringLiteral("tax"));
        rates.taxIdByPercent.insert(percent, id);
    }
    // Nothing is inserted here: the list depends on discounts already in the new database.
    // addProducts takes front() from it, so it must not be empty.
    for (const DbRow& d : DiscountOperations(db).getAllDiscounts())
        rates.discounts.emplace_back(d.value(QStringLiteral("discountId")).toLongLong(),
                                     d.value(QStringLiteral("discountPercentage")).toDouble());

    CategoryOperations categories(db);
    BrandOperations brands(db);
    for (int c = 0; c < kCategoryCount; ++c)
        require(categories.insertCategory(QString::fromUtf8(kCategories[c].name),
                                          QStringLiteral("HSN %1").arg(kCategories[c].hsn)),
                QStringLiteral("category"));
    // The inserts above return no id that is used, so the rows are read back and matched by name.
    // Two categories of the same name would end up sharing one id.
    QHash<QString, qint64> categoryIdByName;
    for (const DbRow& row : categories.getAllCategory())
        categoryIdByName.insert(row.value(QStringLiteral("categoryName")).toString(),
                                row.value(QStringLiteral("categoryId")).toLongLong());
    for (int c = 0; c < kCategoryCount; ++c) {
        const qint64 categoryId = categoryIdByName.value(QString::fromUtf8(kCategories[c].name));
        rates.categoryIds.push_back(categoryId);
        for (int b = 0; b < kBrandsPerCategory; ++b)
            require(brands.insertBrand(brandName(c, b), QVariant(), categoryId),
                    QStringLiteral("brand"));
    }
    // The key joins the brand name and the category id, so a name occurring in two categories
    // still finds the right brand.
    QHash<QString, qint64> brandIdByKey;
    for (const DbRow& row : brands.getAllBrands())
        brandIdByKey.insert(row.value(QStringLiteral("brandName")).toString() + QLatin1Char('|') +
                                row.value(QStringLiteral("categoryId")).toString(),
                            row.value(QStringLiteral("brandId")).toLongLong());
    rates.brandIds.resize(kCategoryCount);
    for (int c = 0; c < kCategoryCount; ++c)
        for (int b = 0; b < kBrandsPerCategory; ++b)
            rates.brandIds[c].push_back(brandIdByKey.value(brandName(c, b) + QLatin1Char('|') +
                                                           QString::number(rates.categoryIds[c])));
    transaction.commit();
    progress.say(QStringLiteral("%1 taxes, %2 discounts, %3 categories, %4 brands")
                     .arg(rates.taxIdByPercent.size())
                     .arg(rates.discounts.size())
                     .arg(kCategoryCount)
                     .arg(kCategoryCount * kBrandsPerCategory));
    return rates;
}

// Writes each product with one or two supplier links and a stock record per link. The base
// purchase price is 6 * 80^(u^1.5) for a draw u, raised by half for each step of size: at size 0
// it is 6 for u = 0, about 28 for u = 0.5 and just under 480 near 1.
std::vector<Product> addProducts(DBHelper& db, const Counts& counts, const Rates& rates, Rng& rng,
                                 const Progress& progress) {
    std::vector<Product> products;
    products.reserve(counts.products);
    ProductOperations productOps(db);
    ProductSupplierOperations links(db);
    InventoryOperations inventory(db);
    const QString entryDate = QStringLiteral("2025-01-01 09:00:00");
    int linkCount = 0;

    // The inner loop advances `done`, so the outer one has no step of its own. 100,000 products in
    // batches of 5,000 make 20 commits.
    for (int done = 0; done < counts.products;) {
        Transaction transaction(db);
        const int end = std::min(counts.products, done + counts.productsPerTransaction);
        for (; done < end; ++done) {
            const ProductName n = productName(done);
            const Category& category = kCategories[n.category];
            Product p;
            p.name = n.text;
            p.uom = QString::fromUtf8(category.uom);
            p.nonStock = category.nonStock;
            p.taxRate = category.gstPercent;
            p.taxId = rates.taxIdByPercent.value(category.gstPercent);
            // Nine in ten products take the first discount. The rest draw from the whole list,
            // which includes the first one again.
            const auto& discount =
                rng.chance(0.9) ? rates.discounts.front()
                                : rates.discounts[rng.below(qsizetype(rates.discounts.size()))];
            p.discountId = discount.first;
            p.discountRate = discount.second;

            ProductFields f;
            f.productName = p.name;
            f.categoryId = rates.categoryIds[n.category];
            f.brandId = rates.brandIds[n.category][n.brand];
            f.location = QStringLiteral("shop");
            f.uom = p.uom;
            f.taxMode = QStringLiteral("inclusive");
            f.nonStock = p.nonStock ? 1 : 0;
            f.description = QString::fromUtf8(category.name);
            f.activeOrNot = QStringLiteral("Y");
            // The item number times ten, padded to two digits, follows the category's code: item 3
            // adds "30", item 0 adds "00".
            f.HSNCode =
                QStringLiteral("%1%2").arg(category.hsn).arg(10 * n.item, 2, 10, QLatin1Char('0'));
            f.barCodeNumber = barcodeOf(done + 1);
            f.taxId = p.taxId;
            f.discountId = p.discountId;
            p.id = require(productOps.insertProduct(f), QStringLiteral("product"));

            // Mostly everyday prices of tens of rupees, with a tail of costly items.
            const double purchase =
                money(6.0 * std::pow(80.0, std::pow(rng.unit(), 1.5)) * (1.0 + 0.5 * n.size));
            // The same boundary addSales draws by. Popular products start with 300 to 1200 in
            // stock, since most sales fall on them; the others start with 20 to 300.
            const bool popular = done < counts.popularProducts;
            const int supplierCount = rng.chance(0.3) ? 2 : 1;
            const qint64 firstSupplier = rng.between(1, counts.suppliers);
            for (int s = 0; s < supplierCount; ++s) {
                // The second supplier is 37 places on, wrapping at the end: with 200 suppliers,
                // 190 leads to (189 + 37) % 200 + 1 = 27. It equals the first only if 37 is a
                // multiple of the supplier count, which main's minimum of two helps rule out.
                const qint64 supplierId = (firstSupplier - 1 + s * 37) % counts.suppliers + 1;
                // The first supplier charges the base price, the second between 95% and 105% of
                // it, so either may turn out the cheaper.
                const double cost = money(purchase * (s == 0 ? 1.0 : 0.95 + 0.1 * rng.unit()));
                // For a cost of 100 the MRP lies between 120 and 150 and the selling price between
                // 108 and 150, so goods sell above cost and not above the MRP.
                const double mrp = money(cost * (1.2 + 0.3 * rng.unit()));
                const double selling = money(mrp * (0.9 + 0.1 * rng.unit()));
                require(links.insertProductSupplier(p.id, supplierId, cost, mrp, selling),
                        QStringLiteral("product supplier"));
                InventoryFields stock;
                stock.productId = p.id;
                stock.productSupplierId = productSupplierKey(p.id, supplierId);
                stock.currentStock =
                    p.nonStock ? 0 : (popular ? rng.between(300, 1200) : rng.between(20, 300));
                stock.entryBy = kUserName;
                stock.status = QStringLiteral("Active");
                stock.minimumStock = 5;
                // Above the largest opening stock of either group, 1200 and 300.
                stock.maximumStock = popular ? 1500 : 400;
                stock.reorderLevel = popular ? 100 : 10;
                stock.entryDate = entryDate;
                stock.editedBy = kUserName;
                stock.editedDate = entryDate;
                require(inventory.insertInventory(stock), QStringLiteral("inventory"));
                ++linkCount;
                // Link, price and MRP are replaced together so that they describe the same
                // supplier. At equal prices the earlier link stays.
                if (p.link.isEmpty() || selling < p.sellingPrice) {
                    p.link = productSupplierKey(p.id, supplierId);
                    p.sellingPrice = selling;
                    p.mrp = mrp;
                }
            }
            products.push_back(std::move(p));
        }
        // Each batch is committed whole, so a failure loses only the batch in progress.
        transaction.commit();
        progress.say(QStringLiteral("products: %1 (%2 supplier links)").arg(done).arg(linkCount));
    }
    return products;
}

// Four digits are the minimum, not the limit: 7 gives SINV-2025-0007 and 12345 gives
// SINV-2025-12345.
QString invoiceNumber(int counter) {
    // The form nextNumber() gives; counting here keeps the build linear, since
    // past 9999 each nextNumber() call reads every counter of the year.
    return QStringLiteral("SINV-2025-") +
           QString::number(counter).rightJustified(4, QLatin1Char('0'));
}

QDateTime invoiceMoment(qint64 index, qint64 total) {
    // Whole numbers keep the day exact. Of 100,000 invoices, index 1000 gives 365000: day 3 with
    // 65000 left over, so 0.65 of the twelve hours after 9:00, which is 4 January at 16:48. An
    // index below the total keeps the day at 364 or less.
    const qint64 scaled = index * kDays;
    const int day = static_cast<int>(scaled / total);
    const double withinDay = static_cast<double>(scaled % total) / static_cast<double>(total);
    return QDateTime(kFirstDay.addDays(day), QTime(9, 0)).addSecs(qRound(withinDay * 12 * 3600));
}

const char* paymentMethod(Rng& rng) {
    // One draw against running totals: 45% cash, 35% UPI, 15% card and 5% bank transfer.
    const double u = rng.unit();
    return u < 0.45 ? "Cash" : u < 0.80 ? "UPI" : u < 0.95 ? "Card" : "Bank Transfer";
}

// Points into the products vector, which addSales receives as const, so the pointers hold.
// stockAfter is the stock to be written, not the change.
struct Line {
    const Product* product;
    double quantity;
    double stockAfter;
};

// Running counts for the progress lines only; nothing of them is stored.
struct SalesTotals {
    qint64 lines = 0;
    qint64 paid = 0;
    qint64 partial = 0;
    qint64 unpaid = 0;
    qint64 payments = 0;
};

// Builds each invoice in one pass: draw the customer and the number of lines, choose the lines
// against the stock, add up the totals, then write the invoice, its lines with ledger and stock,
// and last the payments. The stock is read back from the database, so later invoices see what
// earlier ones sold.
void addSales(DBHelper& db, const Counts& counts, const std::vector<Product>& products, Rng& rng,
              const Progress& progress) {
    InventoryOperations inventory(db);
    SalesOperations sales(db);
    PaymentOperations payments(db);
    PartialPaymentOperations partials(db);
    SalesTotals totals;
    // Declared outside the loops because an odd invoice needs the value of the one before it.
    int spread = 0;
    std::vector<Line> lines;
    std::vector<qint64> chosen;

    for (int done = 0; done < counts.invoices;) {
        Transaction transaction(db);
        const int end = std::min(counts.invoices, done + counts.invoicesPerTransaction);
        for (; done < end; ++done) {
            const QString number = invoiceNumber(done + 1);
            const QDateTime moment = invoiceMoment(done, counts.invoices);
            const QString when = DBHelper::formatDateTime(moment);
            const bool walkIn = rng.chance(0.4);
            // Customer 1 is Cash; the account customers follow from id 2.
            const qint64 customerId = walkIn ? 1 : rng.between(2, counts.customers + 1);

            // Pairs of invoices share 2 * the average, so the total is exact.
            spread = done % 2 == 0 ? static_cast<int>(rng.between(-(counts.linesPerInvoice - 1),
                                                                  counts.linesPerInvoice - 1))
                                   : -spread;
            // With an average of 10 the spread runs from -9 to 9, giving 1 to 19 lines. A spread
            // of 4 makes a pair of 14 and 6, together 20.
            const int lineCount = counts.linesPerInvoice + spread;

            // Choose the lines first: the stock read decides the quantity, so a
            // sale never takes a product below zero.
            lines.clear();
            chosen.clear();
            int attempts = 0;
            // The cap on attempts ends the search when the draws keep hitting products sold out or
            // already chosen; the invoice then goes out with the lines found so far.
            while (static_cast<int>(lines.size()) < lineCount && ++attempts < 10 * lineCount) {
                // The second draw covers the whole catalogue, popular products included, so at
                // full size they get 0.8 + 0.2 * 0.2 = 84% of the draws.
                const qint64 index = rng.chance(0.8) ? rng.below(counts.popularProducts)
                                                     : rng.below(counts.products);
                // A product may stand on an invoice only once. Stock is read before any line is
                // written, so two lines of one product would start from the same figure and the
                // second write would undo the first.
                if (std::find(chosen.begin(), chosen.end(), index) != chosen.end())
                    continue;
                const Product& product = products[index];
                const double u = rng.unit();
                // Half the lines sell 1, a quarter 2, 12% sell 3 and the remaining 13% sell 4 to
                // 6.
                double quantity = u < 0.5 ? 1 : u < 0.75 ? 2 : u < 0.87 ? 3 : rng.between(4, 6);
                double stockAfter = 0;
                if (!product.nonStock) {
                    const DbRows records = inventory.getInventoryByProductId(product.id);
                    if (records.isEmpty())
                        continue;
                    const double stock =
                        records.first().value(QStringLiteral("currentStock")).toDouble();
                    quantity = std::min(quantity, stock);
                    if (quantity <= 0)
                        continue;
                    stockAfter = stock - quantity;
                }
                chosen.push_back(index);
                lines.push_back({&product, quantity, stockAfter});
            }

            double value = 0;
            double tax = 0;
            double discount = 0;
            for (const Line& l : lines) {
                const double gross = l.quantity * l.product->sellingPrice;
                // The discount is rounded per line, and the tax is then taken out of the
                // discounted price: 118 at 18% holds 18. The loop that writes the lines repeats
                // these formulas, and both must stay alike for the totals to match the lines.
                const double off = money(gross * l.product->discountRate / 100.0);
                value += gross - off;
                discount += off;
                tax += money((gross - off) * l.product->taxRate / (100.0 + l.product->taxRate));
            }
            // Removes the residue of adding fractions, so the invoice and its full payment carry
            // the same amount in whole paise.
            value = money(value);

            Record master;
            master.insert(QStringLiteral("salesInvoiceId"), number);
            master.insert(QStringLiteral("salesInvoiceDate"), when);
            master.insert(QStringLiteral("salesValue"), value);
            master.insert(QStringLiteral("totalTaxAmount"), money(tax));
            master.insert(QStringLiteral("totalDiscountAmount"), money(discount));
            // Written as pending for all invoices; the payment branch further down changes it to
            // paid.
            master.insert(QStringLiteral("status"), QStringLiteral("pending"));
            master.insert(QStringLiteral("customerId"), customerId);
            master.insert(QStringLiteral("comments"), QVariant());
            master.insert(QStringLiteral("userId"), 1);
            invoice_rows::insertMaster(db, InvoiceKind::Sales, master);

            for (const Line& l : lines) {
                const Product& p = *l.product;
                const double gross = l.quantity * p.sellingPrice;
                const double off = money(gross * p.discountRate / 100.0);
                Record detail;
                detail.insert(QStringLiteral("salesInvoiceId"), number);
                detail.insert(QStringLiteral("productId"), p.id);
                detail.insert(QStringLiteral("quantity"), l.quantity);
                detail.insert(QStringLiteral("sellingPrice"), p.sellingPrice);
                detail.insert(QStringLiteral("mrp"), p.mrp);
                detail.insert(QStringLiteral("uom"), p.uom);
                detail.insert(QStringLiteral("taxId"), p.taxId);
                detail.insert(QStringLiteral("taxAmount"),
                              money((gross - off) * p.taxRate / (100.0 + p.taxRate)));
                detail.insert(QStringLiteral("discountId"), p.discountId);
                detail.insert(QStringLiteral("discountAmount"), off);
                detail.insert(QStringLiteral("productSupplierId"), p.link);
                invoice_rows::insertDetail(db, InvoiceKind::Sales, detail);

                Record ledger;
                ledger.insert(QStringLiteral("invoiceNumber"), number);
                ledger.insert(QStringLiteral("invoiceType"), QStringLiteral("Sales"));
                ledger.insert(QStringLiteral("invoiceDate"), when);
                ledger.insert(QStringLiteral("productSupplierId"), p.link);
                ledger.insert(QStringLiteral("productId"), p.id);
                // The ledger takes the quantity as text, and number() writes 2.0 as "2".
                ledger.insert(QStringLiteral("qty"), QString::number(l.quantity));
                ledger.insert(QStringLiteral("uom"), p.uom);
                ledger.insert(QStringLiteral("stockStatus"), QStringLiteral("Out"));
                invoice_rows::insertLedger(db, ledger);

                // A non-stock product still gets its ledger row, but there is no stock to reduce.
                if (!p.nonStock)
                    require(inventory.updateInventoryByProductSupplierId(p.link, l.stockAfter,
                                                                         kUserName, when),
                            QStringLiteral("stock move"));
            }
            totals.lines += static_cast<qint64>(lines.size());

            // Walk-in sales are paid at the counter; account customers mostly pay
            // within a month, some in part, some not yet.
            const double u = walkIn ? 0.0 : rng.unit();
            // A walk-in pays a minute after the sale, an account customer 0 to 29 days later. The
            // limit keeps payments of December sales within the year.
            const QDateTime paidAt =
                std::min(walkIn ? moment.addSecs(60) : moment.addDays(rng.below(30)), kLastMoment);
            const QString paidWhen = DBHelper::formatDateTime(paidAt);
            // A walk-in has u = 0 and so falls in here without fail. Account sales split into 80%
            // paid, 10% part-paid and 10% unpaid, which over all sales makes about 88%, 6% and 6%.
            if (u < 0.80) {
                require(payments.insertPayment(QStringLiteral("sales"), number, paidWhen,
                                               QString::fromLatin1(paymentMethod(rng)),
                                               QStringLiteral("received"), value),
                        QStringLiteral("payment"));
                require(sales.updateSalesStatus(number, QStringLiteral("paid")),
                        QStringLiteral("sales status"));
                ++totals.paid;
                ++totals.payments;
            } else if (u < 0.90) {
                const int parts = rng.chance(0.3) ? 2 : 1;
                for (int part = 0; part < parts; ++part) {
                    // One part is at least 15% and below 40% of the value, so even two parts stay
                    // under 80% and the invoice remains part-paid.
                    const double amount = money(value * (0.15 + 0.25 * rng.unit()));
                    const QString partWhen =
                        DBHelper::formatDateTime(std::min(paidAt.addDays(7 * part), kLastMoment));
                    require(payments.insertPayment(QStringLiteral("sales"), number, partWhen,
                                                   QString::fromLatin1(paymentMethod(rng)),
                                                   QStringLiteral("partial"), amount),
                            QStringLiteral("part payment"));
                    require(partials.updateSalesInvoicePayment(number, amount),
                            QStringLiteral("invoice payment"));
                    ++totals.payments;
                }
                ++totals.partial;
            } else {
                ++totals.unpaid;
            }
        }
        transaction.commit();
        // At 1,000 invoices a transaction this reports after every tenth commit, and once more at
        // the end for totals that are no multiple of 10,000.
        if (done % 10000 == 0 || done == counts.invoices)
            progress.say(QStringLiteral("invoices: %1, lines: %2, payments: %3 (%4 paid, %5 part, "
                                        "%6 unpaid)")
                             .arg(done)
                             .arg(totals.lines)
                             .arg(totals.payments)
                             .arg(totals.paid)
                             .arg(totals.partial)
                             .arg(totals.unpaid));
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: generate_shop <documents-folder> [divisor]\n");
        return 2;
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    // Text that is no number reads as 0, and like a negative number it is raised to 1, so the shop
    // is built at full size.
    const int divisor = argc == 3 ? std::max(1, QByteArray(argv[2]).toInt()) : 1;

    Counts counts;
    // The minimums keep small shops workable. A divisor of 1000 gives 2 suppliers, 2 customers,
    // 100 products, 100 invoices and 20 popular products, so no range drawn from is empty and
    // popular products stay within the catalogue.
    counts.suppliers = std::max(2, counts.suppliers / divisor);
    counts.customers = std::max(2, counts.customers / divisor);
    counts.products = std::max(100, counts.products / divisor);
    counts.invoices = std::max(2, counts.invoices / divisor);
    counts.popularProducts = std::max(20, counts.popularProducts / divisor);

    // The database describes the shop at the close of its year.
    Clock::setFixed(kLastMoment);
    // Has to be set before the DBHelper is opened, which then works in this folder.
    Folders::setDocumentsOverride(folder);
    QDir().mkpath(folder);
    // A shop already in the folder is deleted, because the build counts on an empty database whose
    // ids start at 1.
    for (const char* leftover : {"BillingDB.db", "BillingDB.db-journal"})
        QFile::remove(QDir(folder).filePath(QString::fromLatin1(leftover)));

    // Stands outside the try block so that the handler can still report with the running time.
    Progress progress;
    try {
        DBHelper db;
        db.initialize();
        // A large page cache only for this bulk build: the random inserts into
        // the product and ledger indexes otherwise re-read pages constantly.
        db.execute(QStringLiteral("PRAGMA cache_size = -262144"));
        // Installed after opening, so lines written to the console from here on appear indented
        // below the progress lines.
        setConsoleSink([](const QString& line) {
            std::printf("  %s\n", line.toUtf8().constData());
            std::fflush(stdout);
        });
        progress.say(QStringLiteral("database: ") + db.databasePath());

        // A fixed seed, so the builds draw from the same sequence. The stages must run in this
        // order: products refer to suppliers and rates, and sales refer to customers and products.
        Rng rng(20250101);
        addParties(db, counts, rng, progress);
        const Rates rates = addRates(db, progress);
        const std::vector<Product> products = addProducts(db, counts, rates, rng, progress);
        addSales(db, counts, products, rng, progress);
        progress.say(QStringLiteral("done: ") + db.databasePath());
    } catch (const std::exception& e) {
        // Batches committed before the failure remain in the file, so after exit code 1 the shop
        // is incomplete and has to be built again.
        progress.say(QStringLiteral("failed: ") + errorText(e));
        return 1;
    }
    return 0;
}

/*
 * Answers product look-ups by scanned code, by typed text and page by page, either from rows held
 * in memory or straight from the database. ProductRows takes its rows and stock through assign,
 * which builds the indexes its searches depend on. SaleableProducts and ProductDetailsSearch keep
 * no rows; they join a fixed SELECT with filter, order and limit pieces, so the bound values must
 * follow the order of the placeholders. In both worlds a product's stock is that of its inventory
 * record with the lowest inventoryId, and a missing record gives no figure rather than zero.
 */
#include "billing/saleable_products.h"

#include "billing/invoice_line.h"
#include "db/db_error.h"
#include "db/db_helper.h"
#include "platform/console.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <vector>

namespace orvanta {

namespace {
const QString kProductId = QStringLiteral("productId");
const QString kNonStock = QStringLiteral("nonStock");
const QString kBarcode = QStringLiteral("barCodeNumber");
const QString kName = QStringLiteral("productName");
} // namespace

QHash<qint64, double> readStockByProduct(DBHelper& db) {
    QHash<qint64, double> stock;
    const DbRows rows = db.query(QStringLiteral(
        "SELECT productId, currentStock FROM inventory ORDER BY productId, inventoryId"));
    for (const DbRow& row : rows) {
        const qint64 id = row.value(kProductId).toLongLong();
        // Records arrive in inventoryId order within a product, so keeping the first one seen and
        // skipping the rest gives the first record's stock: records of 5 and then 9 give 5.
        if (!stock.contains(id))
            stock.insert(id, realOf(row.value(QStringLiteral("currentStock"))));
    }
    return stock;
}

ProductRows::ProductRows(DbRows rows, QHash<qint64, double> stock) {
    assign(std::move(rows), std::move(stock));
}

// Replaces everything at once. The names, row starts and barcode index refer to rows by position,
// so they are cleared and rebuilt together; changing m_rows alone would make them point at the
// wrong rows.
void ProductRows::assign(DbRows rows, QHash<qint64, double> stock) {
    m_stock = std::move(stock);
    m_rows = std::move(rows);
    m_names.clear();
    m_haystack.clear();
    m_starts.clear();
    m_byBarcode.clear();
    for (int i = 0; i < m_rows.size(); ++i) {
        const DbRow& row = m_rows[i];
        const QString barcode = row.value(kBarcode).toString();
        // Rows without a barcode stay out of the index, and a repeated code keeps its first row.
        // The key keeps its letter case, so a scan must match exactly while the text search
        // ignores case.
        if (!barcode.isEmpty() && !m_byBarcode.contains(barcode))
            m_byBarcode.insert(barcode, i);
        m_names.append(row.value(kName).toString().toLower());
        // The start is noted before the row's text is added, which keeps m_starts ascending for
        // the binary search in hitsFor. Rows tea/12 and milk/34 start at 0 and 7, since the first
        // takes 3 + 1 + 2 + 1 characters.
        m_starts.push_back(m_haystack.size());
        m_haystack += m_names.last() + QLatin1Char('\t') + barcode.toLower() + QLatin1Char('\n');
    }
}

// Merges the figures: products absent from the argument keep the stock they had, and the rows and
// search indexes are untouched.
void ProductRows::updateStock(const QHash<qint64, double>& stock) {
    for (auto it = stock.begin(); it != stock.end(); ++it)
        m_stock.insert(it.key(), it.value());
}

std::optional<DbRow> ProductRows::byBarcode(const QString& barcode) const {
    const auto it = m_byBarcode.constFind(barcode);
    if (it == m_byBarcode.constEnd())
        return std::nullopt;
    return m_rows[*it];
}

// Expects a needle already in lower case, as the searched text is. Returns row positions in
// ascending order without duplicates.
std::vector<int> ProductRows::hitsFor(const QString& needle) const {
    std::vector<int> hits;
    // An empty needle is found at every position, so it is answered directly with all row
    // positions instead of being searched for.
    if (needle.isEmpty()) {
        hits.resize(m_rows.size());
        std::iota(hits.begin(), hits.end(), 0);
        return hits;
    }
    qsizetype from = 0;
    while ((from = m_haystack.indexOf(needle, from)) >= 0) {
        // The first start beyond the hit belongs to the following row, so the hit's own row is one
        // before it. With starts 0 and 7, a hit at 4 finds 7 at position 1 and gives row 0; a hit
        // at 9 finds no later start and gives row 1, the last, which ends the search.
        const auto next = std::upper_bound(m_starts.begin(), m_starts.end(), from);
        hits.push_back(int(next - m_starts.begin()) - 1);
        if (next == m_starts.end())
            break;
        from = *next; // one hit per row is enough
    }
    return hits;
}

// Unlike suggestions, the text is not trimmed, so spaces at its ends count as part of the search.
DbRows ProductRows::matching(const QString& text) const {
    DbRows result;
    for (int i : hitsFor(text.toLower()))
        result.append(m_rows[i]);
    return result;
}

DbRows ProductRows::suggestions(const QString& text, int limit) const {
    const QString needle = text.trimmed().toLower();
    if (needle.isEmpty())
        return {};
    // Sort only what the list can show; a one-letter search matches thousands.
    std::vector<int> hits = hitsFor(needle);
    // The limit is capped by the number of hits, as the sort's middle must not pass the end: 3
    // hits with a limit of 50 show 3.
    const auto shown = hits.begin() + std::min<std::ptrdiff_t>(limit, std::ssize(hits));
    std::partial_sort(hits.begin(), shown, hits.end(), [this](int a, int b) {
        // Equal names fall back to row position, because partial_sort does not keep the original
        // order of equal items.
        return m_names[a] < m_names[b] || (m_names[a] == m_names[b] && a < b);
    });
    DbRows result;
    for (auto it = hits.begin(); it != shown; ++it)
        result.append(m_rows[*it]);
    return result;
}

std::optional<double> ProductRows::stockOf(const QVariant& productId) const {
    const auto it = m_stock.constFind(productId.toLongLong());
    return it == m_stock.constEnd() ? std::nullopt : std::optional<double>(*it);
}

namespace {

// The saleable rows: the cheapest priced link per product, products that are
// non-stock or whose first stock record is above 0. Callers append a filter, an
// order and a limit. On equal prices the file takes the earlier link (its
// rowid); the server's links have no order of writing, so the lower key.
QString saleableSql(const QString& linkKey) {
    // The inner JOIN drops products without a priced link. For links priced 12, 10 and 10 the
    // subquery picks the first of the two 10s by key. A missing stock record counts as 0, so such
    // a product needs nonStock = 1. The stock condition is in brackets so that an appended AND
    // narrows both of its halves, and the one arg call fills every %1.
    return QStringLiteral(
               "SELECT p.productId, p.productName, p.barCodeNumber, p.nonStock, p.uom, p.taxId, "
               "t.taxPercentage, t.cessPercentage, p.discountId, d.discountPercentage, "
               "ps.productSupplierId, ps.sellingPrice, ps.mrp FROM products p "
               "JOIN productSupplier ps ON ps.%1 = (SELECT c.%1 FROM productSupplier c "
               "WHERE c.productId = p.productId AND c.sellingPrice IS NOT NULL "
               "ORDER BY c.sellingPrice, c.%1 LIMIT 1) "
               "LEFT JOIN tax t ON t.taxId = p.taxId "
               "LEFT JOIN discount d ON d.discountId = p.discountId "
               "WHERE (p.nonStock = 1 OR coalesce((SELECT i.currentStock FROM inventory i "
               "WHERE i.productId = p.productId ORDER BY i.inventoryId LIMIT 1), 0) > 0) ")
        .arg(linkKey);
}

// Both texts are built once and kept for the life of the program; the connection decides on each
// call which one is used.
const QString& saleable(const DBHelper& db) {
    static const QString file = saleableSql(QStringLiteral("rowid"));
    static const QString server = saleableSql(QStringLiteral("productSupplierId"));
    return db.onServer() ? server : file;
}

// Name or barcode contains the bound needle (lower-cased by the caller).
const QString kContains = QStringLiteral(
    "AND (instr(lower(p.productName), ?) > 0 OR instr(lower(p.barCodeNumber), ?) > 0) ");

// Lower-cased name order. Walked through ix_products_counter, which also holds
// the barcode, so products that do not match are passed over inside the index
// and the walk stops at the list's length.
const QString kByName =
    QStringLiteral("ORDER BY COALESCE(p.productName, '') COLLATE NOCASE, p.productId LIMIT ?");

// A failed look-up answers nothing rather than taking the counter down.
template <typename Read> auto orNothing(Read read) -> decltype(read()) {
    // The result type must have an empty value, since that is what a caught exception turns into;
    // the caller cannot tell it from a search without matches.
    try {
        return read();
    } catch (const std::exception& e) {
        console(QStringLiteral("Product look-up failed: ") + errorText(e));
        return {};
    }
}

} // namespace

SaleableProducts::SaleableProducts(DBHelper& db) : m_db(&db) {}

std::optional<DbRow> SaleableProducts::byBarcode(const QString& code) const {
    if (code.isEmpty())
        return std::nullopt;
    // Runs outside orNothing, so an exception from the query reaches the caller. When several
    // saleable products share the code, the lowest productId wins.
    return m_db->queryFirst(
        saleable(*m_db) + QStringLiteral("AND p.barCodeNumber = ? ORDER BY p.productId LIMIT 1"),
        {code});
}

DbRows SaleableProducts::suggestions(const QString& text, int limit) const {
    const QString needle = text.trimmed().toLower();
    if (needle.isEmpty() || limit <= 0)
        return {};
    return orNothing([&] {
        return m_db->query(saleable(*m_db) + kContains + kByName, {needle, needle, limit});
    });
}

DbRows SaleableProducts::listed(const QString& text, const std::optional<DbRow>& after,
                                int limit) const {
    const QString needle = text.toLower();
    // Before every product id when the list starts.
    const QVariant resume = after ? after->value(QStringLiteral("productId")) : QVariant(0);
    // Pages resume from a key instead of a row count: after product 40 the next page starts at the
    // lowest matching id above 40, even if products before it have since sold out.
    const QString page = QStringLiteral("AND p.productId > ? ORDER BY p.productId LIMIT ?");
    return orNothing([&] {
        return needle.isEmpty() ? m_db->query(saleable(*m_db) + page, {resume, limit})
                                : m_db->query(saleable(*m_db) + kContains + page,
                                              {needle, needle, resume, limit});
    });
}

namespace {

std::optional<double> firstStockOf(const DBHelper& db, const QVariant& productId) {
    const std::optional<DbRow> row =
        db.queryFirst(QStringLiteral("SELECT currentStock FROM inventory WHERE productId = ? "
                                     "ORDER BY inventoryId LIMIT 1"),
                      {productId});
    if (!row)
        return std::nullopt;
    return realOf(row->value(QStringLiteral("currentStock")));
}

const QString kDetails = QStringLiteral(
    "SELECT productId, productName, barCodeNumber, sellingPrice, purchasePrice, mrp, "
    "taxPercentage, cessPercentage, taxId, discountPercentage, discountId, uom, "
    "productSupplierId, HSNCode, nonStock, supplierId FROM productDetails WHERE 1 = 1 ");

const QString kDetailsContain =
    QStringLiteral("AND (instr(lower(productName), ?) > 0 OR instr(lower(barCodeNumber), ?) > 0) ");

} // namespace

std::optional<double> SaleableProducts::stockOf(const QVariant& productId) const {
    return firstStockOf(*m_db, productId);
}

ProductDetailsSearch::ProductDetailsSearch(DBHelper& db, const QVariant& supplierId)
    : m_db(&db), m_supplierId(supplierId) {}

// The tail must start with AND or ORDER BY, since it follows a complete WHERE clause, and values
// holds only the tail's own bindings.
DbRows ProductDetailsSearch::read(const QString& tail, QVariantList values) const {
    QString sql = kDetails;
    if (!m_supplierId.isNull()) {
        sql += QStringLiteral("AND supplierId = ? ");
        // The supplier's placeholder comes before those of the tail, so its value goes to the
        // front: a barcode search binds the supplier first, then the code.
        values.prepend(m_supplierId);
    }
    return orNothing([&] { return m_db->query(sql + tail, values); });
}

std::optional<DbRow> ProductDetailsSearch::byBarcode(const QString& code) const {
    if (code.isEmpty())
        return std::nullopt;
    // Goes through read, so a failed query gives the same answer as an unknown code. Of several
    // links with the code, the lowest product and then the lowest link is taken.
    const DbRows rows =
        read(QStringLiteral("AND barCodeNumber = ? ORDER BY productId, productSupplierId LIMIT 1"),
             {code});
    return rows.isEmpty() ? std::nullopt : std::optional<DbRow>(rows.first());
}

DbRows ProductDetailsSearch::suggestions(const QString& text, int limit) const {
    const QString needle = text.trimmed().toLower();
    if (needle.isEmpty() || limit <= 0)
        return {};
    return read(kDetailsContain + QStringLiteral("ORDER BY COALESCE(productName, '') COLLATE "
                                                 "NOCASE, productId, productSupplierId LIMIT ?"),
                {needle, needle, limit});
}

DbRows ProductDetailsSearch::listed(const QString& text, const std::optional<DbRow>& after,
                                    int limit) const {
    const QString needle = text.toLower();
    const QVariant product = after ? after->value(kProductId) : QVariant(0);
    const QVariant link =
        after ? after->value(QStringLiteral("productSupplierId")) : QVariant(QString());
    // A product can have several links, so the position is a pair and the product is bound twice.
    // After product 7, link B, the next page may hold 7 with link C or 8 with link A, but not 7
    // with link A again.
    const QString page = QStringLiteral("AND (productId > ? OR (productId = ? AND "
                                        "productSupplierId > ?)) ORDER BY productId, "
                                        "productSupplierId LIMIT ?");
    return needle.isEmpty()
               ? read(page, {product, product, link, limit})
               : read(kDetailsContain + page, {needle, needle, product, product, link, limit});
}

std::optional<double> ProductDetailsSearch::stockOf(const QVariant& productId) const {
    return firstStockOf(*m_db, productId);
}

ProductRows readSupplierProducts(DBHelper& db, const QVariant& supplierId) {
    // The columns a purchase line and the product list need.
    const DbRows rows =
        db.query(QStringLiteral(
                     "SELECT productId, productName, barCodeNumber, purchasePrice, "
                     "sellingPrice, mrp, taxPercentage, cessPercentage, taxId, discountPercentage, "
                     "discountId, "
                     "uom, productSupplierId, HSNCode, nonStock, supplierId FROM productDetails "
                     "WHERE supplierId = ?"),
                 {supplierId});
    // A product's stock is its first record's.
    QHash<qint64, double> stock;
    for (const DbRow& row :
         db.query(QStringLiteral("SELECT i.productId, i.currentStock FROM inventory i JOIN "
                                 "productSupplier ps ON ps.productId = i.productId WHERE "
                                 "ps.supplierId = ? ORDER BY i.productId, i.inventoryId"),
                  {supplierId})) {
        const qint64 id = row.value(QStringLiteral("productId")).toLongLong();
        // The join repeats an inventory record for each of the supplier's links to the product;
        // keeping the first one seen covers these repeats as well as later records.
        if (!stock.contains(id))
            stock.insert(id, realOf(row.value(QStringLiteral("currentStock"))));
    }
    return ProductRows(rows, stock);
}

} // namespace orvanta

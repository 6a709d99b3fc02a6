#include "db/product_list.h"

#include "db/db_error.h"
#include "db/db_helper.h"
#include "platform/console.h"

namespace orvanta {

namespace {

const QString kKey = QStringLiteral("COALESCE(productName, '') COLLATE NOCASE");

// Products in list order, a page at a time after the last one read, come from
// ix_products_list; their supplier lines and stock are joined by key. Only the
// shown columns are read. %2 is the search condition. A product without a
// supplier comes as one line without a link, so a page can tell how many
// products it read.
QString pageStatement(const QString& condition) {
    return QStringLiteral(
               "SELECT p.productId, p.productName, p.description, p.categoryId, p.brandId, "
               "p.activeOrNot, p.nameKey, ps.productSupplierId, ps.supplierId, ps.mrp, "
               "(SELECT i.currentStock FROM inventory i WHERE i.productSupplierId = "
               "ps.productSupplierId ORDER BY i.inventoryId LIMIT 1) AS currentStock "
               "FROM (SELECT productId, productName, description, categoryId, brandId, "
               "activeOrNot, COALESCE(productName, '') AS nameKey FROM products "
               "WHERE (%1 > ? OR (%1 = ? AND productId > ?)) %2 "
               "ORDER BY %1, productId LIMIT ?) p "
               "LEFT JOIN productSupplier ps ON ps.productId = p.productId "
               "ORDER BY p.nameKey COLLATE NOCASE, p.productId, ps.productSupplierId")
        .arg(kKey, condition);
}

// Products whose category name contains the text, or, when "n/a" contains it,
// whose category is missing (the list shows those as "N/A"). %1 reads the bound
// 0 or 1 as a condition: the server takes no integer for one.
QString categoryMatch(const QString& missingCategory) {
    return QStringLiteral(
               "SELECT productId FROM products WHERE categoryId IN (SELECT categoryId FROM "
               "category WHERE instr(lower(COALESCE(categoryName, '')), ?) > 0) "
               "UNION SELECT productId FROM products WHERE %1 AND (categoryId IS NULL OR "
               "categoryId NOT IN (SELECT categoryId FROM category))")
        .arg(missingCategory);
}

const QString kFileFlag = QStringLiteral("?");
const QString kServerFlag = QStringLiteral("? <> 0");

// Three characters and more: the trigram index finds name and description
// matches, and only the matches are put in order. The file asks its FTS5 table
// with the text as a phrase; the server's trigram index (ix_products_search)
// serves these ILIKEs over the LIKE pattern, the COLLATE written as the index's.
const QString kIndexedSearch =
    QStringLiteral("AND productId IN (SELECT rowid FROM productSearch WHERE productSearch MATCH "
                   "? UNION %1)")
        .arg(categoryMatch(kFileFlag));
const QString kServerIndexedSearch =
    QStringLiteral("AND productId IN (SELECT productId FROM products "
                   "WHERE productName COLLATE unicodeText ILIKE ? ESCAPE '\\' "
                   "OR description COLLATE unicodeText ILIKE ? ESCAPE '\\' UNION %1)")
        .arg(categoryMatch(kServerFlag));

// Shorter texts match so many products that walking the name order and stopping
// at a page's worth is quicker than collecting every match. LIKE ignores the case
// of ASCII letters, as the name order does (ILIKE on the server, over "C" text).
QString scanSearch(const QString& missingCategory) {
    return QStringLiteral(
               "AND (productName LIKE ? ESCAPE '\\' OR description LIKE ? ESCAPE '\\' OR "
               "categoryId IN (SELECT categoryId FROM category WHERE "
               "instr(lower(COALESCE(categoryName, '')), ?) > 0) OR "
               "(%1 AND (categoryId IS NULL OR categoryId NOT IN (SELECT categoryId FROM "
               "category))))")
        .arg(missingCategory);
}

const QString kScanSearch = scanSearch(kFileFlag);
const QString kServerScanSearch = scanSearch(kServerFlag);

// A LIKE pattern matching the text anywhere, its wildcards taken literally.
QString anywhere(const QString& text) {
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('%'), QStringLiteral("\\%"))
        .replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

QString phrase(const QString& text) {
    return QLatin1Char('"') + QString(text).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

} // namespace

ProductList::ProductList(DBHelper& db) : m_db(db) {
    // A file whose upgrade stopped before the search was built still lists and
    // searches, by walking the name order. The server's schema has its index.
    if (m_db.onServer()) {
        m_indexed = true;
        return;
    }
    try {
        m_indexed = m_db.exists(QStringLiteral(
            "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'productSearch'"));
    } catch (const std::exception& e) {
        console(QStringLiteral("Product search index unavailable: ") + errorText(e));
    }
}

ProductList::Page ProductList::page(const QString& search, const std::optional<DbRow>& resumeAfter,
                                    int limit) const {
    const QString needle = search.toLower();
    const QVariant missingCategory = QStringLiteral("n/a").contains(needle) ? 1 : 0;
    QString condition;
    QVariantList searchValues;
    const bool server = m_db.onServer();
    if (needle.isEmpty()) {
    } else if (m_indexed && needle.size() >= 3) {
        condition = server ? kServerIndexedSearch : kIndexedSearch;
        if (server)
            searchValues << anywhere(needle) << anywhere(needle);
        else
            searchValues << phrase(needle);
        searchValues << needle << missingCategory;
    } else {
        condition = server ? kServerScanSearch : kScanSearch;
        searchValues << anywhere(needle) << anywhere(needle) << needle << missingCategory;
    }
    const QString statement = pageStatement(condition);

    Page page;
    std::optional<DbRow> after = resumeAfter;
    // Pages of products without a supplier show nothing; read on until a line shows.
    while (page.lines.isEmpty()) {
        const QVariant key = after ? after->value(QStringLiteral("nameKey")) : QVariant(QString());
        QVariantList values = {key, key,
                               after ? after->value(QStringLiteral("productId")) : QVariant(-1)};
        values << searchValues << limit;
        const DbRows rows = m_db.query(statement, values);
        int products = 0;
        QVariant previous;
        for (const DbRow& row : rows) {
            const QVariant id = row.value(QStringLiteral("productId"));
            if (id != previous)
                ++products;
            previous = id;
            if (!row.value(QStringLiteral("productSupplierId")).isNull())
                page.lines.append(row);
        }
        if (products < limit) {
            page.resumeAfter.reset();
            break;
        }
        after = rows.last();
        page.resumeAfter = after;
    }
    return page;
}

std::optional<DbRow> ProductList::details(const QVariant& productSupplierId) const {
    return m_db.queryFirst(
        QStringLiteral("SELECT * FROM productDetails WHERE productSupplierId = ?"),
        {productSupplierId});
}

bool ProductList::hasOtherLine(const QVariant& productId, const QVariant& productSupplierId) const {
    return m_db.exists(QStringLiteral("SELECT 1 FROM productSupplier WHERE productId = ? AND "
                                      "productSupplierId <> ? LIMIT 1"),
                       {productId, productSupplierId});
}

} // namespace orvanta

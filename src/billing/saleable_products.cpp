#include "billing/saleable_products.h"

#include "billing/invoice_line.h"
#include "db/db_helper.h"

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
        if (!stock.contains(id))
            stock.insert(id, realOf(row.value(QStringLiteral("currentStock"))));
    }
    return stock;
}

ProductRows::ProductRows(DbRows rows, QHash<qint64, double> stock) {
    assign(std::move(rows), std::move(stock));
}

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
        if (!barcode.isEmpty() && !m_byBarcode.contains(barcode))
            m_byBarcode.insert(barcode, i);
        m_names.append(row.value(kName).toString().toLower());
        m_starts.push_back(m_haystack.size());
        m_haystack += m_names.last() + QLatin1Char('\t') + barcode.toLower() + QLatin1Char('\n');
    }
}

void ProductRows::updateStock(const QHash<qint64, double>& stock) {
    for (auto it = stock.begin(); it != stock.end(); ++it)
        m_stock.insert(it.key(), it.value());
}

SaleableProducts::SaleableProducts(const DbRows& productDetails,
                                   const QHash<qint64, double>& stock) {
    // Cheapest link per product, products in the order of their first row.
    QList<qint64> order;
    QHash<qint64, int> cheapest; // product -> index into productDetails
    for (int i = 0; i < productDetails.size(); ++i) {
        const DbRow& row = productDetails[i];
        const qint64 id = row.value(kProductId).toLongLong();
        const bool keep = row.value(kNonStock).toLongLong() == 1 || stock.value(id, 0.0) > 0;
        if (!keep)
            continue;
        if (!cheapest.contains(id))
            order.append(id);
        const QVariant price = row.value(QStringLiteral("sellingPrice"));
        if (price.isNull())
            continue;
        const auto best = cheapest.constFind(id);
        if (best == cheapest.constEnd() ||
            realOf(price, std::numeric_limits<double>::infinity()) <
                realOf(productDetails[*best].value(QStringLiteral("sellingPrice")),
                       std::numeric_limits<double>::infinity()))
            cheapest.insert(id, i);
    }
    DbRows chosen;
    for (qint64 id : order) {
        const auto best = cheapest.constFind(id);
        if (best != cheapest.constEnd()) // else no link with a price
            chosen.append(productDetails[*best]);
    }
    assign(std::move(chosen), stock);
}

std::optional<DbRow> ProductRows::byBarcode(const QString& barcode) const {
    const auto it = m_byBarcode.constFind(barcode);
    if (it == m_byBarcode.constEnd())
        return std::nullopt;
    return m_rows[*it];
}

std::vector<int> ProductRows::hitsFor(const QString& needle) const {
    std::vector<int> hits;
    if (needle.isEmpty()) {
        hits.resize(m_rows.size());
        std::iota(hits.begin(), hits.end(), 0);
        return hits;
    }
    qsizetype from = 0;
    while ((from = m_haystack.indexOf(needle, from)) >= 0) {
        const auto next = std::upper_bound(m_starts.begin(), m_starts.end(), from);
        hits.push_back(int(next - m_starts.begin()) - 1);
        if (next == m_starts.end())
            break;
        from = *next; // one hit per row is enough
    }
    return hits;
}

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
    const auto shown = hits.begin() + std::min<std::ptrdiff_t>(limit, std::ssize(hits));
    std::partial_sort(hits.begin(), shown, hits.end(), [this](int a, int b) {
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

} // namespace orvanta

#include "billing/invoice_list.h"

#include "db/db_error.h"
#include "db/db_helper.h"
#include "db/screen_indexes.h"
#include "platform/console.h"

#include <QHash>

#include <algorithm>

namespace orvanta {

namespace {

struct ListTexts {
    QString table;
    QString id;
    QString date;
    QString value;
    QString partyTable;
    QString partyId;
    QString partyName;
    QStringList firstGroups; // shown first, in this order, when present
    QStringList hiddenGroups;
};

const ListTexts& textsOf(PaymentSide side) {
    static const ListTexts sales{
        QStringLiteral("salesMasters"),
        QStringLiteral("salesInvoiceId"),
        QStringLiteral("salesInvoiceDate"),
        QStringLiteral("salesValue"),
        QStringLiteral("customer"),
        QStringLiteral("customerId"),
        QStringLiteral("customerName"),
        {QStringLiteral("pending"), QStringLiteral("completed"), QStringLiteral("failed")},
        // Paid at the counter: nothing more to do with it here.
        {QStringLiteral("paid")}};
    static const ListTexts purchase{QStringLiteral("purchaseMasters"),
                                    QStringLiteral("purchaseInvoiceId"),
                                    QStringLiteral("purchaseInvoiceDate"),
                                    QStringLiteral("purchaseValue"),
                                    QStringLiteral("supplier"),
                                    QStringLiteral("supplierId"),
                                    QStringLiteral("supplierName"),
                                    {QStringLiteral("pending"), QStringLiteral("completed"),
                                     QStringLiteral("paid"), QStringLiteral("failed")},
                                    {}};
    return side == PaymentSide::Sales ? sales : purchase;
}

// The group key in SQL, the same rule as groupKeyOf; `prefix` is the table's
// alias.
QString groupKeySql(const QString& prefix = QStringLiteral("m.")) {
    return invoiceGroupKeySql(prefix);
}

// Beyond this many days, counting the groups walks the list index whole
// rather than the invoices of each day through the day index.
constexpr qint64 kLongRangeDays = 90;

// Whole days. A short range goes through the index on the day of the invoice
// date; on the file a long one is tested on the list index's entries ("+" keeps
// the day index out of the plan). The server takes no "+" on text and plans
// by its own figures.
QString rangeSql(const ListTexts& t, bool onServer, bool longRange = false) {
    return QStringLiteral("%2date(m.%1) >= date(?) AND %2date(m.%1) <= date(?)")
        .arg(t.date, longRange && !onServer ? QStringLiteral("+") : QString());
}

QString dayText(const QDate& day) {
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

InvoiceList::InvoiceList(DBHelper& db, PaymentSide side) : m_db(db), m_side(side) {}

std::optional<QString> InvoiceList::rangeProblem(const QDate& start, const QDate& end) {
    if (!start.isValid() || !end.isValid())
        return QStringLiteral("Choose both a start and an end date");
    if (start > end)
        return QStringLiteral("The start date is after the end date");
    return std::nullopt;
}

QString InvoiceList::groupKeyOf(const QString& status) {
    const QString key = status.trimmed().isEmpty() ? QStringLiteral("unknown") : status.toLower();
    return key == QLatin1String("partial") ? QStringLiteral("pending") : key;
}

InvoiceGroups InvoiceList::groups(const QDate& start, const QDate& end) const {
    const ListTexts& t = textsOf(m_side);
    const DbRows rows = m_db.query(
        QStringLiteral("SELECT %1 AS groupKey, COUNT(*) AS invoices, MAX(m.%2) AS newest "
                       "FROM %3 m WHERE %4 GROUP BY groupKey")
            .arg(groupKeySql(), t.id, t.table,
                 rangeSql(t, m_db.onServer(), start.daysTo(end) > kLongRangeDays)),
        {dayText(start), dayText(end)});
    struct Found {
        InvoiceGroup group;
        QString newest;
    };
    QList<Found> found;
    InvoiceGroups result;
    for (const DbRow& row : rows) {
        const qint64 count = row.value(QStringLiteral("invoices")).toLongLong();
        result.inRange += count;
        const QString key = row.value(QStringLiteral("groupKey")).toString();
        if (!t.hiddenGroups.contains(key))
            found.append({{key, count}, row.value(QStringLiteral("newest")).toString()});
    }
    // The fixed groups first; the others in the order their first row shows,
    // and rows are listed highest number first.
    std::sort(found.begin(), found.end(), [&t](const Found& a, const Found& b) {
        const qsizetype ra = t.firstGroups.indexOf(a.group.key);
        const qsizetype rb = t.firstGroups.indexOf(b.group.key);
        if (ra >= 0 || rb >= 0)
            return ra >= 0 && (rb < 0 || ra < rb);
        return a.newest > b.newest;
    });
    for (const Found& f : found)
        result.shown.append(f.group);
    return result;
}

DbRows InvoiceList::page(const QDate& start, const QDate& end, const QString& groupKey,
                         const std::optional<QString>& after, int limit) const {
    const ListTexts& t = textsOf(m_side);
    QVariantList values{dayText(start), dayText(end), groupKey};
    QString sql =
        QStringLiteral("SELECT m.%1 AS invoiceNumber, m.%2 AS invoiceDate, p.%3 AS partyName, "
                       "m.%4 AS value, m.totalTaxAmount AS tax, m.totalDiscountAmount AS "
                       "discount, m.status AS status FROM %5 m LEFT JOIN %6 p ON m.%7 = p.%7 "
                       "WHERE %8 AND %9 = ?")
            .arg(t.id, t.date, t.partyName, t.value, t.table, t.partyTable, t.partyId,
                 rangeSql(t, m_db.onServer()), groupKeySql());
    if (after) {
        sql += QStringLiteral(" AND m.%1 < ?").arg(t.id);
        values.append(*after);
    }
    sql += QStringLiteral(" ORDER BY m.%1 DESC LIMIT ?").arg(t.id);
    values.append(limit);
    return m_db.query(sql, values);
}

std::optional<DbRow> InvoiceList::master(const QString& invoiceNumber) const {
    const ListTexts& t = textsOf(m_side);
    return m_db.queryFirst(
        QStringLiteral("SELECT m.*, p.%1 FROM %2 m LEFT JOIN %3 p ON m.%4 = p.%4 WHERE m.%5 = ?")
            .arg(t.partyName, t.table, t.partyTable, t.partyId, t.id),
        {invoiceNumber});
}

} // namespace orvanta

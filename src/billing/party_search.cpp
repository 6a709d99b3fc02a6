/*
 * Looks up customers or suppliers for a picker, a page at a time or singly by id, by filling one
 * SQL shape with the table and column names of the chosen side. Those names come from constants
 * here, while typed text, ids and page bounds are bound as values. Each query aliases its columns
 * to id and name, so one conversion serves both tables. The walk-in lookup stands apart: it reads
 * customers only and may add a row.
 */
#include "billing/party_search.h"

#include "db/db_helper.h"
#include "db/master_data_operations.h"

#include <algorithm>

namespace orvanta {

namespace {

struct SideSql {
    const char* table;
    const char* id;
    const char* name;
    const char* offered; // the rows the side offers at all: a condition both engines take
};

const SideSql& sqlOf(PartySearch::Side side) {
    // "1 = 1" holds for each row, so the queries can join further conditions with AND without
    // asking which side they serve.
    static const SideSql customers{"customer", "customerId", "customerName", "1 = 1"};
    // The parentheses keep the OR together: without them, byId's "id = ? AND ..." would match
    // every active supplier, whatever the id.
    static const SideSql suppliers{"supplier", "supplierId", "supplierName",
                                   "(activeOrNot IS NULL OR activeOrNot = 'Active')"};
    return side == PartySearch::Side::Customers ? customers : suppliers;
}

Party partyOf(const DbRow& row) {
    return {row.value(QStringLiteral("id")), row.value(QStringLiteral("name")).toString()};
}

} // namespace

QList<Party> PartySearch::find(const QString& text, int limit, int offset) const {
    const SideSql& side = sqlOf(m_side);
    QList<Party> parties;
    // SQLite takes a negative LIMIT as no limit at all, so without this check such a call would
    // read the whole table.
    if (limit <= 0)
        return parties;
    // The order is the picker index's, so a page is read walking it and stops
    // once full: no sort, however many parties the shop has.
    QString sql = QStringLiteral("SELECT %1 AS id, %2 AS name FROM %3 WHERE %4 ")
                      .arg(QLatin1String(side.id), QLatin1String(side.name),
                           QLatin1String(side.table), QLatin1String(side.offered));
    QVariantList values;
    const QString needle = text.trimmed().toLower();
    if (!needle.isEmpty()) {
        sql += QStringLiteral("AND instr(lower(%1), ?) > 0 ").arg(QLatin1String(side.name));
        values << needle;
    }
    // The id breaks ties between equal names; without it their order could differ between two
    // calls, and a page could repeat or skip one.
    sql += QStringLiteral("ORDER BY %1 COLLATE NOCASE, %2 LIMIT ? OFFSET ?")
               .arg(QLatin1String(side.name), QLatin1String(side.id));
    // Bound after the needle, in the order of the placeholders. Limit 50 with offset 50 gives
    // parties 51 to 100; a negative offset starts at the first.
    values << limit << std::max(0, offset);
    for (const DbRow& row : m_db.query(sql, values))
        parties.append(partyOf(row));
    return parties;
}

// Applies the same offered condition as the pages, so a supplier marked with another status yields
// nothing though its row exists.
std::optional<Party> PartySearch::byId(const QVariant& id) const {
    if (id.isNull())
        return std::nullopt;
    const SideSql& side = sqlOf(m_side);
    const std::optional<DbRow> row =
        m_db.queryFirst(QStringLiteral("SELECT %1 AS id, %2 AS name FROM %3 WHERE %1 = ? AND %4")
                            .arg(QLatin1String(side.id), QLatin1String(side.name),
                                 QLatin1String(side.table), QLatin1String(side.offered)),
                        {id});
    return row ? std::optional<Party>(partyOf(*row)) : std::nullopt;
}

std::optional<Party> PartySearch::walkInCustomerOrFirst(DBHelper& db) {
    const QString first =
        QStringLiteral("SELECT customerId AS id, customerName AS name FROM customer ");
    // The NOCASE term lets the picker index find the name; the exact one decides.
    std::optional<DbRow> row = db.queryFirst(
        first + QStringLiteral("WHERE customerName = ? COLLATE NOCASE AND customerName = ? "
                               "ORDER BY customerId LIMIT 1"),
        {CustomerOperations::kCashCustomerName, CustomerOperations::kCashCustomerName});
    // Without a "Cash" row the lowest customerId stands in. That query has no filter, so finding
    // nothing means the table is empty; only then is the cash customer inserted, and the row is
    // read again to learn its id.
    if (!row) {
        const QString lowest = first + QStringLiteral("ORDER BY customerId LIMIT 1");
        row = db.queryFirst(lowest);
        if (!row) {
            CustomerOperations(db).insertCashCustomer();
            row = db.queryFirst(lowest);
        }
    }
    return row ? std::optional<Party>(partyOf(*row)) : std::nullopt;
}

} // namespace orvanta

/*
 * Passes the store's calls to the one connection it owns, which runs them through kept statements;
 * forEachRow alone prepares a statement of its own. Writes read the change count or new row id
 * from the same handle straight after the statement, before another write can replace it.
 */
#include "db/sqlite_store.h"

#include "db/statement.h"

#include <sqlite3.h>

namespace orvanta {

SqliteStore::SqliteStore(std::unique_ptr<SqliteConnection> connection)
    : m_connection(std::move(connection)) {}

SqliteStore::~SqliteStore() = default;

sqlite3* SqliteStore::handle() const {
    return m_connection->handle();
}

DbRows SqliteStore::query(const QString& sql, const QVariantList& values) {
    return m_connection->query(sql, values);
}

std::optional<DbRow> SqliteStore::queryFirst(const QString& sql, const QVariantList& values) {
    return m_connection->queryFirst(sql, values);
}

void SqliteStore::forEachRow(const QString& sql, const QVariantList& values,
                             const RowVisitor& row) {
    // Not kept: the visitor may ask the store the same question again meanwhile.
    Statement statement(handle(), sql);
    statement.bind(values);
    // A visitor that returns false ends the walk early; the local statement is finalised on that
    // path too.
    while (statement.step())
        if (!row(statement.row()))
            return;
}

qint64 SqliteStore::execute(const QString& sql, const QVariantList& values) {
    m_connection->execute(sql, values);
    // Counts the rows the statement changed itself; SQLite leaves out those changed by its
    // triggers.
    return sqlite3_changes(handle());
}

qint64 SqliteStore::insert(const QString& sql, const QVariantList& values) {
    m_connection->execute(sql, values);
    return sqlite3_last_insert_rowid(handle());
}

void SqliteStore::begin() {
    m_connection->execute(QStringLiteral("BEGIN IMMEDIATE TRANSACTION"), {});
}

void SqliteStore::commit() {
    m_connection->execute(QStringLiteral("COMMIT"), {});
}

void SqliteStore::rollback() {
    m_connection->execute(QStringLiteral("ROLLBACK"), {});
}

} // namespace orvanta

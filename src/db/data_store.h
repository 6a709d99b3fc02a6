#pragma once

#include "db/db_row.h"

#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>

namespace orvanta {

// Where the operations' statements run: the shop's SQLite file or the shop's
// PostgreSQL server. Statements are written once, with "?" placeholders, in the
// SQL both engines accept; where they differ the data layer asks `backend()` and
// keeps the two forms side by side. Failures throw DbError.
class DataStore {
public:
    enum class Backend { Sqlite, Postgres };

    virtual ~DataStore() = default;
    virtual Backend backend() const = 0;

    virtual DbRows query(const QString& sql, const QVariantList& values) = 0;
    virtual std::optional<DbRow> queryFirst(const QString& sql, const QVariantList& values) = 0;
    // Hands each row to `row` in order until it answers false.
    using RowVisitor = std::function<bool(const DbRow&)>;
    virtual void forEachRow(const QString& sql, const QVariantList& values,
                            const RowVisitor& row) = 0;
    // Runs a write; the rows it changed.
    virtual qint64 execute(const QString& sql, const QVariantList& values) = 0;
    // Runs an insert; the new row's generated key, or 0 when the table has none.
    virtual qint64 insert(const QString& sql, const QVariantList& values) = 0;

    // A write transaction: taken at once, so writers queue at its start.
    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
};

} // namespace orvanta

#pragma once

#include "db/data_store.h"

#include <memory>

struct sqlite3;

namespace orvanta {

class SqliteConnection;

// The shop's SQLite file as the operations' store.
class SqliteStore final : public DataStore {
public:
    explicit SqliteStore(std::unique_ptr<SqliteConnection> connection);
    ~SqliteStore() override;

    sqlite3* handle() const;

    Backend backend() const override { return Backend::Sqlite; }
    DbRows query(const QString& sql, const QVariantList& values) override;
    std::optional<DbRow> queryFirst(const QString& sql, const QVariantList& values) override;
    void forEachRow(const QString& sql, const QVariantList& values, const RowVisitor& row) override;
    qint64 execute(const QString& sql, const QVariantList& values) override;
    qint64 insert(const QString& sql, const QVariantList& values) override;
    // IMMEDIATE takes the write lock at once, so a second window waits its turn
    // here (busy time-out) instead of failing half-way when it first writes.
    void begin() override;
    void commit() override;
    void rollback() override;

private:
    std::unique_ptr<SqliteConnection> m_connection;
};

} // namespace orvanta

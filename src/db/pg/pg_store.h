#pragma once

#include "db/data_store.h"
#include "db/pg/pg_connection_options.h"

#include <QHash>

#include <memory>

namespace orvanta {

class PgConnection;

// The shop's PostgreSQL server as the operations' store. The server folds the
// program's unquoted names to lower case; rows come back named as the program
// spells them (as the statement wrote them, else as the shop's schema does).
// A connection the server dropped is opened again before the next statement
// outside a transaction, so a till carries on once the server is back.
class PgStore final : public DataStore {
public:
    // `schemaSpellings`: lower-cased name → the schema's spelling.
    PgStore(std::unique_ptr<PgConnection> connection, PgConnectionOptions options,
            QHash<QString, QString> schemaSpellings);
    ~PgStore() override;

    PgConnection& connection();
    const PgConnectionOptions& options() const { return m_options; }

    Backend backend() const override { return Backend::Postgres; }
    DbRows query(const QString& sql, const QVariantList& values) override;
    std::optional<DbRow> queryFirst(const QString& sql, const QVariantList& values) override;
    void forEachRow(const QString& sql, const QVariantList& values, const RowVisitor& row) override;
    qint64 execute(const QString& sql, const QVariantList& values) override;
    // The key comes from the table's identity column (RETURNING), not from
    // whatever sequence a trigger used last.
    qint64 insert(const QString& sql, const QVariantList& values) override;
    void begin() override;
    // A COMMIT the server turned into a rollback (a statement had failed) throws.
    void commit() override;
    void rollback() override;

private:
    struct Prepared;
    const Prepared& prepared(const QString& sql);
    DbRows run(const QString& sql, const QVariantList& values, qint64* changed = nullptr);
    bool connected() const;
    void reconnectIfLost();
    QString identityColumn(const QString& table);

    std::unique_ptr<PgConnection> m_connection;
    PgConnectionOptions m_options;
    QHash<QString, QString> m_schemaSpellings;
    QHash<QString, std::shared_ptr<Prepared>> m_prepared;
    std::optional<QHash<QString, QString>> m_identityColumns;
    bool m_inTransaction = false;
};

} // namespace orvanta

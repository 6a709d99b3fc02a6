/*
 * Runs the data layer's statements on one server connection and opens a new one when the old is
 * lost outside a transaction. Reads, writes and BEGIN go through run(), which reconnects if
 * needed, converts the text or finds it converted, and gives the columns back in the program's
 * spelling. COMMIT and ROLLBACK go straight to the connection. m_inTransaction forbids
 * reconnecting between them, because a new session would know nothing of the earlier writes.
 */
#include "db/pg/pg_store.h"

#include "db/db_error.h"
#include "db/pg/pg_connection.h"
#include "db/pg/pg_placeholders.h"
#include "db/pg/pg_result.h"
#include "db/pg/sql_state.h"

#include <libpq-fe.h>

#include <QRegularExpression>

namespace orvanta {

// A converted text, held on this side only: it stays usable after a reconnect, unlike the
// statement names in PgConnection.
struct PgStore::Prepared {
    QString sql;
    int count = 0;
    QHash<QString, QString> spellings;
};

PgStore::PgStore(std::unique_ptr<PgConnection> connection, PgConnectionOptions options,
                 QHash<QString, QString> schemaSpellings)
    : m_connection(std::move(connection)), m_options(std::move(options)),
      m_schemaSpellings(std::move(schemaSpellings)) {}

PgStore::~PgStore() = default;

PgConnection& PgStore::connection() {
    reconnectIfLost();
    return *m_connection;
}

const PgStore::Prepared& PgStore::prepared(const QString& sql) {
    // The lookup itself adds an empty slot, so the 257th distinct text finds the size above 256;
    // the map is emptied and the second call starts it again. A reference returned earlier does
    // not survive that.
    std::shared_ptr<Prepared>& kept = m_prepared[sql];
    if (!kept) {
        if (m_prepared.size() > 256) {
            m_prepared.clear();
            return prepared(sql);
        }
        PgPlaceholders::Converted converted = PgPlaceholders::convert(sql);
        kept = std::make_shared<Prepared>(
            Prepared{std::move(converted.sql), converted.count, std::move(converted.spellings)});
    }
    return *kept;
}

namespace {
DbError lostServer(const QString& detail = QString()) {
    const QString words = storeFailureInWords(DbError(QString(), DbError::Cause::Unreachable));
    return DbError(detail.isEmpty() ? words
                                    : words + QStringLiteral(" (") + detail + QLatin1Char(')'),
                   DbError::Cause::Unreachable, SqlState::kConnectionFailure);
}
} // namespace

bool PgStore::connected() const {
    // PQstatus tells what libpq last saw and asks the server nothing, so a connection dropped
    // while idle still looks sound until a statement fails on it.
    return m_connection && PQstatus(m_connection->handle()) == CONNECTION_OK;
}

void PgStore::reconnectIfLost() {
    if (connected())
        return;
    // Inside a transaction the server has already rolled it back: the save
    // fails as a whole and is made again from its start.
    if (m_inTransaction)
        throw lostServer();
    Result<std::unique_ptr<PgConnection>> opened = PgConnection::open(m_options);
    if (!opened)
        throw lostServer(opened.error().cause);
    // The old connection is closed here, after the new one has opened.
    m_connection = std::move(*opened);
}

DbRows PgStore::run(const QString& sql, const QVariantList& values, qint64* changed) {
    reconnectIfLost();
    const Prepared& statement = prepared(sql);
    if (values.size() != statement.count)
        throw DbError(QStringLiteral("Statement expects %1 values, %2 given")
                          .arg(statement.count)
                          .arg(values.size()));
    const PgResult result = m_connection->run(statement.sql, values);
    if (changed)
        *changed = result.changedRows();
    // The statement's own spelling wins; names it does not spell, as with SELECT *, take the
    // schema's, and the rest stay as the server gave them.
    return result.rows([&](const QString& name) {
        if (const auto own = statement.spellings.constFind(name); own != statement.spellings.cend())
            return *own;
        return m_schemaSpellings.value(name, name);
    });
}

DbRows PgStore::query(const QString& sql, const QVariantList& values) {
    return run(sql, values);
}

std::optional<DbRow> PgStore::queryFirst(const QString& sql, const QVariantList& values) {
    DbRows rows = run(sql, values);
    if (rows.isEmpty())
        return std::nullopt;
    return std::move(rows.first());
}

void PgStore::forEachRow(const QString& sql, const QVariantList& values, const RowVisitor& row) {
    // The whole result is read before the first visit; stopping early saves visits, not reading.
    for (const DbRow& each : run(sql, values))
        if (!row(each))
            return;
}

qint64 PgStore::execute(const QString& sql, const QVariantList& values) {
    qint64 changed = 0;
    run(sql, values, &changed);
    return changed;
}

QString PgStore::identityColumn(const QString& table) {
    // Read once and then kept. The server lists unquoted names in lower case, hence the lowered
    // lookup; a table without such a column gives an empty text.
    if (!m_identityColumns) {
        QHash<QString, QString> columns;
        for (const DbRow& row :
             run(QStringLiteral("SELECT table_name, column_name FROM information_schema.columns "
                                "WHERE table_schema = current_schema() AND is_identity = 'YES'"),
                 {}))
            columns.insert(row.value(QStringLiteral("table_name")).toString(),
                           row.value(QStringLiteral("column_name")).toString());
        m_identityColumns = std::move(columns);
    }
    return m_identityColumns->value(table.toLower());
}

qint64 PgStore::insert(const QString& sql, const QVariantList& values) {
    static const QRegularExpression target(
        QStringLiteral(R"(^\s*INSERT\s+INTO\s+([A-Za-z_][A-Za-z0-9_]*))"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = target.match(sql);
    const QString key = match.hasMatch() ? identityColumn(match.captured(1)) : QString();
    if (key.isEmpty() || sql.contains(QLatin1String("RETURNING"), Qt::CaseInsensitive)) {
        execute(sql, values);
        return 0;
    }
    // The server returns the new key with the INSERT itself. It is read as the first column, since
    // run() may have respelt its name.
    const DbRows rows = run(sql + QStringLiteral(" RETURNING ") + key, values);
    return rows.isEmpty() ? 0 : rows.first().value(rows.first().columns().first()).toLongLong();
}

void PgStore::begin() {
    run(QStringLiteral("BEGIN"), {});
    // Set only after BEGIN has succeeded; until then run() may still reconnect.
    m_inTransaction = true;
}

void PgStore::commit() {
    // Never on a new connection: there, COMMIT would answer success for nothing.
    if (!connected()) {
        m_inTransaction = false;
        throw lostServer();
    }
    // Cleared first, so that a COMMIT that throws does not leave the store refusing to reconnect.
    m_inTransaction = false;
    const PgResult result = m_connection->run(QStringLiteral("COMMIT"), {});
    // COMMIT in a failed transaction raises no error but answers "ROLLBACK", so the tag has to be
    // looked at.
    if (result.commandTag() != QLatin1String("COMMIT"))
        throw DbError(QStringLiteral("The transaction was rolled back: one of its statements had "
                                     "failed"));
}

void PgStore::rollback() {
    m_inTransaction = false;
    if (!connected())
        return; // the server rolled it back when the connection went
    m_connection->run(QStringLiteral("ROLLBACK"), {});
}

} // namespace orvanta

#pragma once

#include "db/db_row.h"
#include "db/failure.h"
#include "db/pg/pg_connection_options.h"

#include <QByteArray>
#include <QHash>
#include <QVariantList>

#include <memory>
#include <vector>

struct pg_conn;
typedef struct pg_conn PGconn;

namespace orvanta {

class PgResult;

// A connection to the shop's database server, closed when it goes out of scope.
// Statements run with bound values only; inside the data layer their failures
// throw DbError carrying the server's SQLSTATE.
class PgConnection {
public:
    // PostgreSQL 13, in the server's version numbering.
    static constexpr int kOldestServerVersion = 130000;

    // Signs in and prepares the session (statement time-out, the forms values
    // are read in). A failure says which, for the start-up dialog: Unreachable
    // (no server there, or it does not answer in time), Denied (user or
    // password turned down), NotFound (no such database), Unusable (a server
    // older than PostgreSQL 13).
    static Result<std::unique_ptr<PgConnection>> open(const PgConnectionOptions& options);
    // Refuses a server older than PostgreSQL 13, naming the version found.
    static Result<void> checkServerVersion(int version);
    // "15.4", or "9.6.24" before version 10.
    static QString versionText(int version);

    ~PgConnection();
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    PGconn* handle() const { return m_connection; }
    int serverVersion() const;

    // All rows of a query with the given values.
    DbRows query(const QString& sql, const QVariantList& values = {});
    // Runs a write; the rows it changed.
    qint64 execute(const QString& sql, const QVariantList& values = {});

private:
    friend class PgStatement;
    friend class PgStore;
    friend class PgTransaction;

    explicit PgConnection(PGconn* connection) : m_connection(connection) {}
    // Runs a statement already written with "$n" placeholders; throws DbError
    // unless the server answered with success.
    PgResult run(const QString& sql, const QVariantList& values);
    // The name the server holds `text` under for these parameter types,
    // prepared on first use; empty when the statement is run unprepared.
    QByteArray preparedName(const QByteArray& text, const std::vector<unsigned int>& types);

    PGconn* m_connection = nullptr;
    // A save runs the same few statements for every line: parsed and planned
    // once per session, each costs the server a third of what it did.
    QHash<QByteArray, QByteArray> m_prepared; // text and types -> name
    int m_preparedCount = 0;
};

} // namespace orvanta

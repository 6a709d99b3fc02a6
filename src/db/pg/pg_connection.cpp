/*
 * Opens a session with a PostgreSQL server through libpq, runs statements in it and turns what
 * goes wrong into the data layer's errors. open() signs in, checks the version and sets the
 * session up, and hands its failures back as values, while a failing statement throws DbError.
 * query() and execute() go through PgStatement, which numbers the placeholders and calls run().
 * run() binds the values and asks preparedName() for a statement kept on the server. The map of
 * kept statements belongs to this one session and is emptied when a schema change makes its plans
 * doubtful.
 */
#include "db/pg/pg_connection.h"

#include "db/db_error.h"
#include "db/pg/pg_result.h"
#include "db/pg/pg_statement.h"
#include "db/pg/pg_types.h"
#include "db/pg/sql_state.h"

#include <libpq-fe.h>

#include <cctype>
#include <vector>

namespace orvanta {

namespace {

using namespace PgTypes;

// Statements beyond this many distinct ones run unprepared: the program's own
// are far fewer, so only text built with varying values could reach it.
constexpr int kMostPrepared = 2000;

// The statement's first word, upper case.
QByteArray firstWord(const QByteArray& text) {
    // Brackets are skipped too, so "(SELECT 1)" gives SELECT. A text that opens with a comment
    // gives an empty word and is run unprepared.
    qsizetype start = 0;
    while (start < text.size() && (std::isspace(uchar(text[start])) || text[start] == '('))
        ++start;
    qsizetype end = start;
    while (end < text.size() && std::isalpha(uchar(text[end])))
        ++end;
    return text.mid(start, end - start).toUpper();
}

// Queries and writes are kept prepared, but not a pattern search (its plan
// depends on the pattern: a trigram index for some, none for others) nor a
// statement that changes the schema.
bool keptPrepared(const QByteArray& word, const QByteArray& text) {
    // The whole text is searched, so the ILIKE that PgPlaceholders writes for LIKE is caught as
    // well, and so is a name that merely contains the letters.
    static const QByteArrayList kWords = {"SELECT", "INSERT", "UPDATE", "DELETE", "WITH"};
    return kWords.contains(word) && !text.toUpper().contains("LIKE");
}

bool changesSchema(const QByteArray& word) {
    static const QByteArrayList kWords = {"CREATE", "ALTER", "DROP", "DO", "TRUNCATE", "COMMENT"};
    return kWords.contains(word);
}

// Sorts a SQLSTATE into the causes the data layer knows. The server reports a statement stopped by
// the session's time-out as a cancelled query, so it counts as Busy, like a lock that could not be
// had (55P03).
DbError::Cause causeOf(const QString& state) {
    if (SqlState::isRetryable(state) || state == QLatin1String("55P03") ||
        state == SqlState::kQueryCanceled)
        return DbError::Cause::Busy;
    if (state == QLatin1String("53100"))
        return DbError::Cause::DiskFull;
    if (SqlState::isConnectionLoss(state))
        return DbError::Cause::Unreachable;
    if (state == QLatin1String("25006"))
        return DbError::Cause::ReadOnly;
    if (state == QLatin1String("58030"))
        return DbError::Cause::DiskError;
    if (state == QLatin1String("XX001") || state == QLatin1String("XX002"))
        return DbError::Cause::Damaged;
    return DbError::Cause::Database;
}

// The failure as the server reports it; where the shop can act on it, its words
// come first, as for SQLite's.
DbError serverError(PGconn* connection, const PGresult* result, const QString& sql) {
    // libpq gives no SQLSTATE for errors it raises itself, such as a dropped connection. On a
    // connection no longer usable such a failure gets the connection-failure code, so that
    // causeOf() has something to go by.
    QString state =
        result ? QString::fromLatin1(PQresultErrorField(result, PG_DIAG_SQLSTATE)) : QString();
    if (state.isEmpty() && PQstatus(connection) != CONNECTION_OK)
        state = SqlState::kConnectionFailure;
    const QString report =
        QString::fromUtf8(result ? PQresultErrorMessage(result) : PQerrorMessage(connection))
            .trimmed();
    // One arg() call with three texts fills the markers in a single pass, so a "%1" inside the
    // report or the SQL stays as it is.
    const QString detail = QStringLiteral("PgException(%1): %2, SQL: %3").arg(state, report, sql);
    const DbError::Cause cause = causeOf(state);
    const QString words = storeFailureInWords(DbError(QString(), cause));
    return DbError(words.isEmpty() ? detail
                                   : words + QStringLiteral(" (") + detail + QLatin1Char(')'),
                   cause, state);
}

// The server's report of a failed sign-in names what went wrong; no code comes
// with it, so its (English) text is read.
Failure openFailure(const QString& report, const PgConnectionOptions& options) {
    // A missing role and a missing database are both reported as "does not exist"; the word before
    // the quoted name tells them apart. A report that matches neither test ends as Unreachable.
    const bool denied = report.contains(QLatin1String("password authentication failed")) ||
                        report.contains(QLatin1String("no password supplied")) ||
                        report.contains(QLatin1String("authentication failed")) ||
                        (report.contains(QLatin1String("role \"")) &&
                         report.contains(QLatin1String("does not exist")));
    if (denied)
        return {Failure::Kind::Denied,
                QStringLiteral("The shop's database server did not accept user \"%1\" with the "
                               "password given. Check the user in database/url and the password "
                               "in the password file.")
                    .arg(options.user),
                report};
    if (report.contains(QLatin1String("database \"")) &&
        report.contains(QLatin1String("does not exist")))
        return {Failure::Kind::NotFound,
                QStringLiteral("The shop's database server has no database \"%1\". Create it, or "
                               "correct the database's name in database/url.")
                    .arg(options.database),
                report};
    return {Failure::Kind::Unreachable,
            QStringLiteral("Cannot reach the shop's database server at %1. Check that the server "
                           "is running and that this computer can reach it.")
                .arg(options.address()),
            report};
}

} // namespace

Result<std::unique_ptr<PgConnection>> PgConnection::open(const PgConnectionOptions& options) {
    // libpq is given bare pointers into these arrays, so they must live until PQconnectdbParams
    // has returned.
    const QByteArray host = options.host.toUtf8();
    const QByteArray port = QByteArray::number(options.port);
    const QByteArray user = options.user.toUtf8();
    const QByteArray database = options.database.toUtf8();
    const QByteArray password = options.password.toUtf8();
    const QByteArray timeout = QByteArray::number(options.connectTimeoutSeconds);
    std::vector<const char*> keys = {
        "host", "port", "user", "dbname", "connect_timeout", "client_encoding", "application_name"};
    std::vector<const char*> values = {
        host.constData(),    port.constData(), user.constData(), database.constData(),
        timeout.constData(), "UTF8",           "orvanta"};
    if (!password.isEmpty()) {
        keys.push_back("password");
        values.push_back(password.constData());
    }
    // The two lists are paired by position, and libpq reads the keywords up to the first null one.
    keys.push_back(nullptr);
    values.push_back(nullptr);
    // expand_dbname 0: the database's name is only ever a name.
    std::unique_ptr<PgConnection> connection(
        new PgConnection(PQconnectdbParams(keys.data(), values.data(), 0)));
    // A refused sign-in still yields a connection object, which holds the error text and has to be
    // freed; the unique_ptr does that on each early return. Null means libpq could not allocate
    // one.
    if (!connection->m_connection)
        return std::unexpected(Failure{Failure::Kind::Unreachable, QStringLiteral("Out of memory"),
                                       QStringLiteral("Out of memory")});
    if (PQstatus(connection->m_connection) != CONNECTION_OK)
        return std::unexpected(openFailure(
            QString::fromUtf8(PQerrorMessage(connection->m_connection)).trimmed(), options));
    if (const Result<void> version = checkServerVersion(connection->serverVersion()); !version)
        return std::unexpected(version.error());
    // The statement time-out keeps a till from freezing on a stuck server; the
    // hex bytea form and shortest exact floats are what rows are read in.
    return capture(QStringLiteral("The database server's session could not be prepared"), [&] {
        // The last argument, false, makes a setting last for the session and not just the
        // transaction. set_config() takes its value as text; 10000 without a unit means ten
        // seconds. A store that reconnects calls open() again, so the new session gets the same
        // settings.
        connection->query(QStringLiteral("SELECT set_config('statement_timeout', ?, false), "
                                         "set_config('bytea_output', 'hex', false), "
                                         "set_config('extra_float_digits', '3', false)"),
                          {QString::number(options.statementTimeoutMs)});
        return std::move(connection);
    });
}

Result<void> PgConnection::checkServerVersion(int version) {
    if (version >= kOldestServerVersion)
        return {};
    // The required version is cut to its major part: 130000 becomes "13.0", then "13".
    const QString words =
        QStringLiteral("The shop's database server runs PostgreSQL %1; Orvanta "
                       "needs PostgreSQL %2 or newer.")
            .arg(version > 0 ? versionText(version) : QStringLiteral("unknown"),
                 versionText(kOldestServerVersion).section(QLatin1Char('.'), 0, 0));
    return std::unexpected(Failure{Failure::Kind::Unusable, words, words});
}

QString PgConnection::versionText(int version) {
    // From version 10 on the number is major * 10000 + minor: 150004 gives 15 and 4. Before that
    // it holds three parts: 90624 gives 9, then 906 % 100 = 6, then 24.
    if (version >= 100000)
        return QStringLiteral("%1.%2").arg(version / 10000).arg(version % 10000);
    return QStringLiteral("%1.%2.%3")
        .arg(version / 10000)
        .arg(version / 100 % 100)
        .arg(version % 100);
}

PgConnection::~PgConnection() {
    PQfinish(m_connection);
}

int PgConnection::serverVersion() const {
    return PQserverVersion(m_connection);
}

DbRows PgConnection::query(const QString& sql, const QVariantList& values) {
    return PgStatement(*this, sql).readAll(values);
}

qint64 PgConnection::execute(const QString& sql, const QVariantList& values) {
    return PgStatement(*this, sql).execute(values);
}

// The arrays run in parallel, with $1 at index 0. The number of values is not checked here;
// PgStatement and PgStore do that before they call.
PgResult PgConnection::run(const QString& sql, const QVariantList& values) {
    const int count = int(values.size());
    std::vector<QByteArray> texts(count);
    std::vector<const char*> pointers(count, nullptr);
    std::vector<int> lengths(count, 0);
    std::vector<int> formats(count, 0);
    std::vector<Oid> types(count, kUnknown);
    for (int i = 0; i < count; ++i) {
        const QVariant& value = values.at(i);
        // The pointer left null stands for NULL. Its type stays undeclared, so a statement run
        // once with a number and once with NULL in the same place is prepared twice, under two
        // names.
        if (value.isNull())
            continue;
        switch (value.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            texts[i] = QByteArray::number(value.toLongLong());
            types[i] = kInt8;
            break;
        case QMetaType::ULong:
        case QMetaType::ULongLong:
            texts[i] = QByteArray::number(static_cast<qint64>(value.toULongLong()));
            types[i] = kInt8;
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            // Seventeen significant digits bring any finite double back unchanged: 0.1 is sent as
            // 0.10000000000000001.
            texts[i] = QString::number(value.toDouble(), 'g', 17).toLatin1();
            types[i] = kFloat8;
            break;
        case QMetaType::QByteArray:
            texts[i] = value.toByteArray();
            types[i] = kBytea;
            // Format 1 is binary: the bytes go as they are, zero bytes included, with their length
            // taken from `lengths`. The other values go as text, which libpq reads up to the
            // closing zero.
            formats[i] = 1;
            break;
        default:
            texts[i] = value.toString().toUtf8();
            break;
        }
        // Taken once the text is final, since assigning to texts[i] could move its bytes. An empty
        // text still has a non-null pointer, so it arrives as empty and not as NULL.
        pointers[i] = texts[i].constData();
        lengths[i] = int(texts[i].size());
    }
    const QByteArray text = sql.toUtf8();
    const QByteArray name = preparedName(text, types);
    // The final 0 asks for results in text form, which is what PgResult parses.
    PgResult result(name.isEmpty()
                        ? PQexecParams(m_connection, text.constData(), count, types.data(),
                                       pointers.data(), lengths.data(), formats.data(), 0)
                        : PQexecPrepared(m_connection, name.constData(), count, pointers.data(),
                                         lengths.data(), formats.data(), 0));
    const ExecStatusType status = result ? PQresultStatus(result.handle()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        // Another session changed a table under a kept query: prepare afresh.
        if (!name.isEmpty() && result &&
            QByteArray(PQresultErrorField(result.handle(), PG_DIAG_SQLSTATE)) == "0A000")
            m_prepared.clear();
        // Built while `result` is still alive, since the error's texts are read from it. Nothing
        // is run again here; a later call prepares the statement anew.
        throw serverError(m_connection, result.handle(), sql);
    }
    // A kept query could be planned for a table's old columns.
    if (changesSchema(firstWord(text)))
        m_prepared.clear();
    return result;
}

QByteArray PgConnection::preparedName(const QByteArray& text, const std::vector<Oid>& types) {
    // The types are part of the key because the server fixes them at preparation: the same INSERT
    // given a bigint and then a double needs two statements.
    QByteArray key = text;
    key.append('\0');
    key.append(reinterpret_cast<const char*>(types.data()), qsizetype(types.size() * sizeof(Oid)));
    if (const auto found = m_prepared.constFind(key); found != m_prepared.constEnd())
        return *found;
    // Once the limit is reached, statements already kept go on being used and new ones run
    // unprepared.
    if (m_prepared.size() >= kMostPrepared || !keptPrepared(firstWord(text), text))
        return {};
    // Names are never reused in a session: a list cleared above leaves its
    // statements on the server until the connection closes.
    const QByteArray name = "orvanta_" + QByteArray::number(++m_preparedCount);
    const PgResult prepared(PQprepare(m_connection, name.constData(), text.constData(),
                                      int(types.size()), types.data()));
    if (!prepared || PQresultStatus(prepared.handle()) != PGRES_COMMAND_OK)
        throw serverError(m_connection, prepared.handle(), QString::fromUtf8(text));
    // Reached only after the server accepted the statement, so a failed preparation leaves no name
    // behind.
    m_prepared.insert(key, name);
    return name;
}

} // namespace orvanta

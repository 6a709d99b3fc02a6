/*
 * Turns SQL text and values into rows or finished writes through SQLite's C interface, and throws
 * failures as DbError. A run goes bind first, then step until it returns false; row() and column()
 * read the current row, so they need a step that returned true. SqliteConnection keeps prepared
 * statements by their SQL text, and its run methods reset the statement on the way out, even
 * through an exception. The column names cached in a statement are compared again at the first row
 * of a run.
 */
#include "db/statement.h"

#include "db/db_error.h"

#include <sqlite3.h>

#include <QUrl>

namespace orvanta {

namespace {
DbError::Cause causeOf(sqlite3* db) {
    // A failed read or open is no failed save; its report says enough.
    const int extended = sqlite3_extended_errcode(db);
    if (extended == SQLITE_IOERR_READ || extended == SQLITE_IOERR_SHORT_READ)
        return DbError::Cause::Database;
    // The low byte of an extended code is its primary code: SQLITE_BUSY_SNAPSHOT is 517, and 517 &
    // 0xff gives 5, SQLITE_BUSY. The two read errors above must be caught first, or they would
    // count as DiskError.
    switch (extended & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return DbError::Cause::Busy;
    case SQLITE_FULL:
        return DbError::Cause::DiskFull;
    case SQLITE_READONLY:
        return DbError::Cause::ReadOnly;
    case SQLITE_IOERR:
        return DbError::Cause::DiskError;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return DbError::Cause::Damaged;
    default:
        return DbError::Cause::Database;
    }
}

// The failure as SQLite reports it; where the shop can act on it, its words come first.
DbError sqliteError(sqlite3* db, const QString& suffix = QString()) {
    const QString detail = QStringLiteral("SqliteException(%1): %2")
                               .arg(sqlite3_extended_errcode(db))
                               .arg(QString::fromUtf8(sqlite3_errmsg(db))) +
                           suffix;
    const DbError::Cause cause = causeOf(db);
    // The empty-text error only carries the cause into the lookup; when no words come back, the
    // detail stands alone.
    const QString words = storeFailureInWords(DbError(QString(), cause));
    return DbError(
        words.isEmpty() ? detail : words + QStringLiteral(" (") + detail + QLatin1Char(')'), cause);
}

// Resets a kept statement whatever happens, so it never holds the database open.
struct ResetWhenDone {
    Statement& statement;
    ~ResetWhenDone() { statement.reset(); }
};

} // namespace

Statement::Statement(sqlite3* db, const QString& sql) : m_db(db) {
    if (!db)
        throw DbError(QStringLiteral("Database connection is not set"));
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), static_cast<int>(text.size()), &m_stmt, nullptr) !=
        SQLITE_OK)
        throw sqliteError(db, QStringLiteral(", SQL: ") + sql);
    // SQLite prepares blank or comment-only text without an error but gives no statement.
    if (!m_stmt)
        throw DbError(QStringLiteral("Empty statement"));
    readColumns();
}

// Folds repeated names into one slot: for columns a, b, a the unique names become a, b and the
// slots 0, 1, 0. The lists are cleared first because step() calls this again after a schema
// change.
void Statement::readColumns() {
    const int count = sqlite3_column_count(m_stmt);
    m_columnNames.clear();
    m_uniqueColumns.clear();
    m_slotOfColumn.clear();
    m_columnNames.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QString name = QString::fromUtf8(sqlite3_column_name(m_stmt, i));
        m_columnNames.append(name);
        qsizetype slot = m_uniqueColumns.indexOf(name);
        if (slot < 0) {
            slot = m_uniqueColumns.size();
            m_uniqueColumns.append(name);
        }
        m_slotOfColumn.append(int(slot));
    }
}

bool Statement::columnsChanged() const {
    const int count = sqlite3_column_count(m_stmt);
    if (count != m_columnNames.size())
        return true;
    for (int i = 0; i < count; ++i)
        if (!QAnyStringView::equal(m_columnNames.at(i),
                                   QUtf8StringView(sqlite3_column_name(m_stmt, i))))
            return true;
    return false;
}

Statement::~Statement() {
    sqlite3_finalize(m_stmt);
}

void Statement::fail() const {
    throw sqliteError(m_db);
}

void Statement::bindValue(int index, const QVariant& value) {
    int rc = SQLITE_OK;
    if (value.isNull()) {
        rc = sqlite3_bind_null(m_stmt, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
            rc = sqlite3_bind_int64(m_stmt, index, value.toLongLong());
            break;
        case QMetaType::ULong:
        case QMetaType::ULongLong:
            rc = sqlite3_bind_int64(m_stmt, index, static_cast<sqlite3_int64>(value.toULongLong()));
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(m_stmt, index, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because the local
            // array is gone before the statement steps.
            rc = sqlite3_bind_blob64(m_stmt, index, bytes.constData(),
                                     static_cast<sqlite3_uint64>(bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        // Types without a case of their own are stored as their toString() text.
        default: {
            const QByteArray text = value.toString().toUtf8();
            rc = sqlite3_bind_text64(m_stmt, index, text.constData(),
                                     static_cast<sqlite3_uint64>(text.size()), SQLITE_TRANSIENT,
                                     SQLITE_UTF8);
            break;
        }
        }
    }
    if (rc != SQLITE_OK)
        fail();
}

void Statement::bind(const QVariantList& values) {
    // SQLite refuses new values while a statement is part-way through its rows, so the reset comes
    // first. Clearing the bindings drops the values of the previous run.
    sqlite3_reset(m_stmt);
    m_columnsToCheck = true;
    sqlite3_clear_bindings(m_stmt);
    const int expected = sqlite3_bind_parameter_count(m_stmt);
    if (values.size() != expected)
        throw DbError(QStringLiteral("Statement expects %1 values, %2 given")
                          .arg(expected)
                          .arg(values.size()));
    // SQLite numbers placeholders from 1, the list from 0.
    for (int i = 0; i < values.size(); ++i)
        bindValue(i + 1, values.at(i));
}

bool Statement::step() {
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) {
        // The check waits for the first row because SQLite recompiles inside sqlite3_step, so
        // names read before that could still be the old ones.
        if (m_columnsToCheck) {
            m_columnsToCheck = false;
            if (columnsChanged())
                readColumns();
        }
        return true;
    }
    if (rc == SQLITE_DONE)
        return false;
    fail();
}

// The type follows the value stored in this row, not the column's declaration, so one column can
// give different types from row to row. NULL gives an invalid QVariant.
QVariant Statement::column(int index) const {
    switch (sqlite3_column_type(m_stmt, index)) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qint64>(sqlite3_column_int64(m_stmt, index)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, index));
    case SQLITE_TEXT:
        return QVariant(
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, index)),
                              sqlite3_column_bytes(m_stmt, index)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(m_stmt, index)),
                                   sqlite3_column_bytes(m_stmt, index)));
    default:
        return QVariant();
    }
}

DbRow Statement::row() const {
    QList<QVariant> values(m_uniqueColumns.size());
    // A later column with the same name overwrites the earlier value.
    for (int i = 0; i < m_columnNames.size(); ++i)
        values[m_slotOfColumn.at(i)] = column(i);
    return DbRow(m_uniqueColumns, std::move(values));
}

void Statement::execute(const QVariantList& values) {
    bind(values);
    while (step()) {
    }
}

DbRows Statement::readAll(const QVariantList& values) {
    bind(values);
    DbRows rows;
    while (step())
        rows.append(row());
    return rows;
}

void Statement::reset() {
    // sqlite3_reset repeats the error of the last step; it is ignored here because step() has
    // already thrown it.
    sqlite3_reset(m_stmt);
    m_columnsToCheck = true;
}

SqliteConnection::SqliteConnection(const QString& path, Mode mode) {
    // The immutable option needs a URI, so the path is percent-encoded: a "?" in a file name would
    // otherwise start the options.
    const QByteArray file =
        mode == Mode::Untouched
            ? QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded).toUtf8() + "?immutable=1"
            : path.toUtf8();
    const int flags = mode == Mode::ReadWrite  ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE
                      : mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY
                                               : SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
    const int rc = sqlite3_open_v2(file.constData(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails. The message is read from it
        // before it is closed, and it must be closed here because the destructor does not run when
        // a constructor throws.
        const DbError error = m_db ? sqliteError(m_db) : DbError(QStringLiteral("out of memory"));
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw error;
    }
    // An unknown double-quoted name must fail rather than silently become a string.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
}

SqliteConnection::~SqliteConnection() {
    // Letting go of the statements first finalises them, so the close can take effect at once
    // rather than wait for the last one.
    m_kept.clear();
    sqlite3_close_v2(m_db);
}

// When 256 texts are held, the whole set is dropped before the next is prepared. The shared
// pointer keeps a statement alive for a caller still running it. Text that fails to prepare throws
// before the insert, so it is not kept.
std::shared_ptr<Statement> SqliteConnection::kept(const QString& sql) {
    std::shared_ptr<Statement> statement = m_kept.value(sql);
    if (!statement) {
        if (m_kept.size() >= kKeptStatements)
            m_kept.clear();
        statement = std::make_shared<Statement>(m_db, sql);
        m_kept.insert(sql, statement);
    }
    return statement;
}

void SqliteConnection::execute(const QString& sql, const QVariantList& values) {
    const std::shared_ptr<Statement> statement = kept(sql);
    // Declared after the shared pointer, so it is destroyed first and resets the statement while
    // that still exists.
    const ResetWhenDone reset{*statement};
    statement->execute(values);
}

DbRows SqliteConnection::query(const QString& sql, const QVariantList& values) {
    const std::shared_ptr<Statement> statement = kept(sql);
    const ResetWhenDone reset{*statement};
    return statement->readAll(values);
}

std::optional<DbRow> SqliteConnection::queryFirst(const QString& sql, const QVariantList& values) {
    const std::shared_ptr<Statement> statement = kept(sql);
    const ResetWhenDone reset{*statement};
    statement->bind(values);
    if (!statement->step())
        return std::nullopt;
    // The row's values are copied out before the guard resets the statement; further rows are
    // never stepped to.
    return statement->row();
}

} // namespace orvanta

#pragma once

#include "db/db_row.h"

#include <QHash>
#include <QString>
#include <QVariantList>

#include <memory>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace orvanta {

// A prepared statement, finalised when it goes out of scope. Values are only
// ever bound to "?" placeholders. Every failure throws DbError.
class Statement {
public:
    Statement(sqlite3* db, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void bind(const QVariantList& values);
    // Advances to the next row; false when the statement is done.
    bool step();
    DbRow row() const;
    QVariant column(int index) const;
    // Runs a write to completion with the given values.
    void execute(const QVariantList& values = {});
    // All rows of a query with the given values.
    DbRows readAll(const QVariantList& values = {});
    void reset();

private:
    [[noreturn]] void fail() const;
    void bindValue(int index, const QVariant& value);
    void readColumns();
    bool columnsChanged() const;

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
    // Set until the first row after a bind or reset, when the columns are
    // checked: SQLite compiles a statement again after a schema change, which
    // can change what a kept "SELECT *" returns.
    bool m_columnsToCheck = false;
    QStringList m_columnNames;
    // The result's names with later duplicates folded into the earlier slot,
    // worked out once so each row is built without name searches.
    QStringList m_uniqueColumns;
    QList<int> m_slotOfColumn;
};

// A SQLite connection, closed when it goes out of scope.
class SqliteConnection {
public:
    // ReadOnly never creates the file. Untouched reads a file as it is, taking
    // no locks and making no journal files beside it: for a file the user
    // picked, which nothing else is writing.
    enum class Mode { ReadWrite, ReadOnly, Untouched };
    explicit SqliteConnection(const QString& path, Mode mode = Mode::ReadWrite);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;
    sqlite3* handle() const { return m_db; }

    // Runs a write with the given values through a statement prepared once per
    // text and kept: a sales line's insert carries the triggers that keep the
    // report figures, and compiling them again for every line doubled a bill's save.
    void execute(const QString& sql, const QVariantList& values);
    // A query's rows, or its first row, through a kept statement as above: a
    // screen asks the same questions each time it opens, and compiling them
    // cost it more than answering them.
    DbRows query(const QString& sql, const QVariantList& values);
    std::optional<DbRow> queryFirst(const QString& sql, const QVariantList& values);

private:
    static constexpr qsizetype kKeptStatements = 256;

    // The kept statement for `sql`, prepared when it is not kept yet.
    std::shared_ptr<Statement> kept(const QString& sql);

    sqlite3* m_db = nullptr;
    QHash<QString, std::shared_ptr<Statement>> m_kept;
};

} // namespace orvanta

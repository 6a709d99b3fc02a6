#include "db/pg/server_copy.h"

#include "db/db_error.h"
#include "db/pg/pg_connection.h"
#include "db/pg/pg_statement.h"
#include "db/pg/pg_transaction.h"
#include "db/report_operations.h"
#include "db/statement.h"

#include <sqlite3.h>

#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace orvanta {

namespace {

// The server takes at most this many bound values in one statement.
constexpr int kMostValues = 65535;

const QString kNumberTypes[] = {QStringLiteral("smallint"), QStringLiteral("integer"),
                                QStringLiteral("bigint"),   QStringLiteral("numeric"),
                                QStringLiteral("real"),     QStringLiteral("double precision")};

bool isNumberType(const QString& type) {
    return std::find(std::begin(kNumberTypes), std::end(kNumberTypes), type) !=
           std::end(kNumberTypes);
}

bool holdsFractions(const QString& type) {
    return type == QLatin1String("numeric") || type == QLatin1String("real") ||
           type == QLatin1String("double precision");
}

// SQLite's REAL and NUMERIC affinities, from the declared type as SQLite
// reads it.
bool realOrNumericInFile(const QString& declared) {
    const QString type = declared.toUpper();
    if (type.contains(QLatin1String("INT")))
        return false;
    if (type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("CLOB")) ||
        type.contains(QLatin1String("TEXT")))
        return false;
    return !type.isEmpty() && !type.contains(QLatin1String("BLOB"));
}

struct Column {
    QString name;       // as the file spells it
    QString serverName; // as the server does
    QString serverType; // information_schema's data_type
    QString sequence;   // the sequence behind the server's column, if any
    bool totalled = false;
};

struct Table {
    QString name;
    QString serverName;
    QList<Column> columns;
};

// A refusal in the shop's words, carried out of the copy to run()'s edge.
struct Refusal {
    Failure failure;
};

[[noreturn]] void refuse(const QString& words) {
    throw Refusal{Failure::refused(words)};
}

// A file's value as the server's column takes it. Numbers and text go as they
// are and the server converts them to the column's type, except where it has
// no conversion from the bound type: a 0/1 into a boolean, a text into bytes, a
// number or bytes into text or a date.
QVariant serverValue(const QVariant& value, const QString& serverType) {
    if (!value.isValid())
        return value;
    const int type = value.typeId();
    const bool number = type == QMetaType::LongLong || type == QMetaType::Double;
    if (serverType == QLatin1String("bytea"))
        return type == QMetaType::QString ? QVariant(value.toString().toUtf8()) : value;
    if (serverType == QLatin1String("boolean"))
        return number ? QVariant(value.toDouble() != 0 ? QStringLiteral("true")
                                                       : QStringLiteral("false"))
                      : value;
    if (isNumberType(serverType))
        return value;
    if (type == QMetaType::QByteArray)
        return QString::fromUtf8(value.toByteArray());
    if (type == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    if (type == QMetaType::LongLong)
        return QString::number(value.toLongLong());
    return value;
}

// A total in paise. Both engines add floating values in their own order, so a
// total is first rounded to a millionth, which takes away the last bits in
// which they differ, then to the paisa.
std::optional<qint64> paise(double total) {
    if (!std::isfinite(total))
        return std::nullopt;
    return std::llround(std::round(total * 1e6) / 1e4);
}

QString rupees(double total) {
    return QString::number(total, 'f', 2);
}

// The server's report of a failed statement without the statement, which for
// a batch of inserts is thousands of placeholders long, nor the code before it.
QString serverReport(const QString& message) {
    static const QRegularExpression code(QStringLiteral("^PgException\\(\\w*\\): (ERROR: +)?"));
    const qsizetype sql = message.indexOf(QLatin1String(", SQL: "));
    QString report = sql < 0 ? message : message.left(sql);
    return report.remove(code);
}

class Copier {
public:
    Copier(const QString& file, PgConnection& server)
        : m_file(file, SqliteConnection::Mode::ReadOnly), m_server(server) {
        sqlite3_busy_timeout(m_file.handle(), 5000);
        // One read snapshot for the rows and the totals they are checked against.
        Statement(m_file.handle(), QStringLiteral("BEGIN")).execute();
    }

    CopyReport run() {
        const QList<Table> tables = plan();
        PgTransaction transaction(m_server);
        QStringList names;
        for (const Table& table : tables)
            names.append(quoteIdentifier(table.serverName));
        // No till writes to these tables while they are checked and filled.
        m_server.execute(QStringLiteral("LOCK TABLE ") + names.join(QStringLiteral(", ")) +
                         QStringLiteral(" IN EXCLUSIVE MODE"));
        refuseRows(tables);
        // The rows a new server database starts with give way to the file's.
        for (const Table& table : tables)
            if (isStartingRows(table.serverName))
                m_server.execute(QStringLiteral("DELETE FROM ") +
                                 quoteIdentifier(table.serverName));
        for (const Table& table : tables)
            m_report.tables.append({table.name, copy(table)});
        for (const Table& table : tables)
            check(table);
        for (const Table& table : tables)
            continueSequences(table);
        transaction.commit();
        return m_report;
    }

private:
    // The file's tables the server has, with the columns to copy.
    QList<Table> plan() {
        QHash<QString, QString> serverTables;
        for (const DbRow& row : m_server.query(QStringLiteral(
                 "SELECT table_name FROM information_schema.tables "
                 "WHERE table_schema = current_schema() AND table_type = 'BASE TABLE'"))) {
            const QString name = row.value(QStringLiteral("table_name")).toString();
            // An exact match wins over one in another case.
            if (!serverTables.contains(name.toLower()) || name == name.toLower())
                serverTables.insert(name.toLower(), name);
        }
        QList<Table> tables;
        QStringList missingColumns;
        for (const QString& name : fileTables()) {
            const auto server = serverTables.constFind(name.toLower());
            if (server == serverTables.constEnd()) {
                m_report.skipped.append(name);
                continue;
            }
            if (isSummedByServer(name)) {
                m_report.summed.append(name);
                continue;
            }
            Table table{name, *server, {}};
            const QHash<QString, Column> serverColumns = columnsOnServer(table.serverName);
            Statement columns(m_file.handle(),
                              QStringLiteral("SELECT name, type FROM pragma_table_info(?)"));
            for (const DbRow& row : columns.readAll({name})) {
                const QString column = row.value(QStringLiteral("name")).toString();
                const auto found = serverColumns.constFind(column.toLower());
                if (found == serverColumns.constEnd()) {
                    missingColumns.append(name + QLatin1Char('.') + column);
                    continue;
                }
                if (found->serverName.isEmpty())
                    continue; // the server computes it
                Column copied = *found;
                copied.name = column;
                copied.totalled =
                    isNumberType(copied.serverType) &&
                    (holdsFractions(copied.serverType) ||
                     realOrNumericInFile(row.value(QStringLiteral("type")).toString()));
                table.columns.append(copied);
            }
            if (table.columns.isEmpty())
                missingColumns.append(name + QStringLiteral(" (every column)"));
            tables.append(table);
        }
        if (!missingColumns.isEmpty())
            refuse(QStringLiteral("The server database lacks columns of the shop's file: %1. "
                                  "Nothing was copied.")
                       .arg(missingColumns.join(QStringLiteral(", "))));
        if (tables.isEmpty())
            refuse(QStringLiteral("The server database has none of the shop's tables. Start "
                                  "Orvanta on it once so that it sets the database up, then copy "
                                  "again."));
        return tables;
    }

    // The shop's tables in the order the file made them: neither SQLite's own
    // nor full-text tables and the tables they keep their index in.
    QStringList fileTables() {
        QHash<QString, QString> kinds;
        Statement list(m_file.handle(), QStringLiteral("SELECT name, type FROM pragma_table_list "
                                                       "WHERE schema = 'main'"));
        for (const DbRow& row : list.readAll())
            kinds.insert(row.value(QStringLiteral("name")).toString(),
                         row.value(QStringLiteral("type")).toString());
        Statement master(m_file.handle(),
                         QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table' "
                                        "ORDER BY rowid"));
        const DbRows rows = master.readAll();
        QStringList virtualTables;
        for (const DbRow& row : rows)
            if (row.value(QStringLiteral("sql"))
                    .toString()
                    .startsWith(QLatin1String("CREATE VIRTUAL"), Qt::CaseInsensitive))
                virtualTables.append(row.value(QStringLiteral("name")).toString());
        QStringList names;
        for (const DbRow& row : rows) {
            const QString name = row.value(QStringLiteral("name")).toString();
            const QString kind = kinds.value(name);
            if (name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive) ||
                kind == QLatin1String("virtual") || kind == QLatin1String("shadow") ||
                virtualTables.contains(name))
                continue;
            // A module SQLite was built without reports its tables as plain ones.
            const bool shadow =
                std::any_of(virtualTables.begin(), virtualTables.end(), [&](const QString& v) {
                    return name.startsWith(v + QLatin1Char('_'), Qt::CaseInsensitive);
                });
            if (!shadow)
                names.append(name);
        }
        return names;
    }

    // By lower-cased name; a column the server generates itself has no server
    // name, as it is not written.
    QHash<QString, Column> columnsOnServer(const QString& table) {
        QHash<QString, Column> columns;
        const DbRows rows = m_server.query(
            QStringLiteral("SELECT column_name, data_type, is_generated, "
                           "pg_get_serial_sequence(?, column_name) AS sequence "
                           "FROM information_schema.columns "
                           "WHERE table_schema = current_schema() AND table_name = ?"),
            {quoteIdentifier(table), table});
        for (const DbRow& row : rows) {
            const QString name = row.value(QStringLiteral("column_name")).toString();
            Column column;
            if (row.value(QStringLiteral("is_generated")).toString() != QLatin1String("ALWAYS")) {
                column.serverName = name;
                column.serverType = row.value(QStringLiteral("data_type")).toString();
                column.sequence = row.value(QStringLiteral("sequence")).toString();
            }
            columns.insert(name.toLower(), column);
        }
        return columns;
    }

    // The report figures the server's triggers sum from the lines as they are
    // copied: copying the file's as well would count every line twice.
    static bool isSummedByServer(const QString& table) {
        static const QStringList kSummed = {QStringLiteral("salesmonthfigures"),
                                            QStringLiteral("salesinvoicetaxfigures")};
        return kSummed.contains(table.toLower());
    }

    // Tables the server's schema script fills for a new shop (the report list,
    // the tax slabs, the unit codes, the restore marker): the file has its own.
    static bool isStartingRows(const QString& serverTable) {
        static const QStringList kStarting = {QStringLiteral("reports"),
                                              QStringLiteral("restoregeneration"),
                                              QStringLiteral("tax"), QStringLiteral("unitcode")};
        return kStarting.contains(serverTable.toLower());
    }

    void refuseRows(const QList<Table>& tables) {
        QStringList filled;
        for (const Table& table : tables) {
            if (isStartingRows(table.serverName))
                continue;
            const DbRows rows =
                m_server.query(QStringLiteral("SELECT EXISTS (SELECT 1 FROM ") +
                               quoteIdentifier(table.serverName) + QStringLiteral(") AS filled"));
            if (rows.value(0).value(QStringLiteral("filled")).toLongLong() != 0)
                filled.append(table.serverName);
        }
        if (!filled.isEmpty())
            refuse(QStringLiteral("The server database is not empty: %1 already %2 rows. Copy "
                                  "into a new, empty database; nothing was copied.")
                       .arg(filled.join(QStringLiteral(", ")),
                            filled.size() == 1 ? QStringLiteral("holds") : QStringLiteral("hold")));
    }

    QString insertText(const Table& table, int rows) const {
        QStringList columns;
        for (const Column& column : table.columns)
            columns.append(quoteIdentifier(column.serverName));
        QString row = QStringLiteral("(?");
        for (qsizetype i = 1; i < table.columns.size(); ++i)
            row += QStringLiteral(",?");
        row += QLatin1Char(')');
        QStringList values(rows, row);
        // A key the server would otherwise always number itself takes the file's.
        return QStringLiteral("INSERT INTO ") + quoteIdentifier(table.serverName) +
               QStringLiteral(" (") + columns.join(QLatin1Char(',')) +
               QStringLiteral(") OVERRIDING SYSTEM VALUE VALUES ") + values.join(QLatin1Char(','));
    }

    // Streams the table's rows to the server a batch at a time; the rows written.
    qint64 copy(const Table& table) {
        const int width = int(table.columns.size());
        const int batch = std::max(1, std::min(ServerCopy::kRowsPerInsert, kMostValues / width));
        QStringList columns;
        for (const Column& column : table.columns)
            columns.append(quoteIdentifier(column.name));
        Statement rows(m_file.handle(), QStringLiteral("SELECT ") +
                                            columns.join(QStringLiteral(", ")) +
                                            QStringLiteral(" FROM ") + quoteIdentifier(table.name));
        std::unique_ptr<PgStatement> full;
        QVariantList values;
        values.reserve(batch * width);
        qint64 copied = 0;
        const auto write = [&](int count) {
            try {
                if (count == batch) {
                    if (!full)
                        full = std::make_unique<PgStatement>(m_server, insertText(table, batch));
                    full->execute(values);
                } else {
                    PgStatement(m_server, insertText(table, count)).execute(values);
                }
            } catch (const DbError& e) {
                throw DbError(QStringLiteral("the rows of %1 were not taken: %2")
                                  .arg(table.name, serverReport(e.message())),
                              e.cause(), e.sqlState());
            }
            copied += count;
            values.clear();
        };
        int pending = 0;
        while (rows.step()) {
            for (int i = 0; i < width; ++i)
                values.append(serverValue(rows.column(i), table.columns.at(i).serverType));
            if (++pending == batch) {
                write(pending);
                pending = 0;
            }
        }
        if (pending > 0)
            write(pending);
        return copied;
    }

    // The rows and the totals of the money and quantity columns, on both sides.
    void check(const Table& table) {
        QString fileSql = QStringLiteral("SELECT COUNT(*) AS rowcount");
        QString serverSql = fileSql;
        QList<const Column*> totalled;
        for (const Column& column : table.columns) {
            if (!column.totalled)
                continue;
            const QString alias = QStringLiteral("t%1").arg(totalled.size());
            fileSql += QStringLiteral(", TOTAL(%1) AS %2").arg(quoteIdentifier(column.name), alias);
            serverSql +=
                QStringLiteral(", SUM(%1) AS %2").arg(quoteIdentifier(column.serverName), alias);
            totalled.append(&column);
        }
        const DbRow inFile = Statement(m_file.handle(), fileSql + QStringLiteral(" FROM ") +
                                                            quoteIdentifier(table.name))
                                 .readAll()
                                 .value(0);
        const DbRow onServer =
            m_server.query(serverSql + QStringLiteral(" FROM ") + quoteIdentifier(table.serverName))
                .value(0);
        const qint64 fileRows = inFile.value(QStringLiteral("rowcount")).toLongLong();
        const qint64 serverRows = onServer.value(QStringLiteral("rowcount")).toLongLong();
        if (fileRows != serverRows)
            refuse(QStringLiteral("The copy does not match the shop's file, so nothing was "
                                  "copied: %1 has %2 rows in the file and %3 on the server.")
                       .arg(table.name)
                       .arg(fileRows)
                       .arg(serverRows));
        for (qsizetype i = 0; i < totalled.size(); ++i) {
            const QString alias = QStringLiteral("t%1").arg(i);
            const double fileTotal = inFile.value(alias).toDouble();
            const double serverTotal = onServer.value(alias).toDouble();
            const auto filePaise = paise(fileTotal);
            const auto serverPaise = paise(serverTotal);
            const bool same = filePaise && serverPaise
                                  ? *filePaise == *serverPaise
                                  : QString::number(fileTotal) == QString::number(serverTotal);
            if (!same)
                refuse(QStringLiteral("The copy does not match the shop's file, so nothing was "
                                      "copied: %1.%2 totals %3 in the file and %4 on the server.")
                           .arg(table.name, totalled.at(i)->name, rupees(fileTotal),
                                rupees(serverTotal)));
        }
    }

    // The server numbers the next row after the highest key copied.
    void continueSequences(const Table& table) {
        for (const Column& column : table.columns) {
            if (column.sequence.isEmpty())
                continue;
            m_server.query(
                QStringLiteral("SELECT setval(?::regclass, highest) FROM (SELECT "
                               "MAX(%1) AS highest FROM %2) AS copied "
                               "WHERE highest >= 1")
                    .arg(quoteIdentifier(column.serverName), quoteIdentifier(table.serverName)),
                {column.sequence});
        }
    }

    SqliteConnection m_file;
    PgConnection& m_server;
    CopyReport m_report;
};

} // namespace

qint64 CopyReport::rows() const {
    qint64 total = 0;
    for (const Table& table : tables)
        total += table.rows;
    return total;
}

ServerCopy::ServerCopy(QString sqliteFile, PgConnection& server)
    : m_file(std::move(sqliteFile)), m_server(server) {}

Result<CopyReport> ServerCopy::run() {
    try {
        return Copier(m_file, m_server).run();
    } catch (const Refusal& refusal) {
        return std::unexpected(refusal.failure);
    } catch (const std::exception& e) {
        Failure failure = Failure::from(e, QStringLiteral("The shop could not be copied to the "
                                                          "server, so nothing was copied"));
        failure.what = serverReport(failure.what);
        return std::unexpected(failure);
    }
}

} // namespace orvanta

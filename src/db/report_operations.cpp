#include "db/report_operations.h"

#include "db/db_helper.h"
#include "db/reported.h"
#include "db/statement.h"
#include "platform/clock.h"

#include <QDateTime>
#include <QTime>

#include <algorithm>

namespace orvanta {

QString quoteIdentifier(const QString& name, bool serverCase) {
    QString quoted;
    quoted.reserve(name.size() + 2);
    for (const QChar c : name)
        quoted += serverCase && c.unicode() < 0x80 ? c.toLower() : c;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

Result<DbRows> ReportOperations::getAllReports() {
    return reported(
        QStringLiteral("Error getting reports: "), QStringLiteral("The reports could not be read"),
        [&] {
            return m_db.query(QStringLiteral(
                "SELECT reportId, reportName, reportCaption, viewName, parameter, parameterField, "
                "dateParameter, reportTyp, reportOrder FROM reports ORDER BY reportTyp, "
                "reportOrder, "
                "reportName"));
        });
}

Result<std::optional<DbRow>> ReportOperations::getCurrentUser() {
    return reported(QStringLiteral("Error getting current user: "),
                    QStringLiteral("The user could not be read"),
                    [&] { return m_db.queryFirst(QStringLiteral("SELECT * FROM users LIMIT 1")); });
}

QString ReportOperations::getCurrentUserName() {
    const auto read = getCurrentUser();
    const std::optional<DbRow> user = read.value_or(std::nullopt);
    if (!user || user->value(QStringLiteral("userName")).isNull())
        return QStringLiteral("System");
    return user->value(QStringLiteral("userName")).toString();
}

namespace {

bool isDateColumn(const QString& column) {
    static const char* const markers[] = {"date", "createdAt", "invoiceDate", "salesInvoiceDate"};
    for (const char* marker : markers)
        if (column.contains(QLatin1String(marker), Qt::CaseInsensitive))
            return true;
    return false;
}

// The date part of "yyyy-MM-dd HH:mm:ss" (blank or "T"), the form the program
// stores, when date and time are valid; long lists hold tens of thousands.
std::optional<QString> storedDateTimeDate(const QString& text) {
    if (text.size() != 19 || text.at(4) != QLatin1Char('-') || text.at(7) != QLatin1Char('-') ||
        (text.at(10) != QLatin1Char(' ') && text.at(10) != QLatin1Char('T')) ||
        text.at(13) != QLatin1Char(':') || text.at(16) != QLatin1Char(':'))
        return std::nullopt;
    const auto number = [&text](int start, int length) {
        int value = 0;
        for (int k = start; k < start + length; ++k) {
            const char16_t c = text.at(k).unicode();
            if (c < u'0' || c > u'9')
                return -1;
            value = value * 10 + (c - u'0');
        }
        return value;
    };
    const int year = number(0, 4), month = number(5, 2), day = number(8, 2);
    const int hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
    if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0 ||
        !QDate::isValid(year, month, day) || !QTime::isValid(hour, minute, second))
        return std::nullopt;
    return text.left(10);
}

// An ISO 8601 date or date-time (blank or "T" between the parts) as its date.
std::optional<QString> shortDate(const QString& text) {
    if (auto date = storedDateTimeDate(text))
        return date;
    QString iso = text.trimmed();
    if (iso.size() > 10 && iso.at(10) == QLatin1Char(' '))
        iso[10] = QLatin1Char('T');
    QDate date;
    if (iso.size() == 10)
        date = QDate::fromString(iso, Qt::ISODate);
    else if (iso.size() > 10 && iso.at(10) == QLatin1Char('T'))
        date = QDateTime::fromString(iso, Qt::ISODateWithMs).date();
    if (!date.isValid())
        return std::nullopt;
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QString argsText(const QVariantList& values) {
    QStringList texts;
    for (const QVariant& value : values)
        texts.append(value.toString());
    return QLatin1Char('[') + texts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

} // namespace

namespace {

constexpr int kRowsCountedByStepping = 1000;

struct ViewStatement {
    QString sql;
    QVariantList values;
};

// "SELECT * FROM" the view, limited to the period when the report asks for one.
ViewStatement viewStatement(const ViewQuery& q, bool onServer) {
    ViewStatement statement{
        QStringLiteral("SELECT * FROM ") + quoteIdentifier(q.viewName, onServer), {}};
    QStringList conditions;
    if (q.parameter.toLower() == QLatin1String("yes")) {
        const QString column = quoteIdentifier(q.dateParameter, onServer);
        const QString kind = q.parameterField.toLower();
        const QDate today = Clock::now().date();
        if (kind == QLatin1String("m/y")) {
            const bool given = q.month && q.year;
            if (onServer) {
                const QDate first(given ? *q.year : today.year(), given ? *q.month : today.month(),
                                  1);
                conditions.append(QStringLiteral("%1 >= ? AND %1 < ?").arg(column));
                statement.values << first.toString(Qt::ISODate)
                                 << first.addMonths(1).toString(Qt::ISODate);
            } else {
                // The month as a half-open range of the stored text, so an index on
                // the column serves it; the bound values stay the month and the year.
                conditions.append(QStringLiteral("%1 >= date(?2 || '-' || ?1 || '-01') AND "
                                                 "%1 < date(?2 || '-' || ?1 || '-01', "
                                                 "'+1 month')")
                                      .arg(column));
                statement.values.append(QString::number(given ? *q.month : today.month())
                                            .rightJustified(2, QLatin1Char('0')));
                statement.values.append(QString::number(given ? *q.year : today.year()));
            }
        } else if (kind == QLatin1String("date")) {
            const bool given = q.fromDate && q.toDate;
            conditions.append(QStringLiteral("DATE(%1) BETWEEN ? AND ?").arg(column));
            statement.values.append(
                (given ? *q.fromDate : today).toString(QStringLiteral("yyyy-MM-dd")));
            statement.values.append(
                (given ? *q.toDate : today).toString(QStringLiteral("yyyy-MM-dd")));
        }
    }
    if (!conditions.isEmpty())
        statement.sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    return statement;
}

// A name as the server's schema keeps it: ASCII letters in lower case.
QString serverName(const QString& name) {
    QString folded = name;
    for (QChar& c : folded)
        if (c.unicode() < 0x80)
            c = c.toLower();
    return folded;
}

// The server's form of SQLite's "ORDER BY column COLLATE NOCASE": numbers by
// value, texts by their bytes with ASCII letters folded, NULLs first ascending
// and last descending. A view's column has one type on the server, read from
// its catalogue.
QString serverSortKey(const DBHelper& db, const QString& view, const ViewPage& page) {
    const std::optional<DbRow> type = db.queryFirst(
        QStringLiteral("SELECT data_type FROM information_schema.columns WHERE table_schema = "
                       "current_schema() AND table_name = ? AND column_name = ?"),
        {serverName(view), serverName(page.sortColumn)});
    static const QStringList numbers = {
        QStringLiteral("bigint"),  QStringLiteral("integer"), QStringLiteral("smallint"),
        QStringLiteral("numeric"), QStringLiteral("real"),    QStringLiteral("double precision")};
    const QString column = quoteIdentifier(page.sortColumn, true);
    const QString key =
        type && numbers.contains(type->value(QStringLiteral("data_type")).toString())
            ? column
            : QStringLiteral("lower((%1::text) COLLATE \"C\")").arg(column);
    return key + (page.descending ? QStringLiteral(" DESC NULLS LAST")
                                  : QStringLiteral(" ASC NULLS FIRST"));
}

void printStatement(const ViewStatement& statement) {
    console(QStringLiteral("Executing SQL: ") + statement.sql);
    console(QStringLiteral("With args: ") + argsText(statement.values));
    console(QStringLiteral("Report type: null"));
}

const QString kViewFailure = QStringLiteral("The report could not be read");

QString errorPrefix(const ViewQuery& q) {
    return QStringLiteral("Error fetching view data from %1: ").arg(q.viewName);
}

// Values of date columns shortened to "yyyy-MM-dd" where they parse.
void shortenDates(DbRows& rows) {
    if (rows.isEmpty())
        return;
    // Every row has the statement's columns; the date ones are picked once.
    QStringList dateColumns;
    for (const QString& column : rows.first().columns())
        if (isDateColumn(column))
            dateColumns.append(column);
    for (DbRow& row : rows) {
        for (const QString& column : std::as_const(dateColumns)) {
            const QVariant value = row.value(column);
            // A date of ten characters is already as short as it gets.
            if (value.isNull() ||
                (value.typeId() == QMetaType::QString && value.toString().size() == 10))
                continue;
            if (const auto date = shortDate(value.toString()))
                row.set(column, *date);
        }
    }
}

} // namespace

Result<DbRows> ReportDataOperations::getViewData(const ViewQuery& q) {
    return reported(errorPrefix(q), kViewFailure, [&] {
        const ViewStatement statement = viewStatement(q, m_db.onServer());
        printStatement(statement);
        DbRows rows = m_db.query(statement.sql, statement.values);
        shortenDates(rows);
        return rows;
    });
}

Result<ReportDataOperations::Start> ReportDataOperations::getViewStart(const ViewQuery& q,
                                                                       int pageSize) {
    return reported(errorPrefix(q), kViewFailure, [&] {
        const ViewStatement statement = viewStatement(q, m_db.onServer());
        printStatement(statement);
        Start start;
        bool done = true;
        m_db.forEachRow(statement.sql, statement.values, [&](const DbRow& row) {
            if (start.rowCount < pageSize)
                start.firstPage.append(row);
            // A short result is counted by stepping on, without keeping rows: a
            // grouped view is not worked out twice.
            if (++start.rowCount < pageSize + kRowsCountedByStepping)
                return true;
            done = false;
            return false;
        });
        // A long one is counted by the database, often from an index alone. SQLite
        // keeps a view's ORDER BY inside a count, so a sorted view may name its
        // rows unordered in "<view>_Rows" for counting.
        if (!done) {
            const QString rowsView = q.viewName + QStringLiteral("_Rows");
            const bool unordered = m_db.exists(
                m_db.onServer()
                    ? QStringLiteral("SELECT 1 FROM information_schema.views WHERE table_schema "
                                     "= current_schema() AND table_name = ?")
                    : QStringLiteral(
                          "SELECT 1 FROM sqlite_master WHERE type = 'view' AND name = ?"),
                {m_db.onServer() ? serverName(rowsView) : rowsView});
            ViewQuery rows = q;
            rows.viewName = rowsView;
            const ViewStatement counted =
                unordered ? viewStatement(rows, m_db.onServer()) : statement;
            // The server wants the subquery named (before PostgreSQL 16).
            const auto row = m_db.queryFirst(
                QStringLiteral("SELECT COUNT(*) AS n FROM (") + counted.sql +
                    (m_db.onServer() ? QStringLiteral(") AS v") : QStringLiteral(")")),
                counted.values);
            start.rowCount = row ? row->value(QStringLiteral("n")).toLongLong() : 0;
        }
        shortenDates(start.firstPage);
        return start;
    });
}

Result<DbRows> ReportDataOperations::getViewPage(const ViewQuery& q, const ViewPage& page) {
    return capture(QStringLiteral("The report's rows could not be read"), [&] {
        ViewStatement statement = viewStatement(q, m_db.onServer());
        // Unsorted, the view's own statement lets SQLite stop after the page.
        if (!page.sortColumn.isEmpty())
            statement.sql =
                m_db.onServer()
                    ? QStringLiteral("SELECT * FROM (%1) AS v ORDER BY %2")
                          .arg(statement.sql, serverSortKey(m_db, q.viewName, page))
                    : QStringLiteral("SELECT * FROM (%1) ORDER BY %2 COLLATE NOCASE %3")
                          .arg(statement.sql, quoteIdentifier(page.sortColumn),
                               page.descending ? QStringLiteral("DESC") : QStringLiteral("ASC"));
        statement.sql += QStringLiteral(" LIMIT ? OFFSET ?");
        statement.values << std::max(0, page.limit) << std::max(0, page.offset);
        DbRows rows = m_db.query(statement.sql, statement.values);
        shortenDates(rows);
        return rows;
    });
}

} // namespace orvanta

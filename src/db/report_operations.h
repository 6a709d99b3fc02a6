#pragma once

#include "db/db_row.h"

#include <QDate>

#include <optional>

namespace orvanta {

class DBHelper;

class ReportOperations {
public:
    explicit ReportOperations(DBHelper& db) : m_db(db) {}
    // The catalogue by group and order; empty on failure.
    DbRows getAllReports();
    // The first user of the table, whoever is signed in; null when none.
    std::optional<DbRow> getCurrentUser();
    // That user's name, or "System".
    QString getCurrentUserName();

private:
    DBHelper& m_db;
};

// One report's query: the catalogue values (empty text when missing) and the period.
struct ViewQuery {
    QString viewName;
    QString dateParameter;
    QString parameterField;
    QString parameter;
    std::optional<QDate> fromDate = std::nullopt;
    std::optional<int> month = std::nullopt;
    std::optional<QDate> toDate = std::nullopt;
    std::optional<int> year = std::nullopt;
};

// A stretch of a report's rows: in the view's order, or by one of its columns
// (numbers as numbers, text ignoring case, empty values first).
struct ViewPage {
    int offset = 0;
    int limit = 0;
    QString sortColumn; // empty: the view's order
    bool descending = false;
};

class ReportDataOperations {
public:
    explicit ReportDataOperations(DBHelper& db) : m_db(db) {}
    // The view's rows, limited to the period when the report asks for one, with
    // values of date columns shortened to "yyyy-MM-dd"; empty on failure.
    DbRows getViewData(const ViewQuery& query);
    // How many rows getViewData would give, with the same console lines; 0 on failure.
    qint64 countViewRows(const ViewQuery& query);
    // One stretch of those rows, dates shortened alike; empty on failure.
    DbRows getViewPage(const ViewQuery& query, const ViewPage& page);

private:
    DBHelper& m_db;
};

// A name from data written into SQL as a quoted identifier.
QString quoteIdentifier(const QString& name);

} // namespace orvanta

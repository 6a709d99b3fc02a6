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

class ReportDataOperations {
public:
    explicit ReportDataOperations(DBHelper& db) : m_db(db) {}
    // The view's rows, limited to the period when the report asks for one, with
    // values of date columns shortened to "yyyy-MM-dd"; empty on failure.
    DbRows getViewData(const ViewQuery& query);

private:
    DBHelper& m_db;
};

// A name from data written into SQL as a quoted identifier.
QString quoteIdentifier(const QString& name);

} // namespace orvanta

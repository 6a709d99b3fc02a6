#pragma once

#include "db/db_row.h"
#include "db/failure.h"

#include <QDate>

#include <optional>

namespace orvanta {

class DBHelper;

class ReportOperations {
public:
    explicit ReportOperations(DBHelper& db) : m_db(db) {}
    // The catalogue by group and order.
    Result<DbRows> getAllReports();
    // The first user of the table, whoever is signed in; null when none.
    Result<std::optional<DbRow>> getCurrentUser();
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
    // values of date columns shortened to "yyyy-MM-dd".
    Result<DbRows> getViewData(const ViewQuery& query);
    // The first `pageSize` rows getViewData would give and how many it would give
    // in all, with the same console lines.
    struct Start {
        DbRows firstPage;
        qint64 rowCount = 0;
    };
    Result<Start> getViewStart(const ViewQuery& query, int pageSize);
    // One stretch of those rows, dates shortened alike.
    Result<DbRows> getViewPage(const ViewQuery& query, const ViewPage& page);

private:
    DBHelper& m_db;
};

// A name from data written into SQL as a quoted identifier; for the server in
// the lower case its schema's names have.
QString quoteIdentifier(const QString& name, bool serverCase = false);

} // namespace orvanta

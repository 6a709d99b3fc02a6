#pragma once

#include "db/db_row.h"
#include "db/failure.h"
#include "db/report_operations.h"
#include "db/signed_in_user.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>

#include <optional>

namespace orvanta {

class DBHelper;

// The period the user chose; each value may be empty.
struct ReportFilters {
    std::optional<QDate> fromDate;
    std::optional<QDate> toDate;
    std::optional<int> month;
    std::optional<int> year;
    bool any() const { return fromDate || toDate || month || year; }
};

// One heading of the report list with its reports in list order.
struct ReportGroup {
    QString heading;
    DbRows reports;
};

// What the printed report shows.
struct ReportPrintout {
    std::optional<DbRow> company;
    QString reportName;
    QString filterInfo; // empty when no filter value is set
    QStringList columns;
    QList<bool> figureColumns; // right-aligned, by the first row's values
    QList<QStringList> rows;
    QDateTime printedOn;
};

// The reports screen without its window: the catalogue the signed-in user may
// open, the selected report, the period, its rows and the print rules.
class ReportSession {
public:
    ReportSession(DBHelper& db, SignedInUser user);

    // Reads the catalogue and the company and keeps the reports the user may open,
    // then selects the first one (its rows come with loadData). Answers the
    // message to show, or "" on success.
    QString open();

    const DbRows& accessibleReports() const { return m_reports; }
    QList<ReportGroup> groups() const { return groupReports(m_reports); }
    const std::optional<DbRow>& company() const { return m_company; }
    const std::optional<DbRow>& selected() const { return m_selected; }
    // A catalogue value of the selected report, "" when missing.
    QString selectedText(const QString& column) const;
    bool mayPrint() const { return m_mayPrint; }
    // The first page of the last load; rowCount() tells how many rows it has in all.
    const DbRows& rows() const { return m_rows; }
    qint64 rowCount() const { return m_rowCount; }
    // A stretch of the last load's rows (its period, not filters chosen since).
    Result<DbRows> readRows(const ViewPage& page) const;
    // Every row of the last load, as printing needs them.
    Result<DbRows> allRows() const;
    static constexpr int kPageSize = 100;

    // Makes the report the selected one and checks its print privilege; the
    // rows are loaded by loadData.
    void select(const DbRow& report);
    // Runs the selected report with the current period: counts its rows and
    // reads the first page. Answers the message to show, or "" on success.
    QString loadData();

    ReportFilters& filters() { return m_filters; }
    const ReportFilters& filters() const { return m_filters; }
    void clearFilters() { m_filters = {}; }
    // The period shown in the filter box: an empty month and year become the
    // current ones for a month report, empty dates today for a range report.
    void fillEmptyFilters();
    // The refusal of the period before it is applied, or "".
    QString filterRefusal() const;
    // "m/y", "date" or "" for the selected report, and whether it shows the filter box.
    QString periodKind() const;
    bool showsFilterBox() const;

    bool hasReportAccess(const DbRow& report) const;
    bool checkPrintPrivilege() const;
    // The years the year filter offers: from the first year with trade to the
    // later of the current year and the last year with trade.
    QList<int> reportYears() const;

    QString filterInfo() const;
    // Printing: checks the privilege again and the rows; answers the refusal or "".
    QString printRefusal() const;
    QStringList consoleCopy() const { return consoleCopy(allRows().value_or(DbRows())); }
    QStringList consoleCopy(const DbRows& rows) const;
    void printReportDataToConsole(const DbRows& rows) const;
    ReportPrintout printout() const { return printout(allRows().value_or(DbRows())); }
    ReportPrintout printout(const DbRows& rows) const;

    static QList<ReportGroup> groupReports(const DbRows& reports);
    static QString reportName(const std::optional<DbRow>& report, const QString& missing);

private:
    bool hasPrivilege(const QString& processName) const;

    DBHelper& m_db;
    SignedInUser m_user;
    DbRows m_reports;
    std::optional<DbRow> m_company;
    std::optional<DbRow> m_selected;
    bool m_mayPrint = false;
    std::optional<ViewQuery> m_loaded;
    DbRows m_rows;
    qint64 m_rowCount = 0;
    ReportFilters m_filters;
};

} // namespace orvanta

/*
 * Runs the reports screen's rules on top of the database classes. open() fills the list of
 * permitted reports and selects the first, select() switches reports, and loadData() runs the
 * chosen one with the current filters. A successful load keeps its query beside the first page and
 * the row count, and later page reads and printing go back to that kept query. The console copy
 * and the printout are built from rows passed in, with the company and filters held here.
 */
#include "billing/report_session.h"

#include "billing/report_cells.h"
#include "db/db_error.h"
#include "db/db_helper.h"
#include "db/master_data_operations.h"
#include "db/report_operations.h"
#include "db/user_privilege_operations.h"
#include "platform/clock.h"
#include "platform/console.h"

#include <QLocale>

#include <algorithm>

namespace orvanta {

namespace {

const QString kReportName = QStringLiteral("reportName");

// Null becomes empty text, so callers need only one test for a missing value.
QString textOf(const QVariant& value) {
    return value.isNull() ? QString() : value.toString();
}

// A row as the console shows it: {column: value, ...}.
QString rowText(const DbRow& row) {
    QStringList parts;
    for (const QString& column : row.columns()) {
        const QVariant value = row.value(column);
        parts.append(column + QStringLiteral(": ") +
                     (value.isNull() ? QStringLiteral("null") : value.toString()));
    }
    return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

// No report and a null column both answer "", which lets the methods below run before anything is
// selected.
QString catalogueText(const std::optional<DbRow>& report, const QString& column) {
    return report ? textOf(report->value(column)) : QString();
}

// Pads to 20 characters but does not cut, so a longer text pushes the rest of its line to the
// right.
QString padded(const QString& text) {
    return text.leftJustified(20, QLatin1Char(' '));
}

// The locale is fixed to English so the month name does not follow the machine's language
// settings.
QString monthName(int month) {
    return QLocale(QLocale::English).standaloneMonthName(month, QLocale::LongFormat);
}

} // namespace

// The database is held by reference and must outlive the session.
ReportSession::ReportSession(DBHelper& db, SignedInUser user) : m_db(db), m_user(std::move(user)) {}

QString ReportSession::open() {
    // The old state is dropped before anything is read, so a failed open leaves no report, row or
    // print right from an earlier one.
    m_reports.clear();
    m_selected.reset();
    m_rows.clear();
    m_rowCount = 0;
    m_loaded.reset();
    m_mayPrint = false;
    DbRows catalogue;
    try {
        // Start-up opened the connection; only a program without one opens it here.
        try {
            m_db.connection();
        } catch (const DbError&) {
            // An exception from initialize() leaves the inner handler and is caught by the outer
            // one, which turns it into the message.
            m_db.initialize();
        }
        // A failure can arrive as an error result or as an exception; both end in the same message
        // prefix.
        Result<DbRows> read = ReportOperations(m_db).getAllReports();
        if (!read)
            return QStringLiteral("Failed to load data: ") + read.error().cause;
        catalogue = std::move(*read);
        m_company = CompanyOperations(m_db).getCompany();
    } catch (const std::exception& e) {
        return QStringLiteral("Failed to load data: ") + errorText(e);
    }
    // This loop can stand outside the try block because hasReportAccess catches standard
    // exceptions itself and answers false.
    for (const DbRow& report : catalogue)
        if (hasReportAccess(report))
            m_reports.append(report);
    // Having no permitted report is not an error: the answer is still "" and nothing is selected.
    if (m_reports.isEmpty())
        return {};
    select(m_reports.first());
    return {};
}

void ReportSession::select(const DbRow& report) {
    m_selected = report;
    // The answer is kept for mayPrint(), so the screen can ask repeatedly without a query each
    // time. Rows of the previous load stay until loadData replaces them.
    m_mayPrint = checkPrintPrivilege();
}

QString ReportSession::loadData() {
    const QString viewName = catalogueText(m_selected, QStringLiteral("viewName"));
    if (viewName.isEmpty())
        return {};
    try {
        ViewQuery query{viewName, catalogueText(m_selected, QStringLiteral("dateParameter")),
                        catalogueText(m_selected, QStringLiteral("parameterField")),
                        catalogueText(m_selected, QStringLiteral("parameter"))};
        // The filters are copied into the query, because callers can change them through filters()
        // while the loaded rows are still shown.
        query.fromDate = m_filters.fromDate;
        query.toDate = m_filters.toDate;
        query.month = m_filters.month;
        query.year = m_filters.year;
        Result<ReportDataOperations::Start> start =
            ReportDataOperations(m_db).getViewStart(query, kPageSize);
        // An error result is thrown so that it shares the clean-up in the handler below.
        if (!start)
            throw DbError(start.error().cause);
        // The query is kept only once its first page has been read, so readRows and allRows never
        // continue one that failed.
        m_loaded = query;
        m_rows = std::move(start->firstPage);
        m_rowCount = start->rowCount;
        return {};
    } catch (const std::exception& e) {
        // Rows, count and query are cleared together; otherwise the old rows would stand under a
        // failed load.
        m_rows.clear();
        m_rowCount = 0;
        m_loaded.reset();
        return QStringLiteral("Failed to load report data: ") + errorText(e);
    }
}

Result<DbRows> ReportSession::readRows(const ViewPage& page) const {
    // With nothing loaded the answer is an empty success, so callers do not report an error.
    if (!m_loaded)
        return DbRows{};
    return ReportDataOperations(m_db).getViewPage(*m_loaded, page);
}

Result<DbRows> ReportSession::allRows() const {
    // A load that counted no rows needs no second query.
    if (!m_loaded || m_rowCount == 0)
        return DbRows{};
    return ReportDataOperations(m_db).getViewData(*m_loaded);
}

QString ReportSession::selectedText(const QString& column) const {
    return catalogueText(m_selected, column);
}

QString ReportSession::periodKind() const {
    const QString kind = catalogueText(m_selected, QStringLiteral("parameterField"));
    // Any other catalogue value counts as no period, so callers compare with just these two texts.
    return kind == QLatin1String("m/y") || kind == QLatin1String("date") ? kind : QString();
}

bool ReportSession::showsFilterBox() const {
    return catalogueText(m_selected, QStringLiteral("parameter")) == QLatin1String("yes");
}

void ReportSession::fillEmptyFilters() {
    if (!showsFilterBox())
        return;
    const QDate today = Clock::now().date();
    // The pair is filled only when both halves are empty. A month chosen without a year is left as
    // it is, and so is a single date.
    if (periodKind() == QLatin1String("m/y") && !m_filters.month && !m_filters.year) {
        m_filters.month = today.month();
        m_filters.year = today.year();
    } else if (periodKind() == QLatin1String("date") && !m_filters.fromDate && !m_filters.toDate) {
        m_filters.fromDate = today;
        m_filters.toDate = today;
    }
}

QString ReportSession::filterRefusal() const {
    // Equal dates pass, giving a one-day period, and so does a range with one end open.
    if (periodKind() == QLatin1String("date") && m_filters.fromDate && m_filters.toDate &&
        *m_filters.fromDate > *m_filters.toDate)
        return QStringLiteral("From Date must not be after To Date");
    return {};
}

bool ReportSession::hasPrivilege(const QString& processName) const {
    // An administrator passes without a query. For others, a failed look-up counts as no
    // privilege.
    return m_user.isAdministrator() ||
           UserPrivilegeOperations(m_db).hasPrivilege(m_user.userId, processName).value_or(false);
}

bool ReportSession::hasReportAccess(const DbRow& report) const {
    try {
        const QString name = textOf(report.value(kReportName));
        // The name is the key of the privilege, so a nameless report is refused even to an
        // administrator.
        if (name.isEmpty()) {
            console(QStringLiteral("Report has no name: ") + rowText(report));
            return false;
        }
        const bool access = hasPrivilege(name);
        console(QStringLiteral("User %1 access to %2: %3")
                    .arg(m_user.userId)
                    .arg(name, access ? QStringLiteral("true") : QStringLiteral("false")));
        return access;
    } catch (const std::exception& e) {
        console(QStringLiteral("Error checking report access for ") + rowText(report) +
                QStringLiteral(": ") + errorText(e));
        // A check that breaks off hides the report instead of showing it.
        return false;
    }
}

bool ReportSession::checkPrintPrivilege() const {
    if (!m_selected)
        return false;
    try {
        // Printing has its own privilege, named after the report: "Stock" needs "Stock Print".
        // Renaming a report therefore changes the names looked up for both viewing and printing.
        return hasPrivilege(textOf(m_selected->value(kReportName)) + QStringLiteral(" Print"));
    } catch (const std::exception& e) {
        console(QStringLiteral("Error checking print privilege: ") + errorText(e));
        return false;
    }
}

QList<int> ReportSession::reportYears() const {
    // Both ends start at the current year, so the list always holds it, even with empty tables.
    // First trade two years ago and last trade dated next year gives four entries.
    const int current = Clock::now().date().year();
    int first = current;
    int last = current;
    const QString ranges[][2] = {
        {QStringLiteral("salesMasters"), QStringLiteral("salesInvoiceDate")},
        {QStringLiteral("purchaseMasters"), QStringLiteral("purchaseInvoiceDate")},
        {QStringLiteral("payment"), QStringLiteral("paymentDate")},
    };
    // The upper bound ':' is the character after '9' in ASCII, so it keeps texts that start with a
    // digit. Each table has its own try block, so one that cannot be read is logged and the others
    // still count.
    for (const auto& [table, column] : ranges) {
        try {
            // Only well-formed years count. Each end is its own query so that it reads
            // one entry of the date index: together they walk all of it.
            const auto row = m_db.queryFirst(
                QStringLiteral("SELECT (SELECT MIN(%2) FROM %1 WHERE %2 >= '1900' AND %2 < ':') "
                               "AS first, (SELECT MAX(%2) FROM %1 WHERE %2 >= '1900' AND %2 < "
                               "':') AS last")
                    .arg(table, column));
            if (!row)
                continue;
            for (const QString& end : {QStringLiteral("first"), QStringLiteral("last")}) {
                bool ok = false;
                // The year is the first four characters of the stored date. An empty table gives
                // null, which fails the conversion and is skipped.
                const int year = textOf(row->value(end)).left(4).toInt(&ok);
                if (!ok)
                    continue;
                first = std::min(first, year);
                last = std::max(last, year);
            }
        } catch (const std::exception& e) {
            console(QStringLiteral("Error reading report years: ") + errorText(e));
        }
    }
    QList<int> years;
    for (int year = first; year <= last; ++year)
        years.append(year);
    return years;
}

QString ReportSession::filterInfo() const {
    QStringList parts;
    // Month and year are named only as a pair, while each date below stands alone. Parts that are
    // present are joined with " | ".
    if (m_filters.month && m_filters.year)
        parts.append(
            QStringLiteral("Period: %1 %2").arg(monthName(*m_filters.month)).arg(*m_filters.year));
    if (m_filters.fromDate)
        parts.append(QStringLiteral("From: ") +
                     m_filters.fromDate->toString(QStringLiteral("yyyy-MM-dd")));
    if (m_filters.toDate)
        parts.append(QStringLiteral("To: ") +
                     m_filters.toDate->toString(QStringLiteral("yyyy-MM-dd")));
    return parts.join(QStringLiteral(" | "));
}

QString ReportSession::printRefusal() const {
    // The privilege is asked afresh instead of read from m_mayPrint, so a right withdrawn since
    // the report was selected is noticed. It comes before the row test, so a user without it
    // learns only that.
    if (!checkPrintPrivilege())
        return QStringLiteral("You do not have permission to print reports");
    if (m_rowCount == 0)
        return QStringLiteral("No data to print");
    return {};
}

QStringList ReportSession::consoleCopy(const DbRows& rows) const {
    if (rows.isEmpty())
        return {QStringLiteral("No data to print to console")};
    // The company block is left out when no company was read; a null field inside it shows "N/A".
    QStringList lines;
    if (m_company) {
        const auto field = [this](const char* column) {
            const QVariant value = m_company->value(QString::fromLatin1(column));
            return value.isNull() ? QStringLiteral("N/A") : value.toString();
        };
        lines << QStringLiteral("=== COMPANY INFORMATION ===")
              << QStringLiteral("Company Name: ") + field("companyName")
              << QStringLiteral("Address: ") + field("companyAddress")
              << QStringLiteral("Phone: ") + field("contactNumber")
              << QStringLiteral("Email: ") + field("companyEmail")
              << QStringLiteral("GST: ") + field("companyGST") << QString();
    }
    lines << QStringLiteral("=== REPORT: ") +
                 reportName(m_selected, QStringLiteral("Unknown Report")) + QStringLiteral(" ===");
    lines << QStringLiteral("Filter: ") + filterInfo() << QString();
    // The first row's columns set the layout, and each row is read by those names, so cells stay
    // under their headings.
    const QStringList columns = rows.first().columns();
    QStringList header;
    for (const QString& column : columns)
        header.append(padded(column));
    const QString headerLine = header.join(QStringLiteral(" | "));
    // The rule is as long as the heading line: two columns with short names give 20 + 3 + 20 = 43
    // dashes.
    lines << headerLine << QString(headerLine.size(), QLatin1Char('-'));
    for (const DbRow& row : rows) {
        QStringList cells;
        for (const QString& column : columns)
            cells.append(padded(ReportCells::text(column, row.value(column))));
        lines << cells.join(QStringLiteral(" | "));
    }
    lines << QString()
          << QStringLiteral("Printed on: ") +
                 Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    return lines;
}

void ReportSession::printReportDataToConsole(const DbRows& rows) const {
    for (const QString& line : consoleCopy(rows))
        console(line);
}

ReportPrintout ReportSession::printout(const DbRows& rows) const {
    ReportPrintout printout;
    printout.company = m_company;
    printout.reportName = reportName(m_selected, QStringLiteral("Report"));
    if (m_filters.any())
        printout.filterInfo = filterInfo();
    if (!rows.isEmpty())
        printout.columns = rows.first().columns();
    // With no rows the column list is empty, so rows.first() is not reached. Only the first row
    // decides alignment: a column that starts with a value of no number type is aligned as text,
    // even if figures follow.
    for (const QString& column : printout.columns)
        printout.figureColumns.append(
            ReportCells::isFigure(ReportCells::kind(column, rows.first().value(column))));
    for (const DbRow& row : rows) {
        QStringList cells;
        for (const QString& column : printout.columns)
            cells.append(ReportCells::text(column, row.value(column)));
        printout.rows.append(cells);
    }
    printout.printedOn = Clock::now();
    return printout;
}

QList<ReportGroup> ReportSession::groupReports(const DbRows& reports) {
    QList<ReportGroup> groups;
    for (const DbRow& report : reports) {
        QString heading = textOf(report.value(QStringLiteral("reportTyp")));
        if (heading.isEmpty())
            heading = QStringLiteral("Other");
        // Headings are compared exactly, so two spellings that differ in case form two groups.
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const ReportGroup& g) { return g.heading == heading; });
        if (group == groups.end())
            groups.append({heading, {report}});
        else
            group->reports.append(report);
    }
    // Sorting is by character code, which puts capitals before small letters. Headings are unique
    // here, so an unstable sort is enough.
    std::sort(groups.begin(), groups.end(), [](const ReportGroup& a, const ReportGroup& b) {
        return QString::compare(a.heading, b.heading, Qt::CaseSensitive) < 0;
    });
    // The stable sort keeps catalogue order among reports with equal reportOrder. A missing order
    // reads as 0 and comes before positive ones.
    for (ReportGroup& group : groups)
        std::stable_sort(group.reports.begin(), group.reports.end(),
                         [](const DbRow& a, const DbRow& b) {
                             return a.value(QStringLiteral("reportOrder")).toLongLong() <
                                    b.value(QStringLiteral("reportOrder")).toLongLong();
                         });
    return groups;
}

// The caller supplies the fallback, so the console copy and the printout can word a nameless
// report differently.
QString ReportSession::reportName(const std::optional<DbRow>& report, const QString& missing) {
    const QString name = catalogueText(report, kReportName);
    return name.isEmpty() ? missing : name;
}

} // namespace orvanta

/*
 * Drives a report session the way a screen would: open it, select a report, set filters, load the
 * rows, then print or copy them to the console. The fixture swaps the stored catalogue for three
 * reports over one small table, so each test knows which rows belong to which period. Opening
 * decides which reports the user may see and selects the first of them. Selecting sets the print
 * flag, and loading applies the filters to the selected report's rows. Most calls answer with a
 * message, where an empty string means success or no objection.
 */
#include "billing/report_session.h"
#include "db/user_privilege_operations.h"
#include "support/test_database.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

// A catalogue of its own over a small table of visits; the clock stands at
// 2025-03-15 10:30.
class ReportSessionTest : public orvanta::test::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // Reports already in the catalogue would mix with the three added here and upset the exact
        // lists the tests expect.
        m_db.execute("DELETE FROM reports");
        m_db.execute("CREATE TABLE visits (note TEXT, visitDate TEXT)");
        m_db.execute("INSERT INTO visits VALUES ('march', '2025-03-07 14:22:10'), "
                     "('today', '2025-03-15 09:00:00'), ('feb', '2025-02-28 10:00:00')");
        // The field decides which filters apply: "m/y" limits by month and year, "date" by a range
        // of days. The column named next is the one they are applied to.
        addReport("Monthly", "visits", "yes", "m/y", "visitDate", "Visits", 1);
        addReport("Daily", "visits", "yes", "date", "visitDate", "Visits", 2);
        addReport("All", "visits", "no", "", "", "Zed", 1);
        m_staff = m_db.insertUser(
            {{}, "9000000001", "Admin", {}, "secret1", {}, {}, "active", "Staff", "Salesman"});
        // Drops whatever the set-up logged, so that a test matches only lines of its own session.
        m_console->clear();
    }

    // Name, type and order are QVariants so that a test can store NULL by passing {}, which is not
    // the same row as one holding an empty string.
    void addReport(const QVariant& name, const QString& view, const QString& parameter,
                   const QString& field, const QString& column, const QVariant& type,
                   const QVariant& order) {
        m_db.execute("INSERT INTO reports (reportName, viewName, parameter, parameterField, "
                     "dateParameter, reportTyp, reportOrder) VALUES (?, ?, ?, ?, ?, ?, ?)",
                     {name, view, parameter, field, column, type, order});
    }

    // The names given become the user's whole set, replacing earlier grants: granting "Monthly"
    // alone later takes "Monthly Print" away again.
    void grant(const QStringList& names) {
        QList<PrivilegeEntry> entries;
        for (const QString& name : names)
            entries.append({name, true});
        ASSERT_TRUE(UserPrivilegeOperations(m_db).insertUserPrivilegesBatch(entries, m_staff));
    }

    SignedInUser staff() const { return {m_staff, "Staff", "Salesman"}; }
    SignedInUser admin() const { return {1, "Admin", "admin"}; }

    static QStringList names(const DbRows& reports) {
        QStringList result;
        for (const DbRow& report : reports)
            result.append(report.value("reportName").toString());
        return result;
    }
    static QStringList notes(const DbRows& rows) {
        QStringList result;
        for (const DbRow& row : rows)
            result.append(row.value("note").toString());
        return result;
    }

    qint64 m_staff = 0;
};

TEST_F(ReportSessionTest, ListsAndPrintsOnlyWhatTheSignedInUserHolds) {
    grant({"Monthly", "Monthly Print", "Daily", "Daily print", "All Print"});
    ReportSession session(m_db, staff());
    EXPECT_EQ(session.open(), "");
    // "All" needs its own privilege; " Print" alone is not enough. Names are exact.
    EXPECT_EQ(names(session.accessibleReports()), QStringList({"Monthly", "Daily"}));
    EXPECT_TRUE(m_console->contains(QStringLiteral("User %1 access to All: false").arg(m_staff)));
    EXPECT_TRUE(m_console->contains(QStringLiteral("User %1 access to Daily: true").arg(m_staff)));
    // Opening selects the first accessible report, so no select call is needed before this.
    EXPECT_EQ(session.selected()->value("reportName").toString(), "Monthly");
    EXPECT_TRUE(session.mayPrint());
    session.select(session.accessibleReports()[1]);
    EXPECT_FALSE(session.mayPrint()) << "\"Daily print\" is not \"Daily Print\"";

    // Another user's privileges decide nothing.
    ReportSession nobody(m_db, {m_staff + 1, "Other", "Manager"});
    // Holding no report is not an error: opening succeeds with an empty list and nothing selected.
    EXPECT_EQ(nobody.open(), "");
    EXPECT_TRUE(nobody.accessibleReports().isEmpty());
    EXPECT_FALSE(nobody.selected());
    EXPECT_FALSE(nobody.checkPrintPrivilege());
}

TEST_F(ReportSessionTest, TheAdministratorHoldsEveryReportAndItsPrinting) {
    // Nothing is granted in this test, so access comes from the role alone. The second user has
    // the staff id with the role "Admin", which shows that the role's case does not matter and
    // that the id need not be 1.
    for (const SignedInUser& user : {admin(), SignedInUser{m_staff, "Boss", "Admin"}}) {
        ReportSession session(m_db, user);
        EXPECT_EQ(session.open(), "");
        EXPECT_EQ(names(session.accessibleReports()), QStringList({"Monthly", "Daily", "All"}));
        EXPECT_TRUE(session.mayPrint());
    }
}

TEST_F(ReportSessionTest, GroupsByTypeInCharacterOrderAndReportsByOrder) {
    m_db.execute("DELETE FROM reports");
    addReport("b2", "visits", "no", "", "", "b", 2);
    addReport("b1", "visits", "no", "", "", "b", 1);
    addReport("Zeta", "visits", "no", "", "", {}, 0);
    addReport("Alpha", "visits", "no", "", "", "", {});
    addReport("A-first", "visits", "no", "", "", "A", 1);
    addReport("a-lower", "visits", "no", "", "", "a", 1);
    // A NULL name and an empty one are both left out. With order 0 they would otherwise stand
    // ahead of "A-first" in group A.
    addReport({}, "visits", "no", "", "", "A", 0);
    addReport("", "visits", "no", "", "", "A", 0);
    ReportSession session(m_db, admin());
    session.open();
    QStringList shown;
    for (const ReportGroup& group : session.groups())
        shown.append(group.heading + ": " + names(group.reports).join(", "));
    // Missing orders count as 0; equal orders keep the catalogue's order (by name).
    EXPECT_EQ(shown, QStringList({"A: A-first", "Other: Zeta, Alpha", "a: a-lower", "b: b1, b2"}));
    EXPECT_TRUE(m_console->hasLineStartingWith("Report has no name: {reportId: "));
}

TEST_F(ReportSessionTest, PeriodFiltersDefaultAndLimitTheRows) {
    ReportSession session(m_db, admin());
    session.open();
    ASSERT_EQ(session.loadData(), "");
    // No filter has been set, so the month and year of the clock apply: the rows of 7 and 15
    // March, but not 28 February.
    EXPECT_EQ(notes(session.rows()), QStringList({"march", "today"})) << "empty means this month";
    EXPECT_TRUE(session.showsFilterBox());
    session.fillEmptyFilters();
    EXPECT_EQ(session.filters().month, 3);
    EXPECT_EQ(session.filters().year, 2025);

    // Only the month changes; the year filled in above stays, so this asks for February 2025.
    session.filters().month = 2;
    session.loadData();
    EXPECT_EQ(notes(session.rows()), QStringList({"feb"}));

    // The date report keeps the month and gets today's range.
    session.select(session.accessibleReports()[1]);
    session.fillEmptyFilters();
    EXPECT_EQ(session.filters().fromDate, QDate(2025, 3, 15));
    session.loadData();
    // The date report uses only its range. The February filter still held would have excluded this
    // row, yet it does not affect it, although the filter text below names both.
    EXPECT_EQ(notes(session.rows()), QStringList({"today"}));
    EXPECT_EQ(session.filterInfo(), "Period: February 2025 | From: 2025-03-15 | To: 2025-03-15");
    EXPECT_EQ(session.printout().filterInfo, session.filterInfo());

    session.filters().fromDate = QDate(2025, 3, 16);
    EXPECT_EQ(session.filterRefusal(), "From Date must not be after To Date");
    // Clearing removes the wrong range together with the month, so neither a refusal nor a filter
    // text remains.
    session.clearFilters();
    EXPECT_EQ(session.filterRefusal(), "");
    EXPECT_EQ(session.filterInfo(), "");
    EXPECT_EQ(session.printout().filterInfo, "");
}

TEST_F(ReportSessionTest, ParameterInCapitalsLimitsRowsButShowsNoFilterBox) {
    m_db.execute("UPDATE reports SET parameter = 'YES' WHERE reportName = 'Monthly'");
    ReportSession session(m_db, admin());
    session.open();
    session.loadData();
    EXPECT_FALSE(session.showsFilterBox());
    // Without a filter box there is nothing to fill, so the filters stay empty; the rows are
    // limited to the current month all the same.
    session.fillEmptyFilters();
    EXPECT_FALSE(session.filters().any());
    EXPECT_EQ(notes(session.rows()), QStringList({"march", "today"}));
}

TEST_F(ReportSessionTest, BrokenCatalogueRowsFailAloneWithTheirLine) {
    m_db.execute("UPDATE reports SET viewName = 'missing_view' WHERE reportName = 'Monthly'");
    m_db.execute("UPDATE reports SET dateParameter = 'noSuchDate' WHERE reportName = 'Daily'");
    ReportSession session(m_db, admin());
    session.open();
    // A broken report says so where its rows would be, rather than showing none.
    const bool broken[] = {true, true, false};
    for (int i = 0; i < 3; ++i) {
        session.select(session.accessibleReports()[i]);
        const QString said = session.loadData();
        EXPECT_EQ(said.startsWith("Failed to load report data: "), broken[i]) << said.toStdString();
    }
    EXPECT_TRUE(m_console->hasLineStartingWith("Error fetching view data from missing_view: "));
    EXPECT_TRUE(m_console->hasLineStartingWith("Error fetching view data from visits: "));
    // "All" takes no parameter, so its rows are not limited by period.
    EXPECT_EQ(session.rows().size(), 3) << "the last, sound report still runs";
}

TEST_F(ReportSessionTest, PrintingIsCheckedAgainAndNeedsRows) {
    grant({"Monthly", "Monthly Print"});
    ReportSession session(m_db, staff());
    session.open();
    // The privilege is held, so the refusal is only about the rows, which have not been loaded
    // yet.
    EXPECT_EQ(session.printRefusal(), "No data to print");
    session.loadData();
    EXPECT_EQ(session.printRefusal(), "");
    grant({"Monthly"});
    EXPECT_TRUE(session.mayPrint()) << "the flag shown stays until the next selection";
    // printRefusal reads the privileges again, while mayPrint shows what was found at selection. A
    // right withdrawn in between therefore stops the printing.
    EXPECT_EQ(session.printRefusal(), "You do not have permission to print reports");
}

TEST_F(ReportSessionTest, ConsoleCopyPadsEveryValueAndSeparatesThem) {
    m_db.execute("INSERT INTO company (companyName, companyAddress, contactNumber, companyGST) "
                 "VALUES ('Velmora Stores', 'MG Road', '0484', '32ABC')");
    // A NULL value in a month that is shown: its cell has to come out as blanks of full width, or
    // the columns would shift.
    m_db.execute("INSERT INTO visits VALUES (NULL, '2025-03-01')");
    ReportSession session(m_db, admin());
    session.open();
    session.fillEmptyFilters();
    session.loadData();
    // Each cell is padded to 20 characters and joined by " | ", so the rule under the headings is
    // 20 + 3 + 20 = 43 long. Times are cut from the dates, and the company's missing email reads
    // N/A.
    const QStringList expected = {
        "=== COMPANY INFORMATION ===",
        "Company Name: Velmora Stores",
        "Address: MG Road",
        "Phone: 0484",
        "Email: N/A",
        "GST: 32ABC",
        "",
        "=== REPORT: Monthly ===",
        "Filter: Period: March 2025",
        "",
        "note                 | visitDate           ",
        "-------------------------------------------",
        "march                | 2025-03-07          ",
        "today                | 2025-03-15          ",
        "                     | 2025-03-01          ",
        "",
        "Printed on: 2025-03-15 10:30",
    };
    EXPECT_EQ(session.consoleCopy(), expected);
    // There are no visits in January, so one line replaces the whole copy, company heading
    // included.
    session.filters().month = 1;
    session.loadData();
    EXPECT_EQ(session.consoleCopy(), QStringList({"No data to print to console"}));
}

TEST_F(ReportSessionTest, OpeningKeepsTheLiveConnection) {
    // A missing file must not be replaced by a fresh template while the program runs.
    ASSERT_TRUE(QFile::remove(m_db.databasePath()));
    ReportSession session(m_db, admin());
    EXPECT_EQ(session.open(), "");
    EXPECT_EQ(session.accessibleReports().size(), 3);
    EXPECT_FALSE(QFile::exists(m_db.databasePath()));
}

TEST_F(ReportSessionTest, YearsRunFromTheFirstTradeToTheCurrentYear) {
    ReportSession session(m_db, admin());
    // With no trade stored the list is just the clock's year.
    EXPECT_EQ(session.reportYears(), QList<int>({2025}));
    m_db.execute("INSERT INTO salesMasters (salesInvoiceId, salesInvoiceDate) VALUES "
                 "('SINV-2023-0001', '2023-06-01 10:00:00'), ('x', 'garbage')");
    m_db.execute("INSERT INTO payment (invoiceId, paymentDate, flag) VALUES "
                 "('y', '2026-01-02 10:00:00', 'purchase')");
    // The unreadable date is skipped, 2024 is filled in although nothing happened then, and the
    // payment of 2026 carries the list past the clock's year.
    EXPECT_EQ(session.reportYears(), QList<int>({2023, 2024, 2025, 2026}));
}

} // namespace

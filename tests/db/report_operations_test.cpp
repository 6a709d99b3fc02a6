/*
 * Checks how a report's view is read: which rows a month or date range selects, how its dates are
 * shown, and how rows are counted, paged and sorted. A ViewQuery names the view, its date column,
 * the kind of period and whether the period applies, followed by from date, month, to date and
 * year. The tests read it whole with getViewData, or with getViewStart for the count and first
 * page and getViewPage for later ones, and compare the rows by their note column. The console is
 * checked as well, since it shows the statement and the bound values.
 */
#include "db/report_operations.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

class ReportDataTest : public orvanta::test::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        m_db.execute("CREATE TABLE visits (note TEXT, invoiceDate TEXT, createdAt TEXT, "
                     "amount REAL)");
        // The rows differ in the form of their dates: with a space, with a T, date only, null, and
        // text that is no date. Without a sort order the tests expect them back in this order.
        m_db.execute("INSERT INTO visits VALUES ('march', '2025-03-07 14:22:10', "
                     "'2025-03-07T08:00:00', 1), ('today', '2025-03-15 09:00:00', NULL, 2), "
                     "('odd', 'not a date', '2024-02-30', 3), ('feb', '2025-02-28', NULL, 4)");
    }
    QStringList notes(const DbRows& rows) {
        QStringList result;
        for (const DbRow& row : rows)
            result.append(row.value("note").toString());
        return result;
    }

    ReportDataOperations m_reports{m_db};
};

TEST_F(ReportDataTest, MonthOfYearBindsPaddedMonthAndYear) {
    const DbRows rows = m_reports
                            .getViewData({"visits", "invoiceDate", "m/y", "Yes", std::nullopt, 3,
                                          std::nullopt, 2025})
                            .value();
    EXPECT_EQ(notes(rows), QStringList({"march", "today"}));
    // The month is padded because SQLite's date() accepts 2025-03-01 but gives null for 2025-3-01,
    // and a comparison with null selects nothing. For [03, 2025] the range runs from 2025-03-01 up
    // to but not including 2025-04-01. The "Yes" in the query shows that its case does not matter.
    EXPECT_EQ(m_console->lines(),
              QStringList({"Executing SQL: SELECT * FROM \"visits\" WHERE \"invoiceDate\" >= "
                           "date(?2 || '-' || ?1 || '-01') AND \"invoiceDate\" < date(?2 || '-' "
                           "|| ?1 || '-01', '+1 month')",
                           "With args: [03, 2025]", "Report type: null"}));
}

TEST_F(ReportDataTest, MonthIncludesItsFirstAndLastMomentsOnly) {
    // The dates are compared as text. A bare '2024-12-01' equals the lower bound and is in, and
    // '2024-12-31T10:00:00' sorts before '2025-01-01' and is in. '2025-01-01 00:00:00' is longer
    // than the upper bound and sorts after it, so it falls in January. December also makes the
    // added month cross into the next year.
    m_db.execute("INSERT INTO visits (note, invoiceDate) VALUES ('first', '2024-12-01'), "
                 "('last', '2024-12-31 23:59:59'), ('iso', '2024-12-31T10:00:00'), "
                 "('next', '2025-01-01 00:00:00'), ('before', '2024-11-30 23:59:59')");
    EXPECT_EQ(notes(m_reports
                        .getViewData({"visits", "invoiceDate", "m/y", "yes", std::nullopt, 12,
                                      std::nullopt, 2024})
                        .value()),
              QStringList({"first", "last", "iso"}));
    EXPECT_EQ(notes(m_reports
                        .getViewData({"visits", "invoiceDate", "m/y", "yes", std::nullopt, 1,
                                      std::nullopt, 2025})
                        .value()),
              QStringList({"next"}));
}

TEST_F(ReportDataTest, MissingPeriodValuesFallBackToTheCurrentDate) {
    // The clock stands at 2025-03-15.
    EXPECT_EQ(notes(m_reports.getViewData({"visits", "invoiceDate", "m/y", "yes"}).value()),
              QStringList({"march", "today"}));
    EXPECT_TRUE(m_console->contains("With args: [03, 2025]"));
    // Cleared so that the same arguments line printed by the first query cannot satisfy the next
    // check.
    m_console->clear();
    // Month 2 is dropped along with the missing year; otherwise the 'feb' row would come back.
    EXPECT_EQ(notes(m_reports
                        .getViewData({"visits", "invoiceDate", "m/y", "yes", std::nullopt, 2,
                                      std::nullopt, std::nullopt})
                        .value()),
              QStringList({"march", "today"}))
        << "a month without a year is the current month";
    EXPECT_TRUE(m_console->contains("With args: [03, 2025]"));
    // Without dates the range is today to today, and it still includes the row at 09:00:00, so the
    // end date covers its whole day.
    EXPECT_EQ(notes(m_reports.getViewData({"visits", "invoiceDate", "date", "YES"}).value()),
              QStringList({"today"}));
    EXPECT_TRUE(m_console->contains("With args: [2025-03-15, 2025-03-15]"));
    // The last day counts in full here too: the row of 7 March at 14:22:10 lies inside a range
    // that ends on 7 March.
    EXPECT_EQ(notes(m_reports
                        .getViewData({"visits", "invoiceDate", "date", "yes", QDate(2025, 2, 1),
                                      std::nullopt, QDate(2025, 3, 7)})
                        .value()),
              QStringList({"march", "feb"}));
}

TEST_F(ReportDataTest, WithoutParameterEveryRowComesBackAndDatesAreShortened) {
    // With "no" the period is not applied, although the query still says "m/y" and names a date
    // column.
    const DbRows rows = m_reports.getViewData({"visits", "invoiceDate", "m/y", "no"}).value();
    ASSERT_EQ(rows.size(), 4);
    EXPECT_TRUE(m_console->contains("Executing SQL: SELECT * FROM \"visits\""));
    EXPECT_TRUE(m_console->contains("With args: []"));
    EXPECT_EQ(rows[0].value("invoiceDate").toString(), "2025-03-07");
    // This column is not the query's date column, yet it is shortened as well.
    EXPECT_EQ(rows[0].value("createdAt").toString(), "2025-03-07");
    EXPECT_EQ(rows[2].value("invoiceDate").toString(), "not a date");
    EXPECT_EQ(rows[2].value("createdAt").toString(), "2024-02-30") << "invalid dates stay";
    // A null date stays null and does not become an empty text.
    EXPECT_TRUE(rows[1].value("createdAt").isNull());
    EXPECT_EQ(rows[0].value("amount").toDouble(), 1.0);
}

TEST_F(ReportDataTest, DateTimesShowTheirDateOnlyWhenWholeAndValid) {
    // The time is cut off after either separator, with or without seconds or a fraction, but only
    // if the whole text is valid. 29 February passes in 2024 and not in 2025. A bad hour, minute,
    // second or digit, or a month without its leading zero, leaves the text exactly as stored, so
    // odd data stays visible.
    const struct {
        const char* stored;
        const char* shown;
    } cases[] = {
        {"2025-03-07 14:22:10", "2025-03-07"},
        {"2025-03-07T14:22:10", "2025-03-07"},
        {"2025-03-07 14:22:10.250", "2025-03-07"},
        {"2025-03-07T14:22", "2025-03-07"},
        {"2024-02-29 23:59:59", "2024-02-29"},
        {"2025-02-29 10:00:00", "2025-02-29 10:00:00"},
        {"2025-03-07 25:00:00", "2025-03-07 25:00:00"},
        {"2025-03-07 14:61:00", "2025-03-07 14:61:00"},
        {"2025-03-07 14:22:1x", "2025-03-07 14:22:1x"},
        {"2025-3-07 14:22:10", "2025-3-07 14:22:10"},
        {"20x5-03-07 14:22:10", "20x5-03-07 14:22:10"},
    };
    m_db.execute("CREATE TABLE stamps (n INTEGER, entryDate TEXT)");
    // The case number is stored with each row, so the check below does not depend on the order the
    // rows come back in.
    for (int i = 0; i < int(std::size(cases)); ++i)
        m_db.execute("INSERT INTO stamps VALUES (?, ?)", {i, cases[i].stored});
    const DbRows rows = m_reports.getViewData({"stamps", "entryDate", "", "no"}).value();
    ASSERT_EQ(rows.size(), qsizetype(std::size(cases)));
    for (const DbRow& row : rows) {
        const auto& c = cases[row.value("n").toInt()];
        EXPECT_EQ(row.value("entryDate").toString(), c.shown) << c.stored;
    }
}

TEST_F(ReportDataTest, NamesFromTheCatalogueAreQuotedIdentifiers) {
    // A quote inside a name is doubled, which keeps the whole text one identifier.
    EXPECT_EQ(quoteIdentifier("a\"b"), "\"a\"\"b\"");
    const QString hostile = "visits\"; DROP TABLE users; --";
    // The text is looked up as one view name, which does not exist, so the read fails and the
    // users table keeps its row.
    EXPECT_FALSE(m_reports.getViewData({hostile, "", "", "no"}));
    EXPECT_TRUE(m_console->hasLineStartingWith("Error fetching view data from " + hostile + ": "));
    EXPECT_EQ(count("SELECT * FROM users"), 1);

    m_console->clear();
    EXPECT_FALSE(m_reports.getViewData({"no_such_view", "", "", "no"}));
    EXPECT_TRUE(m_console->hasLineStartingWith("Error fetching view data from no_such_view: "));

    // An unknown date column is an error, not a text compared as a date.
    for (const char* kind : {"date", "m/y"}) {
        // SQLite can take an unknown name in double quotes for a string literal. The filter would
        // then compare fixed text with the dates and quietly give a wrong set of rows, so both
        // kinds of period must end in an error.
        m_console->clear();
        EXPECT_FALSE(m_reports.getViewData({"visits", "noSuchColumn", kind, "yes"}));
        EXPECT_TRUE(m_console->hasLineStartingWith("Error fetching view data from visits: "))
            << kind;
    }
}

TEST_F(ReportDataTest, CatalogueAndCurrentUser) {
    ReportOperations reports(m_db);
    const DbRows catalogue = reports.getAllReports().value();
    ASSERT_FALSE(catalogue.isEmpty());
    // Comparing neighbours is enough to show that the whole list is sorted by reportTyp.
    for (int i = 1; i < catalogue.size(); ++i)
        EXPECT_LE(catalogue[i - 1].value("reportTyp").toString(),
                  catalogue[i].value("reportTyp").toString());
    EXPECT_EQ(reports.getCurrentUserName(), "Admin");
    m_db.execute("DELETE FROM users");
    // With no user left the lookup still succeeds but holds nothing, and the name falls back to
    // "System".
    EXPECT_FALSE(reports.getCurrentUser().value());
    EXPECT_EQ(reports.getCurrentUserName(), "System");
}

// The screen's reading: the count prints the report's statement; pages follow the
// view's order or a column's, with the period and the date shortening kept.
TEST_F(ReportDataTest, CountAndPagesOfTheSameRows) {
    m_db.execute("INSERT INTO visits (note, invoiceDate, amount) VALUES ('Apple', "
                 "'2025-03-01 08:00:00', 10), ('banana', '2025-03-02', NULL), ('cherry', "
                 "'2025-03-03', 2.5), ('date', '2025-02-01', 7)");
    const ViewQuery march{"visits", "invoiceDate", "m/y", "yes", std::nullopt,
                          3,        std::nullopt,  2025};
    // The March rows are 'march' and 'today' from SetUp plus Apple, banana and cherry; 'date' and
    // 'feb' lie in February. That makes a count of 5 with only 2 rows read into the first page.
    const auto start = m_reports.getViewStart(march, 2).value();
    EXPECT_EQ(start.rowCount, 5);
    EXPECT_EQ(m_console->lines(),
              QStringList({"Executing SQL: SELECT * FROM \"visits\" WHERE \"invoiceDate\" >= "
                           "date(?2 || '-' || ?1 || '-01') AND \"invoiceDate\" < date(?2 || '-' "
                           "|| ?1 || '-01', '+1 month')",
                           "With args: [03, 2025]", "Report type: null"}));
    // The full read serves as the reference: the pages must be slices of it in the same order.
    const QStringList all = notes(m_reports.getViewData(march).value());
    EXPECT_EQ(notes(start.firstPage), all.mid(0, 2));
    // The page size equals the number of rows, so the first page already holds the whole report.
    const auto whole = m_reports.getViewStart(march, 5).value();
    EXPECT_EQ(whole.rowCount, 5);
    EXPECT_EQ(notes(whole.firstPage), all);
    // Past the rows counted by stepping, the database counts.
    m_db.execute("CREATE TABLE many (n INTEGER, entryDate TEXT)");
    // The recursive query writes the numbers 1 to 2500, so row 100 of the first page must hold n =
    // 100.
    m_db.execute("WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < 2500) "
                 "INSERT INTO many SELECT n, '2025-03-01 10:00:00' FROM k");
    const auto many = m_reports.getViewStart({"many", "entryDate", "", "no"}, 100).value();
    EXPECT_EQ(many.rowCount, 2500);
    ASSERT_EQ(many.firstPage.size(), 100);
    EXPECT_EQ(many.firstPage.last().value("n"), 100);
    EXPECT_EQ(many.firstPage.last().value("entryDate"), "2025-03-01");
    EXPECT_EQ(notes(m_reports.getViewPage(march, {0, 2, {}, false}).value()), all.mid(0, 2));
    EXPECT_EQ(notes(m_reports.getViewPage(march, {2, 2, {}, false}).value()), all.mid(2, 2));
    // The page starts at row 4 of 5, so it holds one row although two are asked for.
    EXPECT_EQ(notes(m_reports.getViewPage(march, {4, 2, {}, false}).value()), all.mid(4));
    EXPECT_EQ(m_reports.getViewPage(march, {0, 1, {}, false}).value()[0].value("invoiceDate"),
              "2025-03-07");
    EXPECT_EQ(start.firstPage[0].value("invoiceDate"), "2025-03-07");

    // The amounts in March are null, 1, 2, 2.5 and 10. Sorted as text, 10 would come before 2.
    const struct {
        const char* column;
        bool descending;
        QStringList notes;
    } orders[] = {
        {"note", false, {"Apple", "banana", "cherry", "march", "today"}},
        {"note", true, {"today", "march", "cherry", "banana", "Apple"}},
        // Numbers as numbers, an empty value first.
        {"amount", false, {"banana", "march", "today", "cherry", "Apple"}},
    };
    for (const auto& order : orders) {
        const ViewPage page{0, 10, order.column, order.descending};
        EXPECT_EQ(notes(m_reports.getViewPage(march, page).value()), order.notes) << order.column;
    }
    // Skipping three of the five sorted rows leaves two, and a limit past the end is no error.
    EXPECT_EQ(notes(m_reports.getViewPage(march, {3, 10, "note", false}).value()),
              QStringList({"march", "today"}));

    m_console->clear();
    EXPECT_FALSE(m_reports.getViewStart({"visits", "noSuchColumn", "date", "yes"}, 2));
    EXPECT_TRUE(m_console->hasLineStartingWith("Error fetching view data from visits: "));
    // The sort column is quoted as well, so an unknown one fails instead of being taken for text.
    // This error has its own wording for the reader of the screen.
    const Result<DbRows> unsorted = m_reports.getViewPage(march, {0, 10, "no\"such", false});
    ASSERT_FALSE(unsorted.has_value());
    EXPECT_TRUE(unsorted.error().what.startsWith("The report's rows could not be read: "));
}

} // namespace

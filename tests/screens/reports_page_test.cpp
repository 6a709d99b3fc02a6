/*
 * Tests the reports page from the list a user may see, through filters and loading, to the grid,
 * the printed PDF and the console. Each test seeds its data, opens a page as administrator or
 * staff and waits for the load to finish before reading rows. The page's session holds the rows as
 * read, while the grid shows formatted text and filler rows, so tests pick one or the other
 * deliberately. Printing is diverted into a PDF in memory, which is read back as text.
 */
#include "db/user_privilege_operations.h"
#include "documents/pdf_text.h"
#include "screens/reports.h"
#include "support/test_database.h"
#include "widgets/commonwidgets.h"
#include "widgets/message_bar.h"
#include "widgets/report_grid_model.h"
#include "widgets/report_printer.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPdfWriter>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOption>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

// The template's catalogue over a few sales; the clock stands at 2025-03-15 10:30.
class ReportsPageTest : public orvanta::test::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // The rates decide how GST Summary groups its rows: one row per rate, 5 and 18.
        m_db.execute(
            "INSERT OR REPLACE INTO tax (taxId, taxName, taxPercentage) VALUES (1, 'GST 18', 18), "
            "(2, 'GST 5', 5)");
        m_db.execute("INSERT INTO products (productId, productName, HSNCode, taxId) VALUES "
                     "(1, 'Rice', '1006', 1), (2, 'Ghee', '0405', 2)");
        // Invoice totals agree with the detail rows below: 118 + 210 = 328 with tax 18 + 10 = 28.
        // One sale lies in March, the month of the test clock, and the other in February, so a
        // month filter can tell them apart.
        m_db.execute("INSERT INTO salesMasters (salesInvoiceId, salesInvoiceDate, salesValue, "
                     "totalTaxAmount) VALUES ('SINV-2025-0001', '2025-03-07 11:00:00', 328, 28), "
                     "('SINV-2025-0002', '2025-02-10 11:00:00', 118, 18)");
        m_db.execute("INSERT INTO salesDetails (salesInvoiceId, productId, quantity, "
                     "sellingPrice, taxId, taxAmount) VALUES ('SINV-2025-0001', 1, 1, 118, 1, 18), "
                     "('SINV-2025-0001', 2, 1, 210, 2, 10), ('SINV-2025-0002', 1, 1, 118, 1, 18)");
        // The new user starts without any privilege. The id is kept for grant() and for signing in
        // as staff.
        m_staff = m_db.insertUser(
            {{}, "9000000001", "Admin", {}, "secret1", {}, {}, "active", "Staff", "Salesman"});
        // Replaces the real printer with a PDF writer over m_printed and counts the calls. The
        // writer is declared after the buffer, so it is destroyed first and its target is still
        // there.
        ReportPrinter::setImplementation([this](QWidget*, const ReportPrinter::Paint& paint) {
            QBuffer buffer(&m_printed);
            buffer.open(QIODevice::WriteOnly);
            QPdfWriter writer(&buffer);
            paint(writer);
            ++m_prints;
        });
    }
    void TearDown() override {
        // The lambda holds this fixture's address, so it is removed before the fixture goes away.
        ReportPrinter::setImplementation({});
        DatabaseTest::TearDown();
    }

    // Sets the staff user's privileges to the given names. A later call replaces the earlier set,
    // which the printing test uses to take a privilege back by leaving it out.
    void grant(const QStringList& names) {
        QList<PrivilegeEntry> entries;
        for (const QString& name : names)
            entries.append({name, true});
        ASSERT_TRUE(UserPrivilegeOperations(m_db).insertUserPrivilegesBatch(entries, m_staff));
    }

    std::unique_ptr<ReportsPage> open(const SignedInUser& user) {
        // The caller owns the page, and the callback it requires does nothing here. Loading has
        // already begun on return, so call waitForData before reading rows.
        auto page = std::make_unique<ReportsPage>(m_db, user, [] {});
        page->resize(1200, 800);
        page->show();
        return page;
    }
    static SignedInUser admin() { return {1, "Admin", "admin"}; }
    SignedInUser staff() const { return {m_staff, "Staff", "Salesman"}; }

    // Returns headings and reports together in display order, as both are entries of the same
    // list.
    static QStringList listTexts(ReportsPage* page) {
        auto* list = page->findChild<QListWidget*>("reportList");
        QStringList texts;
        for (int row = 0; row < list->count(); ++row)
            texts.append(list->item(row)->text());
        return texts;
    }
    static void clickEntry(ReportsPage* page, const QString& text) {
        auto* list = page->findChild<QListWidget*>("reportList");
        // An exact match is needed because "GST Summary" is also part of "Purchase GST Summary".
        const auto items = list->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << text.toStdString();
        // The entry must be scrolled into view first; the rectangle of a hidden entry lies outside
        // the viewport and the click would miss it.
        list->scrollToItem(items.first());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(items.first()).center());
    }
    static void waitForData(ReportsPage* page) {
        // Keeps the event loop running for up to 2 s until the page reports that loading is over.
        QTRY_VERIFY_WITH_TIMEOUT(!page->isLoadingData(), 2000);
    }
    static QAbstractItemModel* grid(ReportsPage* page) {
        return page->findChild<QTableView*>("grid")->model();
    }
    // Finds the column by its header text, so tests don't depend on column order. The row counts
    // from the top of the page on screen: on page 2 of the long report, row 0 is record 101.
    static QString cell(ReportsPage* page, int row, const QString& column) {
        QAbstractItemModel* model = grid(page);
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() == column)
                return model->index(row, c).data().toString();
        ADD_FAILURE() << "no column " << column.toStdString();
        return {};
    }
    static QString message(ReportsPage* page) {
        return page->findChild<MessageBar*>()->lastMessage();
    }
    // Looks up a widget by object name and records a failure carrying that name when there is
    // none, in which case the result is null.
    template <typename T> static T* child(ReportsPage* page, const char* name) {
        T* found = page->findChild<T*>(name);
        EXPECT_TRUE(found) << name;
        return found;
    }

    qint64 m_staff = 0;
    // Holds the PDF that the print implementation writes; m_prints tells whether printing took
    // place at all.
    QByteArray m_printed;
    int m_prints = 0;
};

TEST_F(ReportsPageTest, AdministratorSeesEveryGroupAndTheFirstReportsMonth) {
    auto page = open(admin());
    const QStringList texts = listTexts(page.get());
    // Groups and the reports within them come in alphabetical order, each heading directly before
    // its own reports.
    EXPECT_EQ(texts.mid(0, 8),
              QStringList({"GST", "GST Summary", "HSN Summary", "Purchase GST Summary", "Payments",
                           "Receipts by Method", "Payments by Method", "Purchase"}));
    EXPECT_EQ(texts.size(), 15 + 6) << "fifteen reports under six headings";
    // The first report opens without a click, with its month filter set to the test clock's month.
    EXPECT_EQ(child<QLabel>(page.get(), "reportTitle")->text(), "GST Summary");
    EXPECT_TRUE(child<QToolButton>(page.get(), "printButton")->isVisible());
    EXPECT_EQ(child<QComboBox>(page.get(), "monthBox")->currentText(), "March");
    EXPECT_EQ(child<QComboBox>(page.get(), "yearBox")->currentText(), "2025");
    EXPECT_FALSE(child<QWidget>(page.get(), "fromDate")->isVisible());

    waitForData(page.get());
    // March has one invoice with two rates, hence two rows. Rice sold for 118 including 18 tax, so
    // its taxable value is 100.00. The session counts real rows only.
    ASSERT_EQ(page->session().rows().size(), 2);
    EXPECT_EQ(cell(page.get(), 0, "gstRate"), "5");
    EXPECT_EQ(cell(page.get(), 1, "gstRate"), "18");
    EXPECT_EQ(cell(page.get(), 1, "taxableValue"), "100.00");
    // Empty rows fill the visible height; they hold no text and cannot be edited.
    QAbstractItemModel* model = grid(page.get());
    ASSERT_GT(model->rowCount(), 2);
    EXPECT_EQ(model->index(2, 0).data().toString(), "");
    EXPECT_FALSE(model->flags(model->index(2, 0)) & Qt::ItemIsEditable);
    // A cell can be overtyped on screen, but the edit stays in the grid; the session's row keeps
    // the value that was read.
    EXPECT_TRUE(model->setData(model->index(0, 0), "edited", Qt::EditRole));
    EXPECT_EQ(model->index(0, 0).data().toString(), "edited");
    EXPECT_EQ(page->session().rows()[0].value("monthDate").toString(), "2025-03-01");
}

TEST_F(ReportsPageTest, StaffSeesOnlyTheReportTheyHold) {
    grant({"Sales Register"});
    auto page = open(staff());
    EXPECT_EQ(listTexts(page.get()), QStringList({"Sales", "Sales Register"}));
    // Viewing and printing are separate privileges. Only the report itself was granted, so the
    // print button stays hidden.
    EXPECT_FALSE(child<QToolButton>(page.get(), "printButton")->isVisible());
    EXPECT_TRUE(child<QWidget>(page.get(), "fromDate")->isVisible());
    EXPECT_FALSE(child<QWidget>(page.get(), "monthBox")->isVisible());
    waitForData(page.get());
    // Both dates start at the clock's day, the 15th, on which nothing was sold.
    EXPECT_TRUE(page->session().rows().isEmpty()) << "no sale today";
    EXPECT_TRUE(child<QLabel>(page.get(), "noData")->isVisible());

    auto* from = child<DatePickerField>(page.get(), "fromDate");
    // Moving the start to 1 March makes the range 1 to 15 March. It takes in the sale of the 7th
    // and leaves out the February one.
    from->chooseDate(QDate(2025, 3, 1));
    child<QPushButton>(page.get(), "applyButton")->click();
    waitForData(page.get());
    ASSERT_EQ(page->session().rows().size(), 1);
    EXPECT_EQ(cell(page.get(), 0, "salesInvoiceId"), "SINV-2025-0001");

    // The 16th is one day past the To Date. The page must refuse before it starts a load, which
    // the last check confirms.
    from->chooseDate(QDate(2025, 3, 16));
    child<QPushButton>(page.get(), "applyButton")->click();
    EXPECT_EQ(message(page.get()), "From Date must not be after To Date");
    EXPECT_FALSE(page->isLoadingData());
}

// In a window as wide as a 1366- or a 1920-pixel screen gives it (menu expanded
// or collapsed), each date field shows its whole date and the filters' buttons
// stay in view.
TEST_F(ReportsPageTest, DateFieldsShowTheirWholeDateOnCommonScreens) {
    grant({"Sales Register"});
    // The widths come to 1130, 1275 and 1829 pixels. The narrowest, with the menu expanded, leaves
    // the filters the least room.
    for (const int width : {1366 - 220 - 16, 1366 - 75 - 16, 1920 - 75 - 16}) {
        SCOPED_TRACE(width);
        auto page = open(staff());
        page->resize(width, 600);
        // The layout has to settle at the new size before any widget is measured.
        QApplication::processEvents();
        for (const char* name : {"fromDate", "toDate"}) {
            SCOPED_TRACE(name);
            auto* picker = child<DatePickerField>(page.get(), name);
            picker->chooseDate(QDate(2024, 12, 28));
            auto* field = picker->findChild<QLineEdit*>();
            ASSERT_TRUE(field);
            EXPECT_EQ(field->text(), "28/12/2024");
            // Asks the style for the area where the line edit draws its text, using the same kind
            // of option the widget itself would fill in. The field's total width would count the
            // frame and could pass with a clipped date.
            QStyleOptionFrame option;
            option.initFrom(field);
            option.lineWidth =
                field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field);
            const QRect contents =
                field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
            const int textRoom = contents.width() - field->textMargins().left() -
                                 field->textMargins().right() - 4; // the line edit's own margin
            EXPECT_LE(field->fontMetrics().horizontalAdvance(field->text()), textRoom)
                << "field " << field->width() << " px wide";
        }
        for (const char* name : {"applyButton", "clearButton"}) {
            auto* button = child<QPushButton>(page.get(), name);
            // The button's corner is translated into page coordinates, because its own position is
            // relative to its parent. The whole rectangle must fit, so a half-visible button
            // fails.
            EXPECT_TRUE(
                page->rect().contains(QRect(button->mapTo(page.get(), QPoint()), button->size())))
                << name;
        }
    }
}

TEST_F(ReportsPageTest, NoAccessibleReportShowsItsNotice) {
    // No grant comes before this, so the staff user holds no report at all.
    auto page = open(staff());
    EXPECT_TRUE(child<QLabel>(page.get(), "noReports")->isVisible());
    EXPECT_FALSE(child<QWidget>(page.get(), "filterBox")->isVisible());
}

TEST_F(ReportsPageTest, MonthIsChosenWithTheDropDownAndAppliedOnApply) {
    auto page = open(admin());
    waitForData(page.get());
    clickEntry(page.get(), "Monthly Sales");
    waitForData(page.get());
    EXPECT_EQ(child<QLabel>(page.get(), "reportTitle")->text(), "Monthly Sales");
    EXPECT_EQ(page->session().rows().size(), 1);

    // One step up from March selects February. The filter changes at once, but the rows stay those
    // of March until Apply is clicked.
    QTest::keyClick(child<QComboBox>(page.get(), "monthBox"), Qt::Key_Up);
    EXPECT_EQ(page->session().filters().month, 2);
    EXPECT_EQ(page->session().rows()[0].value("salesInvoiceId").toString(), "SINV-2025-0001")
        << "choosing only stores the value";
    child<QPushButton>(page.get(), "applyButton")->click();
    waitForData(page.get());
    ASSERT_EQ(page->session().rows().size(), 1);
    EXPECT_EQ(cell(page.get(), 0, "salesInvoiceId"), "SINV-2025-0002");

    // Clear puts the month back and loads again by itself; no Apply follows, yet the March sale
    // returns.
    child<QPushButton>(page.get(), "clearButton")->click();
    waitForData(page.get());
    EXPECT_EQ(child<QComboBox>(page.get(), "monthBox")->currentText(), "March");
    EXPECT_EQ(cell(page.get(), 0, "salesInvoiceId"), "SINV-2025-0001");
}

TEST_F(ReportsPageTest, PrintedReportReadsBackFromThePdf) {
    m_db.execute("INSERT INTO company (companyName, companyAddress, contactNumber, companyEmail, "
                 "companyGST) VALUES ('Velmora Stores', 'MG Road, Kochi', '0484 2345678', "
                 "'shop@velmora.in', '32ABCDE1234F1Z5')");
    auto page = open(admin());
    waitForData(page.get());
    // Printing uses the rows already loaded, which is why the test waits for the data first.
    child<QToolButton>(page.get(), "printButton")->click();
    ASSERT_EQ(m_prints, 1);
    EXPECT_TRUE(m_console->contains("=== REPORT: GST Summary ==="));
    EXPECT_TRUE(m_console->contains("Filter: Period: March 2025"));

    const auto pdf = orvanta::test::readPdf(m_printed);
    EXPECT_EQ(pdf.pages, 1);
    EXPECT_TRUE(pdf.pageSize.contains("A4")) << pdf.pageSize.toStdString();
    // The company name and the column headers are expected in capitals although they are stored
    // and named otherwise. The print time is that of the test clock.
    for (const char* expected :
         {"VELMORA STORES", "MG Road, Kochi", "Phone: 0484 2345678", "Email: shop@velmora.in",
          "GST: 32ABCDE1234F1Z5", "GST Summary", "Period: March 2025", "GSTRATE", "INVOICES",
          "Total Records: 2", "Printed on: 2025-03-15 10:30", "Page 1 of 1"})
        EXPECT_TRUE(pdf.text.contains(expected)) << expected << "\n" << pdf.text.toStdString();
    // This is the 18% row: month, rate, one invoice and a taxable value of 100. Text taken from a
    // PDF has varying gaps between columns, so any number of spaces is accepted.
    EXPECT_TRUE(pdf.text.contains(QRegularExpression("2025-03-01 +18 +1 +100")))
        << pdf.text.toStdString();
}

TEST_F(ReportsPageTest, PrintingIsRefusedWithoutThePrivilegeAtTheMomentOfPrinting) {
    // The print right is a privilege of its own, named after the report with " Print" added.
    grant({"GST Summary", "GST Summary Print"});
    auto page = open(staff());
    waitForData(page.get());
    auto* print = child<QToolButton>(page.get(), "printButton");
    ASSERT_TRUE(print->isVisible());
    // Takes the print right away while the page is open. The button is still visible from before,
    // so the click itself has to check the privilege again.
    grant({"GST Summary"});
    print->click();
    EXPECT_EQ(message(page.get()), "You do not have permission to print reports");
    EXPECT_EQ(m_prints, 0);

    grant({"GST Summary", "GST Summary Print"});
    // One step down from March is April, which has no sales. With the right restored, the refusal
    // now comes from the empty result.
    QTest::keyClick(child<QComboBox>(page.get(), "monthBox"), Qt::Key_Down);
    child<QPushButton>(page.get(), "applyButton")->click();
    waitForData(page.get());
    print->click();
    EXPECT_EQ(message(page.get()), "No data to print");
    EXPECT_EQ(m_prints, 0);
}

TEST_F(ReportsPageTest, LongReportsArePagedOnScreenAndOnPaper) {
    m_db.execute("CREATE TABLE numbers (n INTEGER, label TEXT)");
    for (int i = 1; i <= 250; ++i)
        m_db.execute("INSERT INTO numbers VALUES (?, ?)", {i, QStringLiteral("row %1").arg(i)});
    // The group 'AAA' sorts before the others, so this report opens first. Its parameter is 'no',
    // which leaves the page without a filter box.
    m_db.execute("INSERT INTO reports (reportName, viewName, parameter, reportTyp, reportOrder) "
                 "VALUES ('Numbers', 'numbers', 'no', 'AAA', 1)");
    auto page = open(admin());
    waitForData(page.get());
    EXPECT_EQ(child<QLabel>(page.get(), "reportTitle")->text(), "Numbers");
    EXPECT_FALSE(child<QWidget>(page.get(), "filterBox")->isVisible());
    auto* pageLabel = child<QLabel>(page.get(), "pageLabel");
    // 250 rows at 100 a page make three pages, the last with 50. Page 2 therefore starts at 101,
    // and Next is disabled on page 3.
    EXPECT_EQ(pageLabel->text(), "Page 1 of 3");
    EXPECT_EQ(grid(page.get())->rowCount(), ReportGridModel::kPageSize);
    child<QPushButton>(page.get(), "nextPage")->click();
    EXPECT_EQ(pageLabel->text(), "Page 2 of 3");
    EXPECT_EQ(cell(page.get(), 0, "n"), "101");
    child<QPushButton>(page.get(), "nextPage")->click();
    EXPECT_EQ(grid(page.get())->rowCount(), 50);
    EXPECT_FALSE(child<QPushButton>(page.get(), "nextPage")->isEnabled());
    EXPECT_EQ(page->session().rows().size(), ReportGridModel::kPageSize)
        << "only the first page is read when the report loads";

    // A header click orders every row, not the page on screen.
    auto* header = page->findChild<QTableView*>("grid")->horizontalHeader();
    // Clicks 10 pixels inside the first column at half the header's height, clear of the edge
    // where a drag would resize the column.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(0) + 10, header->height() / 2));
    // Sorting goes back to the first page. The click came from page 3, so ordering only the rows
    // on screen would have put 201 first and not 1.
    EXPECT_EQ(pageLabel->text(), "Page 1 of 3");
    const QString first = cell(page.get(), 0, "n");
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(0) + 10, header->height() / 2));
    EXPECT_EQ(QStringList({first, cell(page.get(), 0, "n")}), QStringList({"1", "250"}))
        << "ascending, then descending";
    child<QPushButton>(page.get(), "nextPage")->click();
    // The descending order carries over to the next page: page 1 holds 250 down to 151, so page 2
    // starts at 150.
    EXPECT_EQ(cell(page.get(), 0, "n"), "150");

    // Paper gets all 250 records, although the session holds only the first 100 and page 2 is on
    // screen.
    child<QToolButton>(page.get(), "printButton")->click();
    const auto pdf = orvanta::test::readPdf(m_printed);
    ASSERT_GT(pdf.pages, 1);
    EXPECT_TRUE(pdf.text.contains(QStringLiteral("Page 2 of %1").arg(pdf.pages)));
    EXPECT_TRUE(pdf.text.contains("row 250"));
    EXPECT_TRUE(pdf.text.contains("Total Records: 250"));
    // The header is printed in capitals while the cells say "row 1", so counting "LABEL" counts
    // headers alone.
    EXPECT_EQ(pdf.text.count("LABEL"), pdf.pages) << "the table header repeats on every page";
}

TEST_F(ReportsPageTest, FiguresShowAsMoneyOnScreenOnPaperAndOnTheConsole) {
    // Three at 0.10 with 0.01 tax: sums SQLite hands back as binary fractions.
    m_db.execute("INSERT INTO salesMasters (salesInvoiceId, salesInvoiceDate, salesValue, "
                 "totalTaxAmount) VALUES ('SINV-2025-0003', '2025-03-08 11:00:00', 0.1 * 3, "
                 "0.07)");
    m_db.execute("INSERT INTO salesDetails (salesInvoiceId, productId, quantity, sellingPrice, "
                 "taxId, taxAmount) VALUES ('SINV-2025-0003', 2, 3, 0.1, 2, 0.07)");
    // Finds a number with three or more decimals anywhere in a text. In binary floating point 0.1
    // * 3 becomes 0.30000000000000004, which this catches, while 0.30 passes.
    const QRegularExpression longDecimal(QStringLiteral("\\d\\.\\d{3,}"));
    // Matches only when the whole cell is an amount with exactly two decimals, such as 0.30; a
    // minus sign is allowed.
    const QRegularExpression twoDecimals(QStringLiteral("^-?\\d+\\.\\d\\d$"));
    auto page = open(admin());
    // Monthly Sales reads the Sales Register's view for a month.
    for (const char* report :
         {"GST Summary", "HSN Summary", "Monthly Sales", "Sales by Product", "Sales by Category"}) {
        SCOPED_TRACE(report);
        clickEntry(page.get(), report);
        waitForData(page.get());
        QAbstractItemModel* model = grid(page.get());
        ASSERT_GT(page->session().rows().size(), 0);
        bool sawMoney = false;
        // The limit is the session's row count, because the grid may add empty filler rows that
        // would fail the money pattern.
        for (int row = 0; row < int(page->session().rows().size()); ++row) {
            for (int column = 0; column < model->columnCount(); ++column) {
                const QModelIndex index = model->index(row, column);
                const QString text = index.data().toString();
                const QString name = model->headerData(column, Qt::Horizontal).toString();
                EXPECT_FALSE(longDecimal.match(text).hasMatch())
                    << name.toStdString() << ": " << text.toStdString();
                // These reports don't all have the same money columns. sawMoney makes sure that at
                // least one was checked, so a renamed column can't let the loop pass without
                // testing an amount.
                if (QStringList({"taxableValue", "salesValue", "CGST", "totalTax"})
                        .contains(name)) {
                    sawMoney = true;
                    EXPECT_TRUE(twoDecimals.match(text).hasMatch())
                        << name.toStdString() << ": " << text.toStdString();
                    EXPECT_TRUE(index.data(Qt::TextAlignmentRole).value<Qt::Alignment>() &
                                Qt::AlignRight);
                }
            }
        }
        EXPECT_TRUE(sawMoney);

        // Earlier output is dropped, so the lines checked below belong to this report's print.
        m_console->clear();
        child<QToolButton>(page.get(), "printButton")->click();
        const auto pdf = orvanta::test::readPdf(m_printed);
        EXPECT_FALSE(longDecimal.match(pdf.text).hasMatch()) << pdf.text.toStdString();
        for (const QString& line : m_console->lines())
            EXPECT_FALSE(longDecimal.match(line).hasMatch()) << line.toStdString();
    }
}

} // namespace

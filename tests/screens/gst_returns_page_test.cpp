/*
 * Drives the GST returns page through its buttons against a prepared month of sales, with the
 * clock fixed in November 2025. A test picks a period, presses Check and waits for the reading to
 * end; only then are the tables compared and the exports tried. The folder picker is replaced by a
 * function, so exports land in a temporary folder without a dialog. That picker is static and
 * outlives the page, which is why it is put back after each test.
 */
#include "platform/clock.h"
#include "screens/gst_returns_page.h"
#include "support/gst_month.h"
#include "support/shown_message.h"
#include "support/test_database.h"
#include "widgets/commonwidgets.h"

#include <QComboBox>
#include <QDir>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

class GstReturnsScreen : public orvanta::test::DatabaseTest {
protected:
    // The clock is fixed before the page is built, so the periods the page offers do not depend on
    // the day the tests run; October and September 2025 must be among them.
    void SetUp() override {
        DatabaseTest::SetUp();
        orvanta::test::buildGstMonth(m_db);
        Clock::setFixed(QDateTime(QDate(2025, 11, 10), QTime(9, 0)));
        m_page = std::make_unique<GstReturnsPage>(m_db, [] {});
        m_page->resize(1200, 900);
        m_page->show();
    }
    // The page goes first because it works on m_db, which the base class tears down. The picker is
    // emptied because it captures locals of the test body by reference.
    void TearDown() override {
        m_page.reset();
        GstReturnsPage::setFolderPicker({});
        DatabaseTest::TearDown();
    }

    // Finds a button by its accessible name. A miss records a failure but returns null, which
    // callers here use without a check.
    QPushButton* button(const QString& text) {
        for (auto* b : m_page->findChildren<QPushButton*>())
            if (b->accessibleName() == text)
                return b;
        ADD_FAILURE() << "no button " << text.toStdString();
        return nullptr;
    }
    QTableWidget* table(const QString& name) { return m_page->findChild<QTableWidget*>(name); }

    // findData gives -1 for a period that is not offered, hence the check before selecting. The
    // page is read in the background, and the Check button being enabled again marks the end, with
    // up to 20 seconds allowed.
    void checkPeriod(const QString& period) {
        auto* combo = m_page->findChild<StandardDropdown*>("gstPeriod")->comboBox();
        const int index = combo->findData(period);
        ASSERT_GE(index, 0) << period.toStdString();
        combo->setCurrentIndex(index);
        QTest::mouseClick(button("Check"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(button("Check")->isEnabled(), 20000);
    }

    std::unique_ptr<GstReturnsPage> m_page;
};

TEST_F(GstReturnsScreen, ChecksAPeriodBehindTheWindowAndExportsBothReturns) {
    // Exporting depends on a finished check, so the button starts out disabled.
    EXPECT_FALSE(button("Export GSTR-1")->isEnabled()) << "nothing read yet";
    checkPeriod("2025-10");
    EXPECT_FALSE(m_page->findChild<QProgressBar*>()->isVisible());
    QTableWidget* problems = table("Check list");
    ASSERT_EQ(problems->rowCount(), 3);
    EXPECT_EQ(problems->item(0, 0)->text(), "SINV-2025-0002");
    QTableWidget* totals = table("Section totals");
    ASSERT_GE(totals->rowCount(), 2);
    EXPECT_EQ(totals->item(0, 0)->text(), "b2b");
    EXPECT_EQ(totals->item(0, 1)->text(), "3");
    EXPECT_EQ(totals->item(0, 2)->text(), "3900.00");
    EXPECT_EQ(totals->item(1, 0)->text(), "b2cl");
    EXPECT_EQ(totals->item(1, 3)->text(), "18000.00");
    EXPECT_EQ(table("GSTR-3B")->item(0, 3)->text(), "104383.90");

    QTemporaryDir target;
    GstReturnsPage::setFolderPicker([&target](QWidget*) { return target.path(); });
    QTest::mouseClick(button("Export GSTR-1"), Qt::LeftButton);
    EXPECT_TRUE(QFile::exists(target.path() + "/gstr1-2025-10/b2b.csv"));
    EXPECT_TRUE(QFile::exists(target.path() + "/gstr1-2025-10/problems.csv"));
    EXPECT_TRUE(orvanta::test::shownMessage(m_page.get())
                    .startsWith("GSTR-1 written to " +
                                QDir::toNativeSeparators(target.path() + "/gstr1-2025-10")));
    QTest::mouseClick(button("Export GSTR-3B"), Qt::LeftButton);
    EXPECT_TRUE(QFile::exists(target.path() + "/gstr3b-2025-10/gstr3b.csv"));

    // A folder that cannot be written is named where the user acts.
    const QString missing = target.path() + "/gone";
    // Same button, but the picker now names a folder that was not created, so the export has to
    // fail and say where.
    GstReturnsPage::setFolderPicker([&missing](QWidget*) { return missing; });
    QTest::mouseClick(button("Export GSTR-1"), Qt::LeftButton);
    EXPECT_TRUE(orvanta::test::shownMessage(m_page.get())
                    .startsWith("The folder " + QDir::toNativeSeparators(missing)));
}

TEST_F(GstReturnsScreen, AnotherPeriodMustBeCheckedBeforeItIsExportedAndAnEmptyOneSaysSo) {
    checkPeriod("2025-10");
    auto* combo = m_page->findChild<StandardDropdown*>("gstPeriod")->comboBox();
    // Selecting another period without pressing Check is enough to withdraw the export: the
    // figures in view belong to October.
    combo->setCurrentIndex(combo->findData("2025-09"));
    EXPECT_FALSE(button("Export GSTR-1")->isEnabled());
    checkPeriod("2025-09");
    EXPECT_EQ(table("Check list")->rowCount(), 0);
    EXPECT_EQ(m_page->findChild<QLabel*>("gstSummary")->text(),
              "No sales in September 2025: the files hold only their headers.");
    // A period without sales is still a valid result, so it can be exported once it has been
    // checked.
    EXPECT_TRUE(button("Export GSTR-1")->isEnabled());
}

} // namespace

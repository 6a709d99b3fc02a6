/*
 * Drives the company page through its widgets and checks the button texts, the callbacks and the
 * stored row. A first save inserts the company and turns the page into an update form, so later
 * saves change the same row. Saving is reached by the button or by F2 through a ShortcutWrapper,
 * and closing depends on an optional callback.
 */
#include "screens/company.h"
#include "support/test_database.h"
#include "widgets/commonwidgets.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

class CompanyPageTest : public orvanta::test::DatabaseTest {
protected:
    // Finds the child by its object name and gives null when no field of this type has it.
    StandardTextField* field(CompanyPage& page, const char* name) {
        return page.findChild<StandardTextField*>(name);
    }
};

TEST_F(CompanyPageTest, SaveThenUpdateWithTrimmedNameAndSummary) {
    int saved = 0;
    int savedAgain = 0;
    CompanyPage page(
        m_db, [&] { ++saved; }, [&] { ++savedAgain; });
    auto* save = page.findChild<QPushButton*>("saveButton");
    EXPECT_EQ(save->text(), "Save");
    EXPECT_EQ(save->toolTip(), "Save (F2)");

    field(page, "companyName")->setText("  Anand Stores  ");
    // Keys go to the inner line edit one by one, as typing does, so the x is filtered out on its
    // way in.
    QTest::keyClicks(field(page, "contactNumber")->lineEdit(), "98x47");
    EXPECT_EQ(field(page, "contactNumber")->text(), "9847") << "letters are dropped";
    save->click();

    // The first save runs both callbacks, once each.
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(savedAgain, 1);
    EXPECT_EQ(save->text(), "Update");
    EXPECT_EQ(save->toolTip(), "Update (F2)");
    EXPECT_EQ(field(page, "companyName")->text(), "Anand Stores");
    EXPECT_TRUE(page.summaryText().contains("Name: Anand Stores"));
    EXPECT_TRUE(page.summaryText().contains("Email: -"));

    field(page, "companyGST")->setText("32ABCDE1234F1Z9");
    save->click();
    // The second click must update: a second insert would make this count 2.
    EXPECT_EQ(count("SELECT * FROM company"), 1);
    EXPECT_TRUE(page.summaryText().contains("GST: 32ABCDE1234F1Z9"));
}

TEST_F(CompanyPageTest, EmptyNameSavesNothingAndF2SavesLikeTheButton) {
    int saved = 0;
    auto* page = new CompanyPage(m_db, [&] { ++saved; });
    ShortcutWrapper wrapper(
        page, [page] { page->saveCompany(); }, [page] { page->closePage(); });
    wrapper.show();
    // Key focus and shortcuts depend on an active window, so the test waits for that before
    // pressing F2.
    QApplication::setActiveWindow(&wrapper);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&wrapper));
    auto* name = page->findChild<StandardTextField*>("companyName");
    name->setFocus();
    QTest::keyClick(name->lineEdit(), Qt::Key_F2);
    // The empty name stops the save before the callback and flags the field; the same key then
    // succeeds once a name is typed.
    EXPECT_EQ(saved, 0);
    EXPECT_TRUE(name->errorFlag());
    QTest::keyClicks(name->lineEdit(), "Anand Stores");
    QTest::keyClick(name->lineEdit(), Qt::Key_F2);
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(count("SELECT * FROM company WHERE companyName = 'Anand Stores'"), 1);
}

TEST_F(CompanyPageTest, CloseWithoutAnActionOnlyPrintsItsLine) {
    CompanyPage page(m_db, [] {});
    page.closePage();
    EXPECT_TRUE(m_console->contains("⚠️ No Navigator to pop — Close action ignored."));
    int closes = 0;
    // The close action is the fourth argument, so an empty function fills the third place.
    CompanyPage closable(
        m_db, [] {}, {}, [&] { ++closes; });
    closable.closePage();
    EXPECT_EQ(closes, 1);
}

} // namespace

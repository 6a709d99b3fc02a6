/*
 * Exercises the workspace from privileges to window handling on a test database. WorkspaceTest
 * stores a company or user where a test needs one, opens a HomePage directly for a chosen
 * SignedInUser, and compares what the sidebar, quick entries, header and message bar show.
 * Privileges come from database rows, so tests that change them call refresh() before looking
 * again. The company record matters most: until one is saved, the workspace holds the user at the
 * company window. MainWindowTitleTest goes through OrvantaApp instead, since the title has to last
 * across screens.
 */
#include "app/homepage.h"
#include "app/menu_entries.h"
#include "app/orvanta_app.h"
#include "app/sidebar.h"
#include "app/work_area.h"
#include "app/workspace_header.h"
#include "db/master_data_operations.h"
#include "db/user_privilege_operations.h"
#include "screens/company.h"
#include "support/test_database.h"
#include "widgets/commonwidgets.h"
#include "widgets/message_bar.h"
#include "widgets/page_window_frame.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

class WorkspaceTest : public orvanta::test::DatabaseTest {
protected:
    // Tests of the ordinary workspace call this before openHome(), as the company window would
    // otherwise open by itself.
    void addCompany() {
        ASSERT_TRUE(CompanyOperations(m_db).insertCompany("Anand Stores", "MG Road", "98470", "",
                                                          "32ABCDE1234F1Z5"));
    }
    qint64 addUser(const QString& type, const QList<PrivilegeEntry>& privileges) {
        NewUser user;
        user.userName = "Meera";
        user.password = "secret";
        user.status = "active";
        user.userType = type;
        // The user is stored first because the privilege rows are written under the id this
        // returns.
        const qint64 id = m_db.insertUser(user);
        UserPrivilegeOperations(m_db).insertUserPrivilegesBatch(privileges, id);
        return id;
    }
    std::unique_ptr<HomePage> openHome(const SignedInUser& user, QSize size = {1920, 1080}) {
        // The caller owns the workspace. As a local of the test body it is destroyed before
        // TearDown, while the database is still there.
        auto home = std::make_unique<HomePage>(m_db, user);
        home->resize(size);
        home->show();
        // Lets layout and painting run, so that sizes and visibility can be read straight away.
        QCoreApplication::processEvents(); // the first frame
        return home;
    }
    SignedInUser admin() { return {1, "Admin", "admin"}; }
};

TEST_F(WorkspaceTest, AdministratorInAnyCapitalisationHoldsEveryPrivilege) {
    for (const char* type : {"admin", "Admin", "ADMIN"}) {
        // The list of privilege rows is empty, so whatever is granted comes from the user type
        // alone.
        const PrivilegeSet privileges(SignedInUser{9, "x", type}, {});
        for (const MenuEntry& entry : menuEntries())
            EXPECT_TRUE(privileges.grants(entry.privilege))
                << type << " " << entry.key.toStdString();
    }
}

TEST_F(WorkspaceTest, OnlyTheFirstMatchingRowWithExactlyYGrants) {
    const qint64 id = addUser("Manager", {{"Company", true}, {"Sales", false}});
    // Written in SQL because the batch call takes only true or false. It adds a lower-case y, and
    // a second company row that refuses what the first one grants.
    m_db.execute("INSERT INTO userPrivilages (processName, privilage, userId) VALUES "
                 "('Products', 'y', ?), ('company', 'N', ?)",
                 {id, id});
    const PrivilegeSet privileges(SignedInUser{id, "Meera", "Manager"},
                                  UserPrivilegeOperations(m_db).getUserPrivileges(id).value());
    EXPECT_TRUE(privileges.grants("company")) << "names compare without case; first row wins";
    EXPECT_FALSE(privileges.grants("Sales"));
    EXPECT_FALSE(privileges.grants("products")) << "lower-case y grants nothing";
    // Brand has no row at all, which refuses just as a row without the Y does.
    EXPECT_FALSE(privileges.grants("Brand"));
}

TEST_F(WorkspaceTest, MenuFollowsPrivilegesAtTheNextRedraw) {
    addCompany();
    const qint64 id = addUser("Salesman", {});
    auto home = openHome({id, "Meera", "Salesman"});
    EXPECT_FALSE(home->sidebar()->isEntryVisible("company"));
    EXPECT_FALSE(home->workArea()->isQuickEntryVisible("company"));
    // Changing the password and logging out stay on offer to a user with no privilege rows at all.
    EXPECT_FALSE(home->sidebar()->findChild<QToolButton*>("changePassword")->isHidden());
    EXPECT_FALSE(home->sidebar()->findChild<QToolButton*>("sidebarLogout")->isHidden());

    UserPrivilegeOperations(m_db).insertUserPrivilegesBatch({{"Company", true}}, id);
    home->refresh();
    EXPECT_TRUE(home->sidebar()->isEntryVisible("company"));
    EXPECT_TRUE(home->workArea()->isQuickEntryVisible("company"));
}

// A 1366×768 laptop, and the same screen less a title bar and taskbar: every
// entry the administrator has sits whole inside the sidebar without scrolling,
// under its section, its name uncut when expanded and whole in its tooltip
// and accessible name when collapsed.
TEST_F(WorkspaceTest, EveryMenuEntryFitsA1366By768ScreenUncut) {
    addCompany();
    // The second height leaves 78 pixels for the title bar and taskbar.
    for (const QSize size : {QSize(1366, 768), QSize(1366, 690)}) {
        SCOPED_TRACE(size.height());
        auto home = openHome(admin(), size);
        Sidebar* sidebar = home->sidebar();
        auto* scroll = sidebar->findChild<QScrollArea*>("menuScroll");
        ASSERT_TRUE(scroll);
        for (const bool expanded : {true, false}) {
            SCOPED_TRACE(expanded ? "expanded" : "collapsed");
            // The button flips the state, so it is clicked only when the sidebar is not yet in the
            // wanted one.
            if (sidebar->isExpanded() != expanded)
                QTest::mouseClick(sidebar->findChild<QToolButton*>("sidebarToggle"),
                                  Qt::LeftButton);
            ASSERT_EQ(sidebar->isExpanded(), expanded);
            // The new width reaches the buttons when the layout runs; before that their geometry
            // would still be the old one.
            QCoreApplication::processEvents();
            // A scroll bar whose maximum is 0 has nowhere to go: the content is no taller than the
            // view.
            EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0) << "nothing below the fold";

            QList<QToolButton*> controls;
            for (const MenuEntry& entry : menuEntries())
                controls.append(sidebar->entryButton(entry.key));
            // These four are actions and not menu entries, so they are added by object name to be
            // measured like the rest.
            for (const char* action :
                 {"backupNow", "restoreBackup", "changePassword", "sidebarLogout"})
                controls.append(sidebar->findChild<QToolButton*>(action));
            for (QToolButton* button : controls) {
                const QString name = button->accessibleName();
                SCOPED_TRACE(name.toStdString());
                ASSERT_TRUE(button->isVisible());
                // Gives the button's rectangle in the sidebar's coordinates, so one test covers
                // all four edges.
                const QRect inSidebar(button->mapTo(sidebar, QPoint()), button->size());
                EXPECT_TRUE(sidebar->rect().contains(inSidebar));
                // Buttons placed directly on the sidebar lie outside the scroll area. mapTo()
                // needs the viewport to be an ancestor, so it is asked only for the others.
                if (button->parentWidget() != sidebar) {
                    const QRect inView(button->mapTo(scroll->viewport(), QPoint()), button->size());
                    EXPECT_TRUE(scroll->viewport()->rect().contains(inView));
                }
                // A button narrower or lower than its size hint would have to cut its text or
                // icon.
                EXPECT_LE(button->sizeHint().width(), button->width()) << "label cut";
                EXPECT_LE(button->sizeHint().height(), button->height()) << "label cut";
                EXPECT_EQ(button->toolTip(), name);
                EXPECT_EQ(button->toolButtonStyle(),
                          expanded ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
                // The text is compared only when expanded; when collapsed, the tooltip and the
                // accessible name checked above have to carry it.
                if (expanded) {
                    EXPECT_EQ(button->text(), name);
                }
            }

            // Each section's heading sits above its first entry.
            QStringList headings;
            for (auto* label : sidebar->findChildren<QLabel*>())
                if (label->objectName().startsWith("section_") && label->isVisible()) {
                    // Taken from the accessible name, which has to hold the section's name in both
                    // states of the sidebar.
                    headings << label->accessibleName();
                    const MenuEntry* first = nullptr;
                    // Keeps the first entry of this section in menu order; the later ones are
                    // passed over because first is then set.
                    for (const MenuEntry& entry : menuEntries())
                        if (!first && entry.section == label->accessibleName())
                            first = &entry;
                    ASSERT_TRUE(first);
                    // y() counts from the parent's top edge, so this compares positions within the
                    // same menu list.
                    EXPECT_LT(label->y(), sidebar->entryButton(first->key)->y());
                    if (expanded) {
                        EXPECT_EQ(label->text(), label->accessibleName());
                    }
                }
            // The order counts too: the labels are listed in the order in which the sidebar holds
            // them as children.
            EXPECT_EQ(headings, QStringList({"Masters", "Billing", "Money Owed", "Reports"}));
        }
    }
}

// A section whose entries the user may open none of shows no heading.
TEST_F(WorkspaceTest, SectionHeadingsFollowTheEntriesShown) {
    addCompany();
    const qint64 id = addUser("Salesman", {{"Sales", true}});
    auto home = openHome({id, "Meera", "Salesman"}, {1366, 768});
    // Reads the labels anew on each call, so the same question can be asked before and after the
    // refresh.
    auto shown = [&home] {
        QStringList headings;
        for (auto* label : home->sidebar()->findChildren<QLabel*>())
            if (label->objectName().startsWith("section_") && label->isVisible())
                headings << label->accessibleName();
        return headings;
    };
    EXPECT_EQ(shown(), QStringList({"Billing"}));
    // Sales is passed again together with Payable, so the call states the full set the user should
    // hold.
    UserPrivilegeOperations(m_db).insertUserPrivilegesBatch({{"Sales", true}, {"Payable", true}},
                                                            id);
    home->refresh();
    EXPECT_EQ(shown(), QStringList({"Billing", "Money Owed"}));
}

TEST_F(WorkspaceTest, HeaderShowsTheCompanyClockAndUser) {
    addCompany();
    auto home = openHome(admin());
    EXPECT_EQ(home->header()->companyText(), "Anand Stores\nGST: 32ABCDE1234F1Z5");
    // Expecting one exact second works only with a clock that the test setup holds at that moment.
    EXPECT_EQ(home->header()->clockText(), "March 15, 2025 | 10:30:00 AM");
    // 21:07:09 becomes 09:07:09 PM, and the 5th is written as 05: day and hour keep two digits.
    EXPECT_EQ(WorkspaceHeader::formatClock(QDateTime(QDate(2025, 3, 5), QTime(21, 7, 9))),
              "March 05, 2025 | 09:07:09 PM");
}

TEST_F(WorkspaceTest, OpeningAnOpenKeyBringsItForwardAndClosingActivatesTheOneBehind) {
    addCompany();
    auto home = openHome(admin());
    home->openEntry("company");
    PageWindowFrame* first = home->frameFor("company");
    ASSERT_TRUE(first);
    EXPECT_FALSE(home->sidebar()->isExpanded()) << "a wide workspace collapses the sidebar";
    home->openEntry("company");
    EXPECT_EQ(home->windows().windows().size(), 1);
    // The same pointer as before shows that the window was brought forward, not closed and built
    // again.
    EXPECT_EQ(home->frameFor("company"), first);
    EXPECT_TRUE(first->isActive());
    EXPECT_TRUE(home->sidebar()->entryButton("company")->isChecked());

    home->closePage("company");
    EXPECT_FALSE(home->frameFor("company"));
    // It was the only window, so with it closed no key is active and its sidebar button is no
    // longer checked.
    EXPECT_TRUE(home->windows().activeKey().isEmpty());
    EXPECT_FALSE(home->sidebar()->entryButton("company")->isChecked());
}

TEST_F(WorkspaceTest, MinimisedWindowsGoToTheBarAndComeBack) {
    addCompany();
    auto home = openHome(admin());
    home->openEntry("company");
    home->minimise("company");
    EXPECT_TRUE(home->frameFor("company")->isHidden());
    // The bar's button is named after the window's key, with "tab_" in front.
    auto* tab = home->workArea()->findChild<QPushButton*>("tab_company");
    ASSERT_TRUE(tab);
    EXPECT_FALSE(home->workArea()->minimisedBar()->isHidden());
    QTest::mouseClick(tab, Qt::LeftButton);
    EXPECT_FALSE(home->frameFor("company")->isHidden());
    // The bar shows only while it has a window to hold; the last one coming back hides it.
    EXPECT_TRUE(home->workArea()->minimisedBar()->isHidden());
}

TEST_F(WorkspaceTest, MaximisedWindowIsDrawnInsideTheWorkArea) {
    addCompany();
    auto home = openHome(admin());
    PageContent sales = makePageContent(new QWidget(), "sales", "Sales", {1920, 1080});
    home->presentPage(sales);
    // The page is given 1920×1080, the size of the whole workspace, yet its frame starts 8 pixels
    // in from the work area's corner and is only 1829×952, leaving room for the sidebar and
    // header.
    EXPECT_EQ(home->frameFor("sales")->geometry(), QRect(8, 8, 1829, 952));
}

TEST_F(WorkspaceTest, WithoutACompanyTheCompanyWindowOpensByItselfUntilSaved) {
    auto home = openHome(admin());
    // Runs the event loop for a moment so that the company window can open by itself.
    QTest::qWait(10);
    ASSERT_TRUE(home->frameFor("company"));
    EXPECT_FALSE(home->hasCompanyData());
    // With this attribute mouse events pass the sidebar by, so its entries can be seen but not
    // clicked.
    EXPECT_TRUE(home->sidebar()->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(home->sidebar()->isEntryVisible("company")) << "shown dimmed, untested";
    EXPECT_FALSE(home->workArea()->isQuickEntryVisible("company"));

    home->openEntry("company");
    // Asking for an entry in this state gives a message, even when it is the company entry itself.
    EXPECT_EQ(home->messages()->lastMessage(), "Please complete company information first");

    auto* page = home->frameFor("company")->findChild<CompanyPage*>();
    ASSERT_TRUE(page);
    page->findChild<StandardTextField*>("companyName")->setText("Anand Stores");
    // Only the name is filled in. Saving must unlock the workspace at once, without a refresh()
    // from the test, and the header then shows no GST line.
    page->saveCompany();
    EXPECT_TRUE(home->hasCompanyData());
    EXPECT_FALSE(home->sidebar()->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(home->header()->companyText(), "Anand Stores");
}

TEST_F(WorkspaceTest, ChangePasswordMessages) {
    addCompany();
    auto home = openHome(admin());
    home->showChangePassword();
    // Found right after the call, so the dialog is opened without blocking the caller.
    auto* dialog = home->findChild<QDialog*>("changePasswordDialog");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->findChild<QLabel*>("dialogTitle")->text(), "Change Password");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(dialog)->text(QAccessible::Name),
              "Change Password");
    // One whole attempt: fills the three fields, clicks Update and returns the message that
    // followed. The same dialog serves all attempts, so each refusal has to leave it open.
    auto type = [&](const char* current, const char* next, const char* confirm) {
        dialog->findChild<QLineEdit*>("currentPassword")->setText(current);
        dialog->findChild<QLineEdit*>("newPassword")->setText(next);
        dialog->findChild<QLineEdit*>("confirmPassword")->setText(confirm);
        dialog->findChild<QPushButton*>("updateButton")->click();
        return home->messages()->lastMessage();
    };
    // After this empty field, the next three attempts break one rule each: the confirmation
    // differs, "abc" has three characters where four are needed, and the current password is
    // wrong.
    EXPECT_EQ(type("", "abcd", "abcd"), "All fields are required");
    EXPECT_EQ(type("470865", "abcd", "abce"), "Passwords do not match");
    EXPECT_EQ(type("470865", "abc", "abc"), "Password must be at least 4 characters");
    EXPECT_EQ(type("wrong", "abcd", "abcd"), "Current password is incorrect");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(type("470865", "abcd", "abcd"), "Password changed successfully");
    EXPECT_FALSE(dialog->isVisible());
    // Signing in with the new password proves that the database changed, not just the message.
    EXPECT_TRUE(m_db.login("Admin", "abcd"));
}

} // namespace

namespace {

class MainWindowTitleTest : public orvanta::test::DatabaseTest {};

TEST_F(MainWindowTitleTest, CarriesTheProgramAndTheShopsName) {
    OrvantaApp app(m_db);
    EXPECT_EQ(app.windowTitle(), "Orvanta") << "no shop yet";
    // Stored after the application was built, so the title can only pick up the name when a screen
    // is shown later.
    ASSERT_TRUE(CompanyOperations(m_db).insertCompany("Kochi Chai House", "", "", "", ""));
    app.showHome({1, "Admin", "admin"});
    EXPECT_EQ(app.windowTitle(), "Orvanta — Kochi Chai House");
    app.showLogin();
    // Going back to the login page keeps the shop's name, as it belongs to the installation and
    // not to the signed-in user.
    EXPECT_EQ(app.windowTitle(), "Orvanta — Kochi Chai House");
}

} // namespace

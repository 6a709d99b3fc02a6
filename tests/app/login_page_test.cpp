/*
 * Drives the login page and the application root through their widgets on a test database.
 * LoginPageTest adds one active user, fills the fields, clicks Login, and reads the outcome from
 * the signedIn signal and from the message dialog under the page. ApplicationRootTest goes through
 * OrvantaApp and reads each change of screen from currentScreen(). Widgets are looked up by object
 * name, so those names are part of what the tests depend on.
 */
#include "app/homepage.h"
#include "app/login_page.h"
#include "app/orvanta_app.h"
#include "support/test_database.h"
#include "widgets/message_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

class LoginPageTest : public orvanta::test::DatabaseTest {
protected:
    void SetUp() override {
        // The base class goes first because the user is inserted through m_db.
        DatabaseTest::SetUp();
        NewUser user;
        user.userName = "Meera";
        user.contactNumber = "9000000001";
        user.password = "secret";
        user.status = "active";
        user.userType = "Salesman";
        m_db.insertUser(user);
        m_page = std::make_unique<LoginPage>(m_db);
        m_page->show();
    }
    void TearDown() override {
        // The page was built on m_db, so it goes before the base class tears down.
        m_page.reset();
        DatabaseTest::TearDown();
    }
    QLineEdit* field(const char* name) { return m_page->findChild<QLineEdit*>(name); }
    // setText() fills the fields without key events, so the click is the only thing that can
    // submit them.
    void signIn(const QString& name, const QString& password) {
        field("nameField")->setText(name);
        field("passwordField")->setText(password);
        QTest::mouseClick(m_page->findChild<QPushButton*>("loginButton"), Qt::LeftButton);
    }
    // The one open message dialog's title and text.
    std::pair<QString, QString> openMessage() {
        // A closed dialog may still be a child of the page, so only a visible one counts. With
        // none open the result is two empty strings, which fails a comparison.
        const auto dialogs = m_page->findChildren<MessageDialog*>();
        for (MessageDialog* dialog : dialogs)
            if (dialog->isVisible())
                return {dialog->windowTitle(), dialog->message()};
        return {};
    }

    std::unique_ptr<LoginPage> m_page;
};

TEST_F(LoginPageTest, ControlsCarryTheirLabelsAsAccessibleNames) {
    EXPECT_EQ(field("nameField")->accessibleName(), "Username or Contact Number");
    EXPECT_EQ(field("passwordField")->accessibleName(), "Password");
    EXPECT_EQ(m_page->findChild<QPushButton*>("loginButton")->accessibleName(), "Login");
    EXPECT_TRUE(m_page->isPasswordHidden());
    EXPECT_EQ(field("passwordField")->echoMode(), QLineEdit::Password);
}

TEST_F(LoginPageTest, EmptyInputAsksForBoth) {
    // A name of three spaces counts as empty, just like no name at all.
    const std::pair<QString, QString> cases[] = {{"", "secret"}, {"   ", "secret"}, {"Meera", ""}};
    for (const auto& [name, password] : cases) {
        QSignalSpy spy(m_page.get(), &LoginPage::signedIn);
        signIn(name, password);
        EXPECT_EQ(openMessage(),
                  std::make_pair(QString("Error"),
                                 QString("Please enter both username/contact and password")));
        EXPECT_EQ(spy.count(), 0);
        // Deleted at once, so that the next round cannot read this round's message.
        qDeleteAll(m_page->findChildren<MessageDialog*>());
    }
}

TEST_F(LoginPageTest, WrongPasswordFailsAndKeepsTheTypedText) {
    QSignalSpy spy(m_page.get(), &LoginPage::signedIn);
    // The leading space makes this a different password: it must not be trimmed away, unlike the
    // spaces around the name in the next test.
    signIn("Meera", " secret");
    EXPECT_EQ(openMessage(),
              std::make_pair(QString("Login Failed"),
                             QString("Invalid username/contact number or password.")));
    EXPECT_EQ(field("nameField")->text(), "Meera");
    EXPECT_EQ(field("passwordField")->text(), " secret");
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(LoginPageTest, ContactNumberSignsInAsTheUserName) {
    QSignalSpy spy(m_page.get(), &LoginPage::signedIn);
    signIn("  9000000001 ", "secret");
    ASSERT_EQ(spy.count(), 1);
    // The first index picks the emission, the second its argument. The user carries the stored
    // name, not the number that was typed.
    const auto user = spy.at(0).at(0).value<SignedInUser>();
    EXPECT_EQ(user.userName, "Meera");
    EXPECT_EQ(user.userType, "Salesman");
    EXPECT_GT(user.userId, 0);
}

TEST_F(LoginPageTest, EnterInNameMovesToPasswordAndEnterInPasswordDoesNotSignIn) {
    QSignalSpy spy(m_page.get(), &LoginPage::signedIn);
    // QApplication::focusWidget() is null while no window of the program is active, so the focus
    // checks need this wait.
    QApplication::setActiveWindow(m_page.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_page.get()));
    field("nameField")->setFocus();
    QTest::keyClicks(field("nameField"), "Meera");
    QTest::keyClick(field("nameField"), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), field("passwordField"));
    QTest::keyClicks(field("passwordField"), "secret");
    QTest::keyClick(field("passwordField"), Qt::Key_Return);
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(LoginPageTest, EyeButtonTogglesAndTwiceReturnsToHidden) {
    field("passwordField")->setText("secret");
    auto* eye = m_page->findChild<QToolButton*>("passwordVisibilityButton");
    QTest::mouseClick(eye, Qt::LeftButton);
    EXPECT_FALSE(m_page->isPasswordHidden());
    QTest::mouseClick(eye, Qt::LeftButton);
    EXPECT_TRUE(m_page->isPasswordHidden());
    // Toggling changes only how the text is drawn, not the text.
    EXPECT_EQ(field("passwordField")->text(), "secret");
}

class ApplicationRootTest : public orvanta::test::DatabaseTest {};

TEST_F(ApplicationRootTest, SignInShowsTheWorkspaceAndLogoutAFreshLogin) {
    OrvantaApp app(m_db);
    app.show();
    auto* login = qobject_cast<LoginPage*>(app.currentScreen());
    ASSERT_TRUE(login);
    // This test adds no user; it relies on the Admin account already being in the test database.
    login->findChild<QLineEdit*>("nameField")->setText("Admin");
    login->findChild<QLineEdit*>("passwordField")->setText("470865");
    login->login();

    auto* home = qobject_cast<HomePage*>(app.currentScreen());
    ASSERT_TRUE(home);
    EXPECT_EQ(home->findChild<QLabel*>("userNameLabel")->text(), "Admin");
    EXPECT_EQ(home->user().userType, "admin");

    QTest::mouseClick(home->findChild<QToolButton*>("headerLogout"), Qt::LeftButton);
    // Fetched again, since logging out puts a new page in place and the first one may be gone. The
    // empty name field shows that nothing was carried over.
    auto* fresh = qobject_cast<LoginPage*>(app.currentScreen());
    ASSERT_TRUE(fresh);
    EXPECT_TRUE(fresh->findChild<QLineEdit*>("nameField")->text().isEmpty());
}

TEST_F(ApplicationRootTest, ReturningToLoginClosesOpenDialogs) {
    OrvantaApp app(m_db);
    app.show();
    auto* login = qobject_cast<LoginPage*>(app.currentScreen());
    login->login(); // empty fields: the error dialog opens
    // Becomes null if the dialog is deleted, so the check below may look at it whether it was
    // deleted or only hidden.
    QPointer<MessageDialog> dialog = login->findChild<MessageDialog*>();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(dialog->isVisible());

    app.showLogin();
    // Objects given to deleteLater() wait for the event loop; this deletes them now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!dialog || !dialog->isVisible());
    // Only the address is compared, as the old page may already be deleted.
    EXPECT_NE(app.currentScreen(), login);
    EXPECT_TRUE(qobject_cast<LoginPage*>(app.currentScreen()));
}

} // namespace

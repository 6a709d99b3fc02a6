/*
 * Runs the main window, which swaps between the login page and the workspace. Signals drive the
 * change: signedIn leads to showHome(), logoutRequested leads back to showLogin(), and both go
 * through replaceScreen(), which clears away the old screen and its dialogs. A timer meanwhile
 * asks the database whether a backup was restored elsewhere and, if so, forces a new login. The
 * window title follows the shop's name, read again at each change of screen.
 */
#include "app/orvanta_app.h"

#include "app/homepage.h"
#include "app/login_page.h"
#include "db/db_error.h"
#include "db/db_helper.h"
#include "db/master_data_operations.h"
#include "platform/console.h"
#include "widgets/message_dialog.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>

namespace orvanta {

OrvantaApp::OrvantaApp(DBHelper& db, QWidget* parent)
    : QMainWindow(parent), m_db(db), m_navigator(new QStackedWidget(this)),
      m_workText(new QLabel(this)), m_workProgress(new QProgressBar(this)),
      m_restoreWatch(new QTimer(this)) {
    setObjectName(QStringLiteral("orvantaApp"));
    setCentralWidget(m_navigator);
    m_workText->setObjectName(QStringLiteral("workText"));
    m_workProgress->setObjectName(QStringLiteral("workProgress"));
    m_workProgress->setMaximumWidth(200);
    statusBar()->addWidget(m_workText);
    statusBar()->addWidget(m_workProgress);
    statusBar()->hide();
    resize(1280, 800);
    m_restoreWatch->setObjectName(QStringLiteral("restoreWatch"));
    connect(m_restoreWatch, &QTimer::timeout, this, &OrvantaApp::checkForRestore);
    m_restoreWatch->start(kRestoreWatchMs);
    showLogin();
}

QWidget* OrvantaApp::currentScreen() const {
    return m_navigator->currentWidget();
}

void OrvantaApp::replaceScreen(QWidget* screen) {
    // Dialogs of the old screen go with it, including ones shown as windows.
    const auto topLevels = QApplication::topLevelWidgets();
    // Works on a copy of the window list, since rejecting a dialog can change the set of open
    // windows.
    for (QWidget* widget : topLevels)
        if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible())
            dialog->reject();
    while (m_navigator->count() > 0) {
        QWidget* old = m_navigator->widget(0);
        m_navigator->removeWidget(old);
        // The old screen is often the sender of the signal being handled, so deleting it at once
        // would destroy an object whose code is still running. removeWidget() only takes it off
        // the stack, which is what ends the loop.
        old->deleteLater();
    }
    if (!screen)
        return;
    m_navigator->addWidget(screen);
    m_navigator->setCurrentWidget(screen);
}

void OrvantaApp::showShopName(const QString& shopName) {
    const QString program = QStringLiteral("Orvanta");
    setWindowTitle(shopName.trimmed().isEmpty() ? program
                                                : program + QStringLiteral(" — ") + shopName);
}

QString OrvantaApp::storedShopName() const {
    try {
        if (const auto company = CompanyOperations(m_db).getCompany())
            return company->value(QStringLiteral("companyName")).toString();
    } catch (const std::exception& e) {
        console(QStringLiteral("Error reading the shop's name: ") + errorText(e));
    }
    // A missing record and a failed read both give an empty name, so the title falls back to the
    // program's name and the login screen still opens.
    return QString();
}

void OrvantaApp::showLogin() {
    showShopName(storedShopName());
    auto* login = new LoginPage(m_db);
    connect(login, &LoginPage::signedIn, this, &OrvantaApp::showHome);
    replaceScreen(login);
}

void OrvantaApp::showHome(const SignedInUser& user) {
    auto* home = new HomePage(m_db, user);
    connect(home, &HomePage::logoutRequested, this, &OrvantaApp::showLogin);
    connect(home, &HomePage::companyChanged, this, &OrvantaApp::showShopName);
    showShopName(storedShopName());
    replaceScreen(home);
}

void OrvantaApp::showWork(const QString& text, int percent) {
    if (text.isEmpty()) {
        statusBar()->hide();
        return;
    }
    m_workText->setText(text);
    m_workProgress->setAccessibleName(text);
    // A range of 0 to 0 shows a bar that moves without a figure.
    m_workProgress->setRange(0, percent < 0 ? 0 : 100);
    // With -1 the range is 0 to 0 and the value 0; with 45 the range is 0 to 100 and the value 45.
    m_workProgress->setValue(qMax(percent, 0));
    statusBar()->show();
}

void OrvantaApp::withdraw() {
    m_withdrawn = true;
    // Stopped so that no later tick queries the database or puts a login screen back. The window
    // is hidden rather than closed, because main() still asks it isWithdrawn().
    m_restoreWatch->stop();
    replaceScreen(nullptr);
    hide();
}

void OrvantaApp::checkForRestore() {
    bool restored = false;
    try {
        restored = m_db.restoredElsewhere();
    } catch (const std::exception& e) {
        console(QStringLiteral("Restore check failed: ") + errorText(e));
        // The timer keeps running, so a failed check is tried again on the next tick.
        return;
    }
    if (!restored)
        return;
    m_db.acknowledgeRestore();
    // Must be read before showLogin(), which makes a login page the current screen. Someone who
    // had not signed in gets no message.
    const bool signedIn = qobject_cast<LoginPage*>(currentScreen()) == nullptr;
    showLogin();
    if (signedIn)
        MessageDialog::showMessage(this, QStringLiteral("Restore"),
                                   QStringLiteral("The data was restored from a backup in "
                                                  "another window. Please sign in again."));
}

} // namespace orvanta

#include "app/orvanta_app.h"

#include "app/homepage.h"
#include "app/login_page.h"
#include "db/db_error.h"
#include "db/master_data_operations.h"
#include "platform/console.h"

#include <QApplication>
#include <QDialog>
#include <QStackedWidget>

namespace orvanta {

OrvantaApp::OrvantaApp(DBHelper& db, QWidget* parent)
    : QMainWindow(parent), m_db(db), m_navigator(new QStackedWidget(this)) {
    setObjectName(QStringLiteral("orvantaApp"));
    setCentralWidget(m_navigator);
    resize(1280, 800);
    showLogin();
}

QWidget* OrvantaApp::currentScreen() const {
    return m_navigator->currentWidget();
}

void OrvantaApp::replaceScreen(QWidget* screen) {
    // Dialogs of the old screen go with it, including ones shown as windows.
    const auto topLevels = QApplication::topLevelWidgets();
    for (QWidget* widget : topLevels)
        if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible())
            dialog->reject();
    while (m_navigator->count() > 0) {
        QWidget* old = m_navigator->widget(0);
        m_navigator->removeWidget(old);
        old->deleteLater();
    }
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

} // namespace orvanta

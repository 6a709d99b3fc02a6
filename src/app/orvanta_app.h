#pragma once

#include "db/signed_in_user.h"

#include <QMainWindow>

class QStackedWidget;

namespace orvanta {

class DBHelper;

// The application root: one main window whose navigator shows one full-window
// screen at a time, the login screen or the workspace of the signed-in user.
class OrvantaApp : public QMainWindow {
    Q_OBJECT
public:
    explicit OrvantaApp(DBHelper& db, QWidget* parent = nullptr);

    // Drops every screen and open dialog and shows a fresh login screen.
    void showLogin();
    void showHome(const SignedInUser& user);
    QWidget* currentScreen() const;

private:
    void replaceScreen(QWidget* screen);
    // "Orvanta — Kochi Chai House", or "Orvanta" before the shop has a name.
    void showShopName(const QString& shopName);
    QString storedShopName() const;

    DBHelper& m_db;
    QStackedWidget* m_navigator;
};

} // namespace orvanta

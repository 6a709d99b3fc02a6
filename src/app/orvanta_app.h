#pragma once

#include "db/signed_in_user.h"

#include <QMainWindow>

class QLabel;
class QProgressBar;
class QStackedWidget;
class QTimer;

namespace orvanta {

class DBHelper;

// The application root: one main window whose navigator shows one full-window
// screen at a time, the login screen or the workspace of the signed-in user.
// Its status line shows work running behind the window.
class OrvantaApp : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kRestoreWatchMs = 1000;

    explicit OrvantaApp(DBHelper& db, QWidget* parent = nullptr);

    // Drops every screen and open dialog and shows a fresh login screen.
    void showLogin();
    void showHome(const SignedInUser& user);
    QWidget* currentScreen() const;

    // Shows what runs behind the window and how far it is (percent, or -1
    // while unknown); an empty text hides the line.
    void showWork(const QString& text, int percent);
    // Drops every screen and hides the window: its database must not be used.
    void withdraw();
    bool isWithdrawn() const { return m_withdrawn; }

private:
    void replaceScreen(QWidget* screen);
    // "Orvanta — Kochi Chai House", or "Orvanta" before the shop has a name.
    void showShopName(const QString& shopName);
    QString storedShopName() const;
    // Another window restored a backup into the file: the screens show data
    // that is gone, so the user signs in again.
    void checkForRestore();

    DBHelper& m_db;
    QStackedWidget* m_navigator;
    QLabel* m_workText;
    QProgressBar* m_workProgress;
    QTimer* m_restoreWatch;
    bool m_withdrawn = false;
};

} // namespace orvanta

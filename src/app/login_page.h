/*
 * Declares the sign-in page, which checks what was typed against the database and reports success
 * only through a signal.
 */
#pragma once

#include "db/signed_in_user.h"

#include <QWidget>

class QLineEdit;
class QPushButton;
class QToolButton;

namespace orvanta {

class DBHelper;

class LoginPage : public QWidget {
    Q_OBJECT
public:
    explicit LoginPage(DBHelper& db, QWidget* parent = nullptr);

    void login();
    void togglePasswordVisibility();
    bool isPasswordHidden() const;

signals:
    void signedIn(const orvanta::SignedInUser& user);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showMessage(const QString& title, const QString& message);

    // Held by reference, so the database helper must outlive the page.
    DBHelper& m_db;
    QLineEdit* m_nameField;
    QLineEdit* m_passwordField;
    QToolButton* m_eyeButton;
    QPushButton* m_loginButton;
    // Limits the window enlargement and first focus to one run per page.
    bool m_shownOnce = false;
};

} // namespace orvanta

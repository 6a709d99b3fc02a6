#pragma once

#include "db/signed_in_user.h"

#include <QWidget>

namespace orvanta {

class DBHelper;

// The signed-in workspace. Its header names the user and offers logout; the
// menu and page windows live below it.
class HomePage : public QWidget {
    Q_OBJECT
public:
    HomePage(DBHelper& db, const SignedInUser& user, QWidget* parent = nullptr);
    const SignedInUser& user() const { return m_user; }

signals:
    void logoutRequested();

private:
    DBHelper& m_db;
    SignedInUser m_user;
};

} // namespace orvanta

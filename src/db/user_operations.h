#pragma once

#include "db/db_row.h"
#include "db/failure.h"

#include <QVariant>

namespace orvanta {

class DBHelper;

// Values of an update of a users row; a null profileImage keeps the stored picture.
struct UserUpdate {
    QVariant aadhaarNumber;
    QVariant contactNumber;
    QVariant location;
    QVariant profileImage;
    QVariant state;
    QVariant status;
    qint64 userId = 0;
    QVariant userName;
    QVariant userType;
};

class UserOperations {
public:
    explicit UserOperations(DBHelper& db) : m_db(db) {}

    // Errors propagate.
    DbRows getAllUsers();
    // False when no such user; rule refusals and database errors propagate.
    bool updateUser(const UserUpdate& user);
    Result<bool> canDeleteUser(qint64 userId);
    Result<void> deleteUser(qint64 userId);

private:
    bool isAdministrator(qint64 userId);

    DBHelper& m_db;
};

// The current call stack on the console, one frame a line (where the platform offers it).
void printCallStack();

} // namespace orvanta

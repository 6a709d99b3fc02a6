#pragma once

#include "db/db_row.h"
#include "db/privilege_lists.h"
#include "db/signed_in_user.h"

#include <QList>
#include <QString>

#include <optional>

namespace orvanta {

class DBHelper;

// The users screen's form without its window: the values, the rules that stop
// a save, and the save itself with the user's privileges.
struct UserForm {
    enum class Field { userName, contactNumber, aadhaarNumber, password, confirmation };
    struct Failure {
        Field field;
        QString message;
    };
    struct Outcome {
        bool saved = false;
        QString message;              // what the screen shows
        bool error = false;           // shown as an error
        std::optional<qint64> userId; // the stored user, also after a failed privilege save
        bool privilegesSaved = false;
    };

    std::optional<qint64> userId; // none while creating
    QString userName;
    QString userType = QStringLiteral("Salesman");
    QString contactNumber;
    QString aadhaarNumber;
    QString location;
    QString state;
    bool active = true;
    QString password;
    QString confirmation;
    QString picture; // full path of the chosen picture, or ""

    bool creating() const { return !userId.has_value(); }
    // The rules that stop a save, in field order; `users` are the loaded users.
    QList<Failure> validate(const DbRows& users) const;
    // Stores the user (created by `signedIn`) and then replaces its privileges in
    // one transaction. Rule refusals and database errors come back as messages.
    Outcome save(DBHelper& db, const PrivilegeLists& privileges,
                 const SignedInUser& signedIn) const;
};

} // namespace orvanta

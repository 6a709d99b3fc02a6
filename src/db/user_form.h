#pragma once

#include "db/db_row.h"
#include "db/failure.h"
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
    struct FieldRefusal {
        Field field;
        QString message;
    };
    // The user stored; when its privileges could not be stored with it the
    // message says so and the screen shows it as an error.
    struct Saved {
        qint64 userId = 0;
        QString message;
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
    QList<FieldRefusal> validate(const DbRows& users) const;
    // Stores the user (created by `signedIn`) and then replaces its privileges in
    // one transaction. Rule refusals and database errors come back as messages.
    Result<Saved> save(DBHelper& db, const PrivilegeLists& privileges,
                       const SignedInUser& signedIn) const;
};

} // namespace orvanta

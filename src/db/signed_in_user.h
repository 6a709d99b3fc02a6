#pragma once

#include "db/db_row.h"

#include <QString>

namespace orvanta {

// Who is signed in, taken from the users row that login returned.
struct SignedInUser {
    qint64 userId = 0;
    QString userName;
    QString userType;

    static SignedInUser fromRow(const DbRow& row);
    // "admin" in any capitalisation holds every privilege.
    bool isAdministrator() const;
};

} // namespace orvanta

/*
 * Builds the signed-in user from a row by column name and tests for the administrator by comparing
 * userType without regard to case.
 */
#include "db/signed_in_user.h"

namespace orvanta {

SignedInUser SignedInUser::fromRow(const DbRow& row) {
    return {row.value(QStringLiteral("userId")).toLongLong(),
            row.value(QStringLiteral("userName")).toString(),
            row.value(QStringLiteral("userType")).toString()};
}

bool SignedInUser::isAdministrator() const {
    return userType.compare(QLatin1String("admin"), Qt::CaseInsensitive) == 0;
}

} // namespace orvanta

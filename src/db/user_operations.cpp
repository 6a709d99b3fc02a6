/*
 * Reads, updates and deletes users, with the administrator's account guarded in each change.
 * Updates check the guards and the uniqueness of numbers before writing, and report problems as
 * DbError; the deletion check and the deletion return a Result instead. deleteUser does not
 * consult canDeleteUser, so a caller must ask first whether the user made any bills.
 */
#include "db/user_operations.h"

#include "db/db_error.h"
#include "db/db_helper.h"
#include "db/reported.h"
#include "db/transaction.h"
#include "platform/console.h"

#if defined(__GLIBC__)
#include <execinfo.h>
#endif

#include <cstdlib>

namespace orvanta {

// Prints up to 32 frames of the current stack to the console; without glibc the body is empty and
// calls do nothing.
void printCallStack() {
#if defined(__GLIBC__)
    void* frames[32];
    const int count = backtrace(frames, 32);
    char** symbols = backtrace_symbols(frames, count);
    // backtrace_symbols returns null when it cannot allocate its result.
    if (!symbols)
        return;
    for (int i = 0; i < count; ++i)
        console(QString::fromLocal8Bit(symbols[i]));
    // The array and its strings are one allocation, so only the array is freed.
    std::free(symbols);
#endif
}

// Looks the administrator up afresh on each call. When there is none, the answer is false for
// every id.
bool UserOperations::isAdministrator(qint64 userId) {
    const auto admin = m_db.getAdminUser();
    return admin && admin->value(QStringLiteral("userId")).toLongLong() == userId;
}

DbRows UserOperations::getAllUsers() {
    return m_db.query(QStringLiteral("SELECT * FROM users ORDER BY userId"));
}

// Returns false only when the user does not exist; a broken rule or a database error is printed
// and thrown as DbError. The administrator must keep the type "admin", the name "Admin" and the
// status "active", matched exactly.
bool UserOperations::updateUser(const UserUpdate& user) {
    try {
        if (isAdministrator(user.userId)) {
            if (user.userType.toString() != QLatin1String("admin"))
                throw DbError(QStringLiteral("Cannot change admin user type"));
            if (user.userName.toString() != QLatin1String("Admin"))
                throw DbError(QStringLiteral("Cannot change admin username"));
            // An inactive administrator could never sign in again, and start-up
            // seeds no new one while it exists.
            if (user.status.toString() != QLatin1String("active"))
                throw DbError(QStringLiteral("Cannot deactivate admin user"));
        }
        // Blank numbers skip the check, so several users may have none. The userId condition
        // leaves out the user's own row, so saving an unchanged number is no clash.
        if (!isBlank(user.contactNumber) &&
            m_db.exists(
                QStringLiteral("SELECT userId FROM users WHERE contactNumber = ? AND userId != ?"),
                {user.contactNumber, user.userId}))
            throw DbError(QStringLiteral("Contact number already exists for another user"));
        if (!isBlank(user.aadhaarNumber) &&
            m_db.exists(
                QStringLiteral("SELECT userId FROM users WHERE aadhaarNumber = ? AND userId != ?"),
                {user.aadhaarNumber, user.userId}))
            throw DbError(QStringLiteral("Aadhaar number already exists for another user"));

        // Read for two reasons: to notice a missing user before the UPDATE, and to have the old
        // picture at hand.
        const auto stored = m_db.queryFirst(
            QStringLiteral("SELECT * FROM users WHERE userId = ? LIMIT 1"), {user.userId});
        if (!stored) {
            console(QStringLiteral("User with ID %1 not found").arg(user.userId));
            return false;
        }
        // A null picture means "not changed", so the stored one is written back.
        const QVariant image = user.profileImage.isNull()
                                   ? stored->value(QStringLiteral("profileImage"))
                                   : user.profileImage;
        m_db.execute(QStringLiteral("UPDATE users SET userName = ?, contactNumber = ?, "
                                    "userType = ?, state = ?, location = ?, profileImage = ?, "
                                    "aadhaarNumber = ?, status = ? WHERE userId = ?"),
                     {user.userName, user.contactNumber, user.userType, user.state, user.location,
                      image, user.aadhaarNumber, user.status, user.userId});
        return true;
    } catch (const std::exception& e) {
        console(QStringLiteral("Update user failed: ") + errorText(e));
        printCallStack();
        // A bare throw passes on the original object with its SQL state; other exceptions are
        // wrapped so that callers have one type to catch.
        if (dynamic_cast<const DbError*>(&e))
            throw; // keeps what the store ran into
        throw DbError(errorText(e));
    }
}

// True when the user is not the administrator and appears on no sale, purchase or return.
Result<bool> UserOperations::canDeleteUser(qint64 userId) {
    return reported(QStringLiteral("Error checking user dependencies: "),
                    QStringLiteral("Whether the user made any bills could not be read"), [&] {
                        if (isAdministrator(userId))
                            return false;
                        const QString tables[] = {QStringLiteral("salesMasters"),
                                                  QStringLiteral("salesReturnMasters"),
                                                  QStringLiteral("purchaseMasters"),
                                                  QStringLiteral("purchaseReturnMasters")};
                        bool used = false;
                        for (const QString& table : tables)
                            used = m_db.exists(QStringLiteral("SELECT 1 FROM ") + table +
                                                   QStringLiteral(" WHERE userId = ? LIMIT 1"),
                                               {userId}) ||
                                   used;
                        return !used;
                    });
}

Result<void> UserOperations::deleteUser(qint64 userId) {
    return reported(QStringLiteral("Delete user failed: "), [&] {
        if (isAdministrator(userId))
            throw DbError(QStringLiteral("Cannot delete admin user"));
        // Privileges and user go together or not at all: if either DELETE throws, the destructor
        // rolls both back before reported() returns the failure.
        Transaction transaction(m_db);
        m_db.execute(QStringLiteral("DELETE FROM userPrivilages WHERE userId = ?"), {userId});
        m_db.execute(QStringLiteral("DELETE FROM users WHERE userId = ?"), {userId});
        transaction.commit();
    });
}

} // namespace orvanta

/*
 * Reads, checks, deletes and replaces the rows of userPrivilages that belong to one user. Each
 * operation runs its database work in a lambda handed to reported(), together with the failure
 * prefix for that operation, and answers with a Result. A privilege is stored as 'Y' or 'N' next
 * to its process name, and the batch insert is the one operation that needs a transaction, because
 * it deletes before it writes.
 */
#include "db/user_privilege_operations.h"

#include "db/db_error.h"
#include "db/db_helper.h"
#include "db/reported.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "platform/console.h"

namespace orvanta {

Result<DbRows> UserPrivilegeOperations::getUserPrivileges(qint64 userId) {
    return reported(QStringLiteral("Get user privileges failed: "),
                    QStringLiteral("The user's privileges could not be read"), [&] {
                        DbRows rows = m_db.query(
                            QStringLiteral("SELECT * FROM userPrivilages WHERE userId = ?"),
                            {userId});
                        const QString key = QStringLiteral("processName");
                        for (DbRow& row : rows) {
                            const QVariant name = row.value(key);
                            // A null name is left null; toString() would turn it into an empty
                            // string.
                            if (!name.isNull())
                                row.set(key, name.toString().trimmed());
                        }
                        return rows;
                    });
}

Result<bool> UserPrivilegeOperations::hasPrivilege(qint64 userId, const QString& processName) {
    return reported(QStringLiteral("Check privilege failed: "),
                    QStringLiteral("The privileges could not be read"), [&] {
                        // The name is bound as given, while getUserPrivileges trims what it
                        // returns. A row holding 'N' and a missing row both answer false.
                        return m_db.exists(
                            QStringLiteral("SELECT 1 FROM userPrivilages WHERE userId = ? AND "
                                           "processName = ? AND privilage = 'Y' LIMIT 1"),
                            {userId, processName});
                    });
}

Result<int> UserPrivilegeOperations::deleteUserPrivileges(qint64 userId) {
    return reported(QStringLiteral("Delete user privileges failed: "), [&] {
        return m_db.executeCountingChanges(
            QStringLiteral("DELETE FROM userPrivilages WHERE userId = ?"), {userId});
    });
}

Result<void>
UserPrivilegeOperations::insertUserPrivilegesBatch(const QList<PrivilegeEntry>& privileges,
                                                   qint64 userId) {
    // An empty list is valid and leaves the user without any privilege rows, since the delete
    // still runs and is committed.
    return reported(QStringLiteral("Insert user privileges batch failed: "), [&] {
        Transaction transaction(m_db);
        // Inside the transaction the delete must not be skipped on failure: the
        // new rows would join the old ones.
        m_db.execute(QStringLiteral("DELETE FROM userPrivilages WHERE userId = ?"), {userId});
        {
            Statement insert(m_db.connection(),
                             QStringLiteral("INSERT INTO userPrivilages ( processName, privilage, "
                                            "userId ) VALUES (?, ?, ?)"));
            for (const PrivilegeEntry& entry : privileges) {
                // The type is tested because toBool() would also accept other values, such as the
                // number 1 or the text "yes". An entry that fails here may follow rows already
                // inserted, so the throw has to leave before commit().
                if (entry.granted.typeId() != QMetaType::Bool)
                    throw DbError(QStringLiteral("Invalid privilege flag for ") +
                                  entry.processName);
                insert.execute({entry.processName,
                                entry.granted.toBool() ? QStringLiteral("Y") : QStringLiteral("N"),
                                userId});
            }
        }
        // Reached after the block above has ended the insert statement's lifetime.
        transaction.commit();
    });
}

} // namespace orvanta

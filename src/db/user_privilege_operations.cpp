#include "db/user_privilege_operations.h"

#include "db/db_error.h"
#include "db/db_helper.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "platform/console.h"

namespace orvanta {

DbRows UserPrivilegeOperations::getUserPrivileges(qint64 userId) {
    try {
        DbRows rows =
            m_db.query(QStringLiteral("SELECT * FROM userPrivilages WHERE userId = ?"), {userId});
        const QString key = QStringLiteral("processName");
        for (DbRow& row : rows) {
            const QVariant name = row.value(key);
            if (!name.isNull())
                row.set(key, name.toString().trimmed());
        }
        return rows;
    } catch (const std::exception& e) {
        console(QStringLiteral("Get user privileges failed: ") + errorText(e));
        return {};
    }
}

bool UserPrivilegeOperations::hasPrivilege(qint64 userId, const QString& processName) {
    try {
        return m_db.exists(QStringLiteral("SELECT 1 FROM userPrivilages WHERE userId = ? AND "
                                          "processName = ? AND privilage = 'Y' LIMIT 1"),
                           {userId, processName});
    } catch (const std::exception& e) {
        console(QStringLiteral("Check privilege failed: ") + errorText(e));
        return false;
    }
}

int UserPrivilegeOperations::deleteUserPrivileges(qint64 userId) {
    try {
        return m_db.executeCountingChanges(
            QStringLiteral("DELETE FROM userPrivilages WHERE userId = ?"), {userId});
    } catch (const std::exception& e) {
        console(QStringLiteral("Delete user privileges failed: ") + errorText(e));
        return 0;
    }
}

bool UserPrivilegeOperations::insertUserPrivilegesBatch(const QList<PrivilegeEntry>& privileges,
                                                        qint64 userId) {
    try {
        Transaction transaction(m_db);
        deleteUserPrivileges(userId);
        {
            Statement insert(m_db.connection(),
                             QStringLiteral("INSERT INTO userPrivilages ( processName, privilage, "
                                            "userId ) VALUES (?, ?, ?)"));
            for (const PrivilegeEntry& entry : privileges) {
                if (entry.granted.typeId() != QMetaType::Bool)
                    throw DbError(QStringLiteral("Invalid privilege flag for ") +
                                  entry.processName);
                insert.execute({entry.processName,
                                entry.granted.toBool() ? QStringLiteral("Y") : QStringLiteral("N"),
                                userId});
            }
        }
        transaction.commit();
        return true;
    } catch (const std::exception& e) {
        console(QStringLiteral("Insert user privileges batch failed: ") + errorText(e));
        return false;
    }
}

} // namespace orvanta

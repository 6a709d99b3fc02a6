#pragma once

#include "db/db_row.h"
#include "db/failure.h"

#include <QList>
#include <QVariant>

namespace orvanta {

class DBHelper;

// One privilege to store: `granted` must hold a bool; anything else fails the batch.
struct PrivilegeEntry {
    QString processName;
    QVariant granted;
};

class UserPrivilegeOperations {
public:
    explicit UserPrivilegeOperations(DBHelper& db) : m_db(db) {}

    // processName trimmed of surrounding spaces.
    Result<DbRows> getUserPrivileges(qint64 userId);
    // Exact: case and surrounding spaces matter.
    Result<bool> hasPrivilege(qint64 userId, const QString& processName);
    // How many rows went.
    Result<int> deleteUserPrivileges(qint64 userId);
    // Replaces the user's privileges; on any failure the previous ones stay.
    Result<void> insertUserPrivilegesBatch(const QList<PrivilegeEntry>& privileges, qint64 userId);

private:
    DBHelper& m_db;
};

} // namespace orvanta

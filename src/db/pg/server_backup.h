#pragma once

#include "db/backup_writer.h"
#include "db/failure.h"
#include "db/pg/pg_connection_options.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace orvanta {

// Backups of the shop's server database: PostgreSQL's pg_dump in its custom
// format, which an administrator reads back with pg_restore. pg_dump gets the
// server, port, user and database as arguments and the password only through
// its environment; it never sees a shell. Each backup is written under a
// temporary name ending in ".<pid>.part" (left-overs go as the file backups'
// do) and renamed once pg_dump has succeeded, readable by its owner only.
class ServerBackup {
public:
    // A server that hangs must not hold the till for longer.
    static constexpr int kDefaultTimeoutMs = 2 * 60 * 1000;
    static constexpr int kDailyBackupsKept = BackupWriter::kDailyBackupsKept;

    explicit ServerBackup(PgConnectionOptions server);

    // "Backup now": "BillingDB yyyy-MM-dd HHmmss.dump" in the chosen folder;
    // answers the file written.
    Result<QString> backupNow(const QString& folder) const;
    // The day's backup, "BillingDB daily yyyy-MM-dd.dump", in the folder
    // (created when missing), keeping the newest 14 daily backups; an empty
    // text when today's backup is there already.
    Result<QString> dailyBackup(const QString& folder) const;
    // Whether today's daily backup is in the folder.
    static bool dailyBackupExists(const QString& folder);
    static QString dailyBackupPath(const QString& folder, const QDate& day);

    // A PostgreSQL client program ("pg_dump", "pg_restore") on PATH, else the
    // newest version's under `versionsFolder` (Debian keeps one folder per
    // major version there, outside PATH); empty when there is none.
    static QString
    findProgram(const QString& name,
                const QString& versionsFolder = QStringLiteral("/usr/lib/postgresql"));

    // pg_dump is found as findProgram does unless set here.
    void setProgram(const QString& pgDump) { m_program = pgDump; }
    void setTimeoutMs(int timeoutMs) { m_timeoutMs = timeoutMs; }

private:
    Result<QString> write(const QString& target) const;
    QStringList arguments(const QString& file) const;

    PgConnectionOptions m_server;
    QString m_program;
    int m_timeoutMs = kDefaultTimeoutMs;
};

} // namespace orvanta

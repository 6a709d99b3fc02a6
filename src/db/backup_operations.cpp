#include "db/backup_operations.h"

#include "db/database_file.h"
#include "db/db_error.h"
#include "db/db_helper.h"
#include "db/statement.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/file_systems.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace orvanta {

namespace {
const QString kDailyPrefix = QStringLiteral("BillingDB daily ");

QString stamp() {
    return Clock::now().toString(QStringLiteral("yyyy-MM-dd HHmmss"));
}

// Copies every page of `source` into `destination` in one step, holding a read
// snapshot of the source, so the copy is one consistent state.
void copyPages(sqlite3* destination, sqlite3* source) {
    sqlite3_backup* backup = sqlite3_backup_init(destination, "main", source, "main");
    if (!backup)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(destination)));
    const int rc = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE)
        throw DbError(QStringLiteral("%1 (%2)").arg(
            QString::fromUtf8(sqlite3_errstr(rc)), QString::fromUtf8(sqlite3_errmsg(destination))));
}

// Writes the copy under a temporary name and renames it, so a full disk
// leaves no half backup that looks whole. The copy keeps the rollback journal
// and so stands alone as one file.
void writeCopy(sqlite3* source, const QString& target) {
    const QString temporary =
        target + QStringLiteral(".%1.part").arg(QCoreApplication::applicationPid());
    QFile::remove(temporary);
    {
        QFile create(temporary);
        if (!create.open(QIODevice::WriteOnly))
            throw DbError(QStringLiteral("Cannot write %1: %2")
                              .arg(QDir::toNativeSeparators(temporary), create.errorString()));
        create.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    try {
        SqliteConnection copy(temporary);
        copyPages(copy.handle(), source);
        Statement journal(copy.handle(), QStringLiteral("PRAGMA journal_mode = DELETE"));
        journal.readAll();
    } catch (const DbError& e) {
        QFile::remove(temporary);
        throw DbError(QStringLiteral("The backup could not be written to %1: %2")
                          .arg(QDir::toNativeSeparators(target), e.message()));
    }
    QFile::remove(target);
    if (!QFile::rename(temporary, target)) {
        QFile::remove(temporary);
        throw DbError(QStringLiteral("The backup could not be named %1")
                          .arg(QDir::toNativeSeparators(target)));
    }
}

void makeFolder(const QString& folder) {
    if (!FileSystems::makePrivateFolder(folder))
        throw DbError(QStringLiteral("The folder %1 cannot be created")
                          .arg(QDir::toNativeSeparators(folder)));
}
} // namespace

QString BackupOperations::backupFolder() const {
    return database_file::backupFolderFor(m_db.databasePath());
}

QString BackupOperations::backupNow(const QString& folder) {
    if (!QFileInfo(folder).isDir())
        throw DbError(
            QStringLiteral("The folder %1 does not exist").arg(QDir::toNativeSeparators(folder)));
    const QString target =
        QDir(folder).filePath(QStringLiteral("BillingDB ") + stamp() + QStringLiteral(".db"));
    writeCopy(m_db.connection(), target);
    console(QStringLiteral("Backup saved: ") + QDir::toNativeSeparators(target));
    return target;
}

QString BackupOperations::dailyBackup() {
    const QString folder = backupFolder();
    const QString target = database_file::dailyBackupPath(m_db.databasePath(), Clock::now().date());
    if (QFileInfo::exists(target))
        return QString();
    makeFolder(folder);
    writeCopy(m_db.connection(), target);
    // The names sort by date, oldest first.
    QStringList daily =
        QDir(folder).entryList({kDailyPrefix + QStringLiteral("*.db")}, QDir::Files, QDir::Name);
    while (daily.size() > kDailyBackupsKept)
        QFile::remove(QDir(folder).filePath(daily.takeFirst()));
    console(QStringLiteral("Daily backup saved: ") + QDir::toNativeSeparators(target));
    return target;
}

BackupInfo BackupOperations::describe(const QString& file) {
    const QString name = QDir::toNativeSeparators(file);
    if (!QFileInfo(file).isFile())
        throw DbError(QStringLiteral("The file %1 does not exist").arg(name));
    try {
        SqliteConnection backup(file, SqliteConnection::Mode::ReadOnly);
        database_file::checkContent(backup.handle(), file);
        Statement count(backup.handle(), QStringLiteral("SELECT COUNT(*) AS n FROM salesMasters"));
        count.bind({});
        count.step();
        return {file, QFileInfo(file).lastModified(), count.column(0).toLongLong()};
    } catch (const DatabaseProblem& e) {
        throw DbError(QStringLiteral("%1 is not an Orvanta database that can be restored: %2")
                          .arg(name, e.whatIsWrong()));
    } catch (const DbError& e) {
        throw DbError(QStringLiteral("%1 is not an Orvanta database that can be restored: %2")
                          .arg(name, e.message()));
    }
}

QString BackupOperations::restore(const QString& file) {
    describe(file);
    const QString folder = backupFolder();
    makeFolder(folder);
    const QString kept = QDir(folder).filePath(QStringLiteral("BillingDB before restore ") +
                                               stamp() + QStringLiteral(".db"));
    writeCopy(m_db.connection(), kept);
    {
        SqliteConnection backup(file, SqliteConnection::Mode::ReadOnly);
        try {
            copyPages(m_db.connection(), backup.handle());
        } catch (const DbError& e) {
            throw DbError(QStringLiteral("The backup could not be restored (%1). The database "
                                         "is unchanged; its copy is %2")
                              .arg(e.message(), QDir::toNativeSeparators(kept)));
        }
    }
    console(QStringLiteral("Database restored from ") + QDir::toNativeSeparators(file));
    m_db.initializeAdminUser();
    return kept;
}

} // namespace orvanta

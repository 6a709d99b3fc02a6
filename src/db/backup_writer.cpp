/*
 * Copies a live database page by page into a new file and keeps the backup folders in order.
 * backupNow and dailyBackup open a SourceSnapshot on the database; writeCopy fills a temporary
 * file through copyPages and then renames it to its final name. The process id in the temporary
 * name is what lets removeLeftovers tell a dead run's file from one still being written. The
 * object itself holds just the database path, so each backup opens a connection of its own.
 */
#include "db/backup_writer.h"

#include "db/database_file.h"
#include "db/db_error.h"
#include "db/statement.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/file_systems.h"
#include "platform/processes.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace orvanta {

namespace {
const QString kDailyPrefix = QStringLiteral("BillingDB daily ");
// Pages per step: small enough for steady progress and a prompt stop.
constexpr int kPagesPerStep = 2048;

void makeFolder(const QString& folder) {
    if (!FileSystems::makePrivateFolder(folder))
        throw DbError(QStringLiteral("The folder %1 cannot be created")
                          .arg(QDir::toNativeSeparators(folder)));
}

void removeWithJournal(const QString& file) {
    QFile::remove(file);
    QFile::remove(file + QStringLiteral("-journal"));
}

// A connection of the copy's own that holds one read snapshot of the database
// from its first page to its last. In the write-ahead journal a window's saves
// go on meanwhile and the copy never has to start again; with the rollback
// journal (network folders) the snapshot would hold those saves off, so each
// step reads afresh and a save in between starts the copy over.
class SourceSnapshot {
public:
    explicit SourceSnapshot(const QString& path)
        : m_connection(path, SqliteConnection::Mode::ReadOnly) {
        // Waits up to five seconds for another connection's lock before a statement fails as busy.
        sqlite3_busy_timeout(m_connection.handle(), 5000);
        Statement mode(m_connection.handle(), QStringLiteral("PRAGMA journal_mode"));
        if (mode.readAll().value(0).value(QStringLiteral("journal_mode")).toString() !=
            QLatin1String("wal"))
            return;
        Statement(m_connection.handle(), QStringLiteral("BEGIN")).execute();
        // A plain BEGIN takes no snapshot yet; SQLite fixes it at the first read. The count itself
        // is not used.
        Statement(m_connection.handle(), QStringLiteral("SELECT COUNT(*) FROM sqlite_master"))
            .readAll();
        m_open = true;
    }
    ~SourceSnapshot() {
        // The destructor's body runs before m_connection is destroyed, so the connection is still
        // open for the COMMIT.
        if (m_open)
            sqlite3_exec(m_connection.handle(), "COMMIT", nullptr, nullptr, nullptr);
    }
    SourceSnapshot(const SourceSnapshot&) = delete;
    SourceSnapshot& operator=(const SourceSnapshot&) = delete;
    sqlite3* handle() const { return m_connection.handle(); }

private:
    SqliteConnection m_connection;
    // True only while the write-ahead read transaction is open; with another journal mode there is
    // nothing to commit.
    bool m_open = false;
};
} // namespace

void BackupWriter::copyPages(sqlite3* destination, sqlite3* source, const Progress& progress) {
    sqlite3_backup* backup = sqlite3_backup_init(destination, "main", source, "main");
    if (!backup)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(destination)));
    int rc = SQLITE_OK;
    bool stopped = false;
    do {
        // SQLite updates both counts only during a step, so the first report is 0 of 0 and
        // callbacks must cope with a total of zero. For 5000 pages the reports in this loop are 0
        // of 0, 2048 of 5000 and 4096 of 5000.
        if (progress) {
            const int total = sqlite3_backup_pagecount(backup);
            stopped = !progress(total - sqlite3_backup_remaining(backup), total);
            if (stopped)
                break;
        }
        // Without a callback nobody can stop the copy, so -1 asks for all remaining pages at once.
        rc = sqlite3_backup_step(backup, progress ? kPagesPerStep : -1);
        // With a callback a locked database is tried again every 50 ms, without limit, until the
        // lock goes or the callback answers false. Without one, the busy result ends the loop and
        // is thrown below.
        if ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && progress) {
            sqlite3_sleep(50);
            rc = SQLITE_OK;
        }
    } while (rc == SQLITE_OK);
    // Comes before either throw, so that a copy stopped or failed halfway is rolled back in the
    // destination.
    sqlite3_backup_finish(backup);
    if (stopped)
        throw DbError(QStringLiteral("The copy was stopped"));
    if (rc != SQLITE_DONE)
        throw DbError(QStringLiteral("%1 (%2)").arg(
            QString::fromUtf8(sqlite3_errstr(rc)), QString::fromUtf8(sqlite3_errmsg(destination))));
    if (progress) {
        const int total = sqlite3_backup_pagecount(backup);
        progress(total, total);
    }
}

void BackupWriter::writeCopy(sqlite3* source, const QString& target, const Progress& progress) {
    const QString temporary =
        target + QStringLiteral(".%1.part").arg(QCoreApplication::applicationPid());
    // A stale journal under this name would be taken by SQLite for the new file's own and played
    // back into it.
    removeWithJournal(temporary);
    {
        QFile create(temporary);
        if (!create.open(QIODevice::WriteOnly))
            throw DbError(QStringLiteral("Cannot write %1: %2")
                              .arg(QDir::toNativeSeparators(temporary), create.errorString()));
        // Access is narrowed while the file is still empty, before any shop data is in it. SQLite
        // accepts an empty file as a new database.
        create.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    try {
        SqliteConnection copy(temporary);
        copyPages(copy.handle(), source, progress);
        Statement journal(copy.handle(), QStringLiteral("PRAGMA journal_mode = DELETE"));
        journal.readAll();
    } catch (const DbError& e) {
        removeWithJournal(temporary);
        throw DbError(QStringLiteral("The backup could not be written to %1: %2")
                          .arg(QDir::toNativeSeparators(target), e.message()));
    }
    // QFile::rename refuses a name that exists, so the old target is removed first, and only once
    // the new copy is complete and its connection closed.
    QFile::remove(target);
    if (!QFile::rename(temporary, target)) {
        removeWithJournal(temporary);
        throw DbError(QStringLiteral("The backup could not be named %1")
                          .arg(QDir::toNativeSeparators(target)));
    }
}

QString BackupWriter::backupNow(const QString& folder, const Progress& progress) const {
    // A folder the user picked must exist already; dailyBackup, by contrast, creates its own.
    if (!QFileInfo(folder).isDir())
        throw DbError(
            QStringLiteral("The folder %1 does not exist").arg(QDir::toNativeSeparators(folder)));
    removeLeftovers(folder);
    const QString target = QDir(folder).filePath(
        QStringLiteral("BillingDB ") + Clock::now().toString(QStringLiteral("yyyy-MM-dd HHmmss")) +
        QStringLiteral(".db"));
    SourceSnapshot source(m_path);
    writeCopy(source.handle(), target, progress);
    console(QStringLiteral("Backup saved: ") + QDir::toNativeSeparators(target));
    return target;
}

bool BackupWriter::dailyBackupExists() const {
    return QFileInfo::exists(database_file::dailyBackupPath(m_path, Clock::now().date()));
}

QString BackupWriter::dailyBackup(const Progress& progress) const {
    const QString folder = database_file::backupFolderFor(m_path);
    const QString target = database_file::dailyBackupPath(m_path, Clock::now().date());
    if (QFileInfo::exists(target))
        return QString();
    makeFolder(folder);
    SourceSnapshot source(m_path);
    writeCopy(source.handle(), target, progress);
    // The names sort by date, oldest first.
    QStringList daily =
        QDir(folder).entryList({kDailyPrefix + QStringLiteral("*.db")}, QDir::Files, QDir::Name);
    // Runs after writeCopy, so a failed backup costs no older one. With 16 daily files the two
    // oldest go. takeFirst shortens the list even when a file cannot be removed, so the loop ends.
    while (daily.size() > kDailyBackupsKept)
        QFile::remove(QDir(folder).filePath(daily.takeFirst()));
    console(QStringLiteral("Daily backup saved: ") + QDir::toNativeSeparators(target));
    return target;
}

int BackupWriter::removeLeftovers(const QString& folder) {
    // Captures the process id: a name ending in ".4120.part-journal" gives 4120. A ".part" file
    // without a number is not ours to judge and stays.
    static const QRegularExpression partial(QStringLiteral("\\.(\\d+)\\.part(-journal)?$"));
    const QDir dir(folder);
    int removed = 0;
    for (const QString& name :
         dir.entryList({QStringLiteral("*.part"), QStringLiteral("*.part-journal")}, QDir::Files)) {
        const QRegularExpressionMatch match = partial.match(name);
        if (!match.hasMatch())
            continue;
        const qint64 pid = match.captured(1).toLongLong();
        // This process's own files are kept because another thread may be writing one. An id since
        // reused by another program also keeps its file, until a later call finds that program
        // gone.
        if (pid == QCoreApplication::applicationPid() || Processes::isRunning(pid))
            continue;
        if (QFile::remove(dir.filePath(name)))
            ++removed;
    }
    return removed;
}

} // namespace orvanta

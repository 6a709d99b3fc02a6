/*
 * Restores a chosen backup in two stages and hands plain backups on to BackupWriter.
 * prepareRestore copies the file into a working file in the backups folder, checks and upgrades
 * that copy and compares its schema with a freshly built reference, while the open database is
 * left alone. restore then saves the current content, gives the working file the next restore
 * generation and copies its pages over the open database. The working file links the two stages,
 * so it must still exist when restore runs.
 */
#include "db/backup_operations.h"

#include "db/database_file.h"
#include "db/db_error.h"
#include "db/db_helper.h"
#include "db/schema_snapshot.h"
#include "db/statement.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/file_systems.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace orvanta {

namespace {
QString stamp() {
    // The time has no colons because Windows does not allow them in file names.
    return Clock::now().toString(QStringLiteral("yyyy-MM-dd HHmmss"));
}

void makeFolder(const QString& folder) {
    if (!FileSystems::makePrivateFolder(folder))
        throw DbError(QStringLiteral("The folder %1 cannot be created")
                          .arg(QDir::toNativeSeparators(folder)));
}

// The schema of a new database as this version of the program leaves it:
// the template with every upgrade step run.
SchemaSnapshot programSchema() {
    // Declared first so that it is destroyed last: the folder goes only after `reference`, which
    // works on a file inside it.
    QTemporaryDir scratch;
    const QString path = scratch.filePath(QStringLiteral("BillingDB.db"));
    {
        // The inner block closes the file, which writes out its buffer, before SQLite opens it.
        QFile file(path);
        const QByteArray bytes = DBHelper::templateDatabase();
        if (!scratch.isValid() || !file.open(QIODevice::WriteOnly) ||
            file.write(bytes) != bytes.size())
            throw DbError(QStringLiteral("The program's own schema could not be read"));
    }
    DBHelper reference;
    reference.openWorkingCopy(path);
    reference.upgradeSchema();
    return SchemaSnapshot::read(reference.connection());
}

// Writing the working copy failed (a full disk, say): the file may be fine.
class CopyFailure : public DbError {
public:
    using DbError::DbError;
};

// The first few differences; one renamed column changes every trigger and
// view that reads it.
QString summary(const QStringList& differences) {
    constexpr int kNamed = 4;
    QString text = differences.mid(0, kNamed).join(QStringLiteral("; "));
    // Six differences give the first four followed by "; and 2 more".
    if (differences.size() > kNamed)
        text += QStringLiteral("; and %1 more").arg(differences.size() - kNamed);
    return text;
}

// COUNT(*) without grouping yields one row even for an empty table, so the result is read without
// a test.
qint64 invoicesIn(DBHelper& db) {
    return db.queryFirst(QStringLiteral("SELECT COUNT(*) AS n FROM salesMasters"))
        ->value(QStringLiteral("n"))
        .toLongLong();
}
} // namespace

QString BackupOperations::backupFolder() const {
    return database_file::backupFolderFor(m_db.databasePath());
}

QString BackupOperations::backupNow(const QString& folder) {
    return BackupWriter(m_db.databasePath()).backupNow(folder);
}

QString BackupOperations::dailyBackup() {
    return BackupWriter(m_db.databasePath()).dailyBackup();
}

std::unique_ptr<RestoreCandidate> BackupOperations::prepareRestore(const QString& file) {
    return prepareRestore(m_db.databasePath(), file);
}

std::unique_ptr<RestoreCandidate>
BackupOperations::prepareRestore(const QString& databasePath, const QString& file,
                                 const BackupWriter::Progress& progress) {
    const QString name = QDir::toNativeSeparators(file);
    const QFileInfo chosen(file);
    if (!chosen.isFile())
        throw DbError(QStringLiteral("The file %1 does not exist").arg(name));
    // Canonical paths resolve links and relative parts, so the live database is recognised under
    // another spelling too. The chosen file is known to exist here, so two empty paths cannot
    // match.
    if (chosen.canonicalFilePath() == QFileInfo(databasePath).canonicalFilePath())
        throw DbError(
            QStringLiteral("%1 is the database in use: choose one of its backups.").arg(name));
    const QString folder = database_file::backupFolderFor(databasePath);
    makeFolder(folder);
    // Named like a copy cut short, so a restore killed here leaves nothing
    // the next start does not remove.
    const QString working = QDir(folder).filePath(QStringLiteral("BillingDB restore %1.%2.part")
                                                      .arg(stamp())
                                                      .arg(QCoreApplication::applicationPid()));
    // The invoice count stays 0 until the upgraded copy can be queried.
    BackupInfo info{file, chosen.lastModified(), 0};
    // Returns the error for the caller to throw. It is called from the outer handlers, when the
    // connections opened in the try block are already destroyed and no longer hold the working
    // file.
    const auto refuse = [&](const QString& why) {
        QFile::remove(working);
        QFile::remove(working + QStringLiteral("-journal"));
        return DbError(QStringLiteral("%1 is not an Orvanta database that can be restored: %2")
                           .arg(name, why));
    };
    try {
        {
            SqliteConnection source(file, SqliteConnection::Mode::Untouched);
            // Only the structure is checked before copying, which turns away an unusable file
            // early; the check of every page runs on the copy.
            database_file::checkContent(source.handle(), file, database_file::Depth::Structure);
            try {
                SqliteConnection copy(working);
                FileSystems::restrictToOwner(working);
                BackupWriter::copyPages(copy.handle(), source.handle(), progress);
            } catch (const DbError& e) {
                // Removed here because the outer handler passes a CopyFailure on without calling
                // `refuse`. A stop asked for through `progress` also arrives this way, as a
                // DbError from copyPages.
                QFile::remove(working);
                QFile::remove(working + QStringLiteral("-journal"));
                throw CopyFailure(QStringLiteral("%1 could not be copied into %2 to be checked: %3")
                                      .arg(name, QDir::toNativeSeparators(folder), e.message()));
            }
        }
        // Its own triggers run only in the working file while it is brought
        // up to date; whatever they do stays there, and a trigger the program
        // does not know refuses the file below.
        DBHelper copy;
        copy.openWorkingCopy(working);
        database_file::checkContent(copy.connection(), file, database_file::Depth::EveryPage);
        // Kept instead of thrown so that the schema comparison still runs. Differences are
        // reported first, and this text only when there are none.
        QString upgradeFailure;
        try {
            copy.upgradeSchema();
        } catch (const std::exception& e) {
            upgradeFailure = errorText(e);
        }
        // Indexes added to the program after the backup was taken only speed up
        // reads; they are made here. Whatever cannot be made is named below.
        const SchemaSnapshot reference = programSchema();
        for (const QString& index :
             SchemaSnapshot::read(copy.connection()).missingIndexes(reference)) {
            try {
                copy.execute(index);
            } catch (const DbError&) {
            }
        }
        // A new snapshot is needed because the earlier one was taken before the missing indexes
        // were made.
        const QStringList differences =
            SchemaSnapshot::read(copy.connection()).differencesFrom(reference);
        if (!differences.isEmpty())
            throw DbError(QStringLiteral("its tables, views or triggers are not the program's "
                                         "(%1).")
                              .arg(summary(differences)));
        if (!upgradeFailure.isEmpty())
            throw DbError(
                QStringLiteral("it could not be brought up to date (%1).").arg(upgradeFailure));
        info.invoiceCount = invoicesIn(copy);
    } catch (const CopyFailure&) {
        // CopyFailure is itself a DbError, so its handler must come first; otherwise a full disk
        // would be reported as an unusable backup.
        throw;
    } catch (const DatabaseProblem& e) {
        throw refuse(e.whatIsWrong());
    } catch (const DbError& e) {
        throw refuse(e.message());
    }
    return std::make_unique<RestoreCandidate>(info, working);
}

QString BackupOperations::restore(const RestoreCandidate& candidate) {
    const QString folder = backupFolder();
    makeFolder(folder);
    const QString kept = QDir(folder).filePath(QStringLiteral("BillingDB before restore ") +
                                               stamp() + QStringLiteral(".db"));
    // Runs before anything is changed: if this copy fails, the exception ends the restore with the
    // database untouched.
    BackupWriter::writeCopy(m_db.connection(), kept);
    try {
        SqliteConnection working(candidate.workingFile());
        Statement generation(working.handle(),
                             QStringLiteral("UPDATE restoreGeneration SET generation = ?"));
        // The number counts on from the open database, not from the backup, which may hold an
        // older one. With 7 in the database and 3 in the backup, the restored content carries 8.
        generation.execute({m_db.restoreGeneration() + 1});
        // Without a progress callback all pages go in one step and a busy result is not retried.
        // SQLite rolls an unfinished copy back, which is what lets the message below say the
        // database is unchanged.
        BackupWriter::copyPages(m_db.connection(), working.handle());
    } catch (const DbError& e) {
        throw DbError(QStringLiteral("The backup could not be restored (%1). The database "
                                     "is unchanged; its copy is %2")
                          .arg(e.message(), QDir::toNativeSeparators(kept)));
    }
    m_db.acknowledgeRestore();
    console(QStringLiteral("Database restored from ") +
            QDir::toNativeSeparators(candidate.info().path));
    // Has to follow the copy, since whatever it wrote earlier would be replaced by the restored
    // pages.
    m_db.initializeAdminUser();
    return kept;
}

QString BackupOperations::restore(const QString& file) {
    // The temporary candidate lives until the whole expression ends, so it outlasts the inner
    // restore.
    return restore(*prepareRestore(file));
}

} // namespace orvanta

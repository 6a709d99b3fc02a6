/*
 * Creates a shop's database file from template bytes and decides whether an opened file can be
 * used. The checks run from cheap to costly: the schema is read first, then the pages if asked
 * for, then the table list is compared. The right to write comes last and is left out by
 * checkContent. A failed check throws a DatabaseProblem with its kind, what is wrong and what to
 * do. The caller owns the sqlite3 handle and keeps it open meanwhile.
 */
#include "db/database_file.h"

#include "db/statement.h"
#include "platform/file_systems.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace orvanta {

namespace {
QString restoreAdvice(const QString& path) {
    return QStringLiteral(
               "Restore a backup: close Orvanta, move this file to another folder and copy "
               "the newest backup (for example from %1) in its place, named BillingDB.db. "
               "Orvanta has not changed or removed this file.")
        .arg(QDir::toNativeSeparators(database_file::backupFolderFor(path)));
}

DatabaseProblem notUsable(DatabaseProblem::Kind kind, const QString& path,
                          const QString& whatIsWrong) {
    return DatabaseProblem(kind, path, whatIsWrong, restoreAdvice(path));
}

// The advice promises that no partial file is left, so the Unix branch of copyTemplate unlinks its
// temporary file before it calls this.
[[noreturn]] void failCreate(const QString& path, const QString& cause) {
    throw DatabaseProblem(
        DatabaseProblem::Kind::CannotCreate, path,
        QStringLiteral("The new database could not be written: %1.").arg(cause),
        QStringLiteral("Free some disk space, or make the folder writable for your user, and "
                       "start Orvanta again. No partial file was left behind."));
}

#if defined(Q_OS_UNIX)
// One write may take fewer bytes than offered, so the loop goes on where it stopped: of 4096
// bytes, a first write of 1000 leaves 3096 to write from offset 1000. Failures are thrown as a
// plain int, the errno value, and copyTemplate catches them as such.
void writeAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw errno == 0 ? ENOSPC : errno;
        done += n;
    }
}

// A new name in a folder is sure to survive a power cut only once the folder itself is synced.
// This is best effort: if the folder cannot be opened or synced, the copy still counts as made.
void syncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}
#endif
} // namespace

// The cause handed to DbError stays at its default, Refusal, whatever the kind, so
// storeFailureInWords gives no text for a DatabaseProblem. The details are in kind() and
// explanation().
DatabaseProblem::DatabaseProblem(Kind kind, const QString& path, const QString& whatIsWrong,
                                 const QString& whatToDo)
    : DbError(QDir::toNativeSeparators(path) + QStringLiteral(": ") + whatIsWrong), m_kind(kind),
      m_path(path), m_whatIsWrong(whatIsWrong), m_whatToDo(whatToDo) {}

QString DatabaseProblem::explanation() const {
    return QStringLiteral("Database file: %1\n\nWhat is wrong: %2\n\nWhat to do: %3")
        .arg(QDir::toNativeSeparators(m_path), m_whatIsWrong, m_whatToDo);
}

namespace database_file {

void checkWritable(sqlite3* db, const QString& path);

QString backupFolderFor(const QString& databasePath) {
    return QFileInfo(databasePath).dir().filePath(QStringLiteral("BillingDB backups"));
}

QString dailyBackupPath(const QString& databasePath, const QDate& day) {
    return QDir(backupFolderFor(databasePath))
        .filePath(QStringLiteral("BillingDB daily ") + day.toString(QStringLiteral("yyyy-MM-dd")) +
                  QStringLiteral(".db"));
}

const QStringList& requiredTables() {
    // Names are compared with regard to case, so they must be spelled exactly as in the schema,
    // userPrivilages included. DBHelper::initialize checks the file before it runs the migrations,
    // so a table that only a migration creates must stay out of this list, or older files would be
    // refused.
    static const QStringList tables = {
        QStringLiteral("users"),
        QStringLiteral("userPrivilages"),
        QStringLiteral("company"),
        QStringLiteral("category"),
        QStringLiteral("brand"),
        QStringLiteral("customer"),
        QStringLiteral("supplier"),
        QStringLiteral("tax"),
        QStringLiteral("discount"),
        QStringLiteral("products"),
        QStringLiteral("productSupplier"),
        QStringLiteral("inventory"),
        QStringLiteral("stockLedger"),
        QStringLiteral("salesMasters"),
        QStringLiteral("salesDetails"),
        QStringLiteral("purchaseMasters"),
        QStringLiteral("purchaseDetails"),
        QStringLiteral("salesReturnMasters"),
        QStringLiteral("salesReturnDetails"),
        QStringLiteral("purchaseReturnMasters"),
        QStringLiteral("purchaseReturnDetails"),
        QStringLiteral("payment"),
        QStringLiteral("reports"),
    };
    return tables;
}

void copyTemplate(const QByteArray& bytes, const QString& path) {
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        failCreate(path, QStringLiteral("the folder %1 cannot be created")
                             .arg(QDir::toNativeSeparators(folder)));
#if defined(Q_OS_UNIX)
    // One name per process, so two windows starting at once never share it.
    const QString temporary = path + QStringLiteral(".new%1").arg(::getpid());
    const QByteArray temporaryName = QFile::encodeName(temporary);
    ::unlink(temporaryName.constData()); // a leftover of an earlier failed start
    // O_EXCL refuses a name that already exists, and mode 0600 applies from the moment of
    // creation, so at no time can other users open the half-written file.
    const int fd = ::open(temporaryName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        failCreate(path, FileSystems::writeFailureText(errno));
    try {
        writeAll(fd, bytes);
        // Without this sync the final name could survive a power cut while the content does not.
        if (::fsync(fd) != 0)
            throw errno;
        // close can report a write error held back until then, as on network file systems.
        // failCreate throws a DatabaseProblem, which the int handler below does not catch, so the
        // descriptor is not closed a second time there.
        if (::close(fd) != 0) {
            const int error = errno;
            ::unlink(temporaryName.constData());
            failCreate(path, FileSystems::writeFailureText(error));
        }
    } catch (int error) {
        ::close(fd);
        ::unlink(temporaryName.constData());
        failCreate(path, FileSystems::writeFailureText(error));
    }
    // A hard link never replaces a database another window created meanwhile;
    // where links are not supported, rename.
    const QByteArray target = QFile::encodeName(path);
    // EEXIST counts as success: the other window's database stays and this copy is dropped. After
    // a successful link the file has two names, and unlink takes away the temporary one only.
    if (::link(temporaryName.constData(), target.constData()) == 0 || errno == EEXIST) {
        ::unlink(temporaryName.constData());
    } else if (::rename(temporaryName.constData(), target.constData()) != 0) {
        const int error = errno;
        ::unlink(temporaryName.constData());
        failCreate(path, FileSystems::writeFailureText(error));
    }
    syncFolder(folder);
#else
    // QSaveFile writes to a temporary file and moves it onto the path in commit; if that is not
    // reached, its destructor discards the file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        failCreate(path, file.errorString());
    FileSystems::restrictToOwner(path);
#endif
}

// A write problem found while handling CannotOpen replaces it, since it names a cause the user can
// mend; if the file proves writable, the first problem is thrown on. The other kinds pass straight
// through, so a damaged file is reported as damaged even when it is read-only too.
void checkUsable(sqlite3* db, const QString& path, Depth depth) {
    try {
        checkContent(db, path, depth);
    } catch (const DatabaseProblem& problem) {
        // A file that cannot even be read is often one whose folder may not
        // be written (the write-ahead journal's index cannot be made there).
        if (problem.kind() == DatabaseProblem::Kind::CannotOpen)
            checkWritable(db, path);
        throw;
    }
    checkWritable(db, path);
}

void checkContent(sqlite3* db, const QString& path, Depth depth) {
    // Reading the schema is the first read of the file: a file that is not a
    // database fails here, before anything else is tried.
    QStringList present;
    try {
        Statement schema(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = ?"));
        for (const DbRow& row : schema.readAll({QStringLiteral("table")}))
            present.append(row.value(QStringLiteral("name")).toString());
    } catch (const DbError&) {
        const int code = sqlite3_errcode(db);
        if (code == SQLITE_NOTADB)
            throw notUsable(DatabaseProblem::Kind::NotADatabase, path,
                            QStringLiteral("The file is not a database (it may have been "
                                           "overwritten or only partly copied)."));
        if (code == SQLITE_CORRUPT)
            throw notUsable(DatabaseProblem::Kind::Damaged, path,
                            QStringLiteral("The database is damaged (%1).")
                                .arg(QString::fromUtf8(sqlite3_errmsg(db))));
        throw DatabaseProblem(
            DatabaseProblem::Kind::CannotOpen, path,
            QStringLiteral("The database could not be read (%1).")
                .arg(QString::fromUtf8(sqlite3_errmsg(db))),
            QStringLiteral("If another program is using the file, close it and start Orvanta "
                           "again; otherwise restore a backup."));
    }

    if (depth == Depth::EveryPage) {
        QStringList findings;
        try {
            Statement check(db, QStringLiteral("PRAGMA quick_check"));
            for (const DbRow& row : check.readAll())
                findings.append(row.value(QStringLiteral("quick_check")).toString());
        } catch (const DbError&) {
            // Another window holding the file, or a check that was stopped,
            // says nothing about its pages.
            const int code = sqlite3_errcode(db) & 0xff;
            // The low byte is the primary code: SQLITE_BUSY_SNAPSHOT, 517, becomes 5, which is
            // SQLITE_BUSY.
            if (code == SQLITE_BUSY || code == SQLITE_LOCKED || code == SQLITE_INTERRUPT)
                throw DatabaseProblem(
                    DatabaseProblem::Kind::CannotOpen, path,
                    QStringLiteral("The database could not be read (%1).")
                        .arg(QString::fromUtf8(sqlite3_errmsg(db))),
                    QStringLiteral("If another program is using the file, close it and start "
                                   "Orvanta again."));
            // Any other error while reading the pages becomes a finding itself, so the comparison
            // below reports damage.
            findings = {QString::fromUtf8(sqlite3_errmsg(db))};
        }
        // quick_check answers with the single row "ok" when it finds nothing, otherwise with a row
        // for each finding; only the first goes into the message.
        if (findings != QStringList{QStringLiteral("ok")})
            throw notUsable(DatabaseProblem::Kind::Damaged, path,
                            QStringLiteral("The database is damaged (%1).").arg(findings.value(0)));
    }

    // A file of zero length is a valid, empty SQLite database and gets this far with nothing in
    // present. It then gets words of its own instead of a list of all 23 tables.
    QStringList missing;
    for (const QString& table : requiredTables())
        if (!present.contains(table))
            missing.append(table);
    if (!missing.isEmpty())
        throw notUsable(DatabaseProblem::Kind::MissingTables, path,
                        present.isEmpty()
                            ? QStringLiteral("The file is empty: it holds none of the shop's "
                                             "tables.")
                            : QStringLiteral("The database lacks tables the program needs: %1.")
                                  .arg(missing.join(QStringLiteral(", "))));
}

void checkWritable(sqlite3* db, const QString& path) {
    const QString folder = QFileInfo(path).absolutePath();
    QString reason;
    // SQLite is asked as well as the file system, because a connection can be read-only even where
    // the permissions allow writing. The folder is looked at only when the file itself passes.
    if (sqlite3_db_readonly(db, "main") == 1 || !QFileInfo(path).isWritable())
        reason = QStringLiteral("the file is read-only for your user");
    else if (!QFileInfo(folder).isWritable())
        reason = QStringLiteral("its folder %1 is read-only for your user, so the journal "
                                "that protects each save cannot be created")
                     .arg(QDir::toNativeSeparators(folder));
    if (!reason.isEmpty())
        throw DatabaseProblem(DatabaseProblem::Kind::NotWritable, path,
                              QStringLiteral("The database cannot be written: %1.").arg(reason),
                              QStringLiteral("Give your user permission to change the file and "
                                             "its folder (or move the file to a writable folder), "
                                             "then start Orvanta again."));
}

} // namespace database_file

} // namespace orvanta

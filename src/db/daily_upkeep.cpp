/*
 * Runs the daily maintenance of the database in a fixed order: clear partial copies from the
 * backup folders, check every page, write the daily backup. A file that fails the check is not
 * backed up. Once the day's backup exists, later runs only clear leftovers. A stop, a damaged file
 * and a failed backup are told apart in the returned Outcome.
 */
#include "db/daily_upkeep.h"

#include "db/backup_writer.h"
#include "db/db_error.h"
#include "db/statement.h"
#include "platform/console.h"

#include <sqlite3.h>

#include <QDir>
#include <QFileInfo>

namespace orvanta {

namespace {
// Lets the progress answer stop a running page check.
int askToGoOn(void* progress) {
    // SQLite interrupts the running statement on a nonzero result, so the callback's answer is
    // turned round. The -1 stands for progress that cannot be measured.
    return (*static_cast<const DailyUpkeep::Progress*>(progress))(DailyUpkeep::Step::Checking, -1)
               ? 0
               : 1;
}
} // namespace

DailyUpkeep::Outcome DailyUpkeep::run(const Progress& progress) const {
    // An empty callback is replaced by one that lets everything go on, so the calls below need no
    // test.
    const Progress report = progress ? progress : [](Step, int) { return true; };
    Outcome outcome;
    QStringList folders{database_file::backupFolderFor(m_path)};
    folders += m_backupFolders;
    for (const QString& folder : std::as_const(folders))
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            outcome.leftoversRemoved += BackupWriter::removeLeftovers(folder);
    if (outcome.leftoversRemoved > 0)
        console(QStringLiteral("Removed %1 partial backup files left from an earlier run")
                    .arg(outcome.leftoversRemoved));

    const BackupWriter writer(m_path);
    if (writer.dailyBackupExists())
        return outcome;

    if (!report(Step::Checking, -1)) {
        outcome.stopped = true;
        return outcome;
    }
    try {
        SqliteConnection check(m_path, SqliteConnection::Mode::ReadOnly);
        sqlite3_busy_timeout(check.handle(), 5000);
        // SQLite keeps the address of `report` and calls back during the check, so `report` must
        // outlive this connection.
        sqlite3_progress_handler(check.handle(), 100000, askToGoOn, const_cast<Progress*>(&report));
        database_file::checkContent(check.handle(), m_path, database_file::Depth::EveryPage);
        sqlite3_progress_handler(check.handle(), 0, nullptr, nullptr);
    } catch (const DatabaseProblem& problem) {
        // A stopped check arrives as an exception, just as damage does, and asking again tells
        // them apart. The callback must therefore keep answering false once it has done so.
        if (!report(Step::Checking, -1)) {
            outcome.stopped = true; // interrupted, not damaged
            return outcome;
        }
        if (problem.kind() == DatabaseProblem::Kind::CannotOpen) {
            // Busy or locked by another window: the next start checks again,
            // and until then no backup of an unchecked file.
            console(QStringLiteral("Database check not done: ") + problem.message());
            return outcome;
        }
        console(QStringLiteral("Database check failed: ") + problem.message());
        outcome.problem = problem;
        return outcome;
    } catch (const std::exception& e) {
        // The file could not be read just now (busy, say): the next start checks again.
        console(QStringLiteral("Database check not done: ") + errorText(e));
        return outcome;
    }

    try {
        outcome.backup = writer.dailyBackup([&](int done, int total) {
            // 4096 of 5000 pages gives 81, and the first report, with a total of 0, gives -1. The
            // 64-bit product keeps large page counts from overflowing.
            return report(Step::BackingUp, total > 0 ? int(qint64(done) * 100 / total) : -1);
        });
    } catch (const std::exception& e) {
        if (!report(Step::BackingUp, -1)) {
            outcome.stopped = true;
            return outcome;
        }
        outcome.backupError = errorText(e);
        console(QStringLiteral("Daily backup failed: ") + outcome.backupError);
    }
    return outcome;
}

} // namespace orvanta

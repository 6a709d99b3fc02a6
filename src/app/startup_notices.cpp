/*
 * Reports database and server problems in modal boxes, and runs the start-up housekeeping. The
 * day's upkeep goes through a BackgroundTask along one of two paths, chosen by whether the data is
 * on a server. On both, the work fills a shared result, and the finished handler reads it and
 * tells the user over the window. A problem found in the database itself ends the program, while a
 * failed backup only brings a message.
 */
#include "app/startup_notices.h"

#include "app/orvanta_app.h"
#include "db/daily_upkeep.h"
#include "db/database_file.h"
#include "db/db_helper.h"
#include "db/failure.h"
#include "db/pg/server_backup.h"
#include "platform/console.h"
#include "platform/folders.h"
#include "platform/pdf_output.h"
#include "platform/settings.h"
#include "widgets/background_task.h"
#include "widgets/message_dialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>
#include <QPointer>

#include <memory>

namespace orvanta {

// The box has no parent, so the caller must free it: showDatabaseProblem holds it in a unique_ptr,
// and startDailyUpkeep lets it delete itself on closing.
QMessageBox* StartupNotices::databaseProblemBox(const DatabaseProblem& problem) {
    auto* box = new QMessageBox(QMessageBox::Critical, problemTitle(), problem.explanation(),
                                QMessageBox::Ok);
    box->setObjectName(QStringLiteral("databaseProblemDialog"));
    box->setAccessibleName(problemTitle());
    return box;
}

void StartupNotices::showDatabaseProblem(const DatabaseProblem& problem) {
    std::unique_ptr<QMessageBox> box(databaseProblemBox(problem));
    // exec returns only once the box is closed, so the unique_ptr may free it straight afterwards.
    box->exec();
}

// Shows the failure's what text and leaves out its cause. The caller owns the box, which has no
// parent.
QMessageBox* StartupNotices::serverProblemBox(const Failure& problem) {
    auto* box =
        new QMessageBox(QMessageBox::Critical, problemTitle(), problem.what, QMessageBox::Ok);
    box->setObjectName(QStringLiteral("serverProblemDialog"));
    box->setAccessibleName(problemTitle());
    return box;
}

void StartupNotices::showServerProblem(const Failure& problem) {
    std::unique_ptr<QMessageBox> box(serverProblemBox(problem));
    box->exec();
}

// Returns nullptr when there is nothing to warn about, so callers must test the result.
MessageDialog* StartupNotices::showWarnings(QWidget* window, const DBHelper& db) {
    if (db.networkWarning().isEmpty())
        return nullptr;
    return MessageDialog::showMessage(window, QStringLiteral("Network folder"),
                                      db.networkWarning());
}

void StartupNotices::tidyUp() {
    // Leftover print files are no reason to stop a start: a standard exception ends here as a
    // console line. A count of zero prints nothing.
    try {
        if (const int removed = PrintFolder::removeLeftovers())
            console(QStringLiteral("Removed %1 print files left from an earlier run").arg(removed));
    } catch (const std::exception& e) {
        console(QStringLiteral("Print folder not tidied: ") + errorText(e));
    }
}

namespace {
QString dailyBackupFailed(const QString& why) {
    return QStringLiteral("Today's backup could not be written: %1\n\nOrvanta tries again at "
                          "the next start. Until then, keep a copy with \"Backup now\".")
        .arg(why);
}

// The server checks its own pages; the first till writes the day's dump beside
// where the file's daily backups would be.
BackgroundTask* startServerBackup(OrvantaApp* window, const DBHelper& db) {
    // The optional is tested before it is dereferenced below. Tills other than 1 get nullptr, so
    // several tills on one server do not each write the same dump.
    const std::optional<PgConnectionOptions> server = db.server();
    if (!server || db.till() != 1)
        return nullptr;
    const QString folder = database_file::backupFolderFor(Folders::databaseFile());
    // Both lambdas share this string, so it lives until the last of them is gone. Empty means the
    // backup succeeded.
    auto error = std::make_shared<QString>();
    // The connection options and folder are captured by value, so the work does not touch the
    // DBHelper.
    auto* task = new BackgroundTask(
        [server, folder, error](const BackgroundTask::Report& report) {
            report(QStringLiteral("Writing the day's backup…"), -1);
            const Result<QString> written = ServerBackup(*server).dailyBackup(folder);
            // The user is shown what; the cause goes to the console.
            if (!written) {
                *error = written.error().what;
                console(QStringLiteral("Daily backup failed: ") + written.error().cause);
            }
        },
        window);
    QObject::connect(task, &BackgroundTask::progressed, window, &OrvantaApp::showWork);
    // With the window as context object, the connection ends when the window is destroyed, and the
    // handler cannot run on a dead window.
    QObject::connect(task, &BackgroundTask::finished, window, [window, error] {
        window->showWork(QString(), 0);
        if (!error->isEmpty())
            MessageDialog::showMessage(window, StartupNotices::backupFailedTitle(),
                                       dailyBackupFailed(*error));
    });
    // Started after the connections are made, so no progress or finish is missed.
    task->start();
    return task;
}
} // namespace

// Can return nullptr on a server, when this till does not write the backup; with a database file
// it returns a started task.
BackgroundTask* StartupNotices::startDailyUpkeep(OrvantaApp* window, DBHelper& db) {
    if (db.onServer())
        return startServerBackup(window, db);
    // The path and the last backup folder are read here, and the task then works on its own copy
    // of the upkeep object.
    const DailyUpkeep upkeep(db.databasePath(), {Settings::lastBackupFolder()});
    auto outcome = std::make_shared<DailyUpkeep::Outcome>();
    auto* task = new BackgroundTask(
        [upkeep, outcome](const BackgroundTask::Report& report) {
            *outcome = upkeep.run([&](DailyUpkeep::Step step, int percent) {
                return report(step == DailyUpkeep::Step::Checking
                                  ? QStringLiteral("Checking the database…")
                                  : QStringLiteral("Writing the day's backup…"),
                              percent);
            });
        },
        window);
    QObject::connect(task, &BackgroundTask::progressed, window, &OrvantaApp::showWork);
    QObject::connect(task, &BackgroundTask::finished, window, [window, outcome] {
        window->showWork(QString(), 0);
        // The problem is handled first and returns, so a backup error from the same run is not
        // shown on top of it.
        if (outcome->problem) {
            // As at a start that found the problem: no screen stays usable,
            // the dialog says what to do and the program ends with it.
            window->withdraw();
            QMessageBox* box = databaseProblemBox(*outcome->problem);
            // open() returns at once, unlike exec, so no local owner could hold the box; it frees
            // itself when closed.
            box->setAttribute(Qt::WA_DeleteOnClose);
            // Closing the box ends the event loop with exit code 1.
            QObject::connect(box, &QMessageBox::finished, box, [] { QCoreApplication::exit(1); });
            box->open();
            return;
        }
        if (!outcome->backupError.isEmpty())
            MessageDialog::showMessage(window, backupFailedTitle(),
                                       dailyBackupFailed(outcome->backupError));
    });
    task->start();
    return task;
}

} // namespace orvanta

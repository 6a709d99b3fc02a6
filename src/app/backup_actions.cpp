/*
 * Runs the administrator's backup and restore. Both pick a path, hand the slow work to a
 * BackgroundTask whose lambda fills a shared Result, and show the outcome from the task's finished
 * signal. Restore has a second stage: the task only checks the file into a RestoreCandidate, and
 * the data is replaced after the user confirms. The task lambdas work from copied paths and
 * options and do not touch the DBHelper. Signals are connected before the task starts, so an early
 * finish is not missed.
 */
#include "app/backup_actions.h"

#include "db/backup_operations.h"
#include "db/database_file.h"
#include "db/db_error.h"
#include "db/db_helper.h"
#include "db/pg/server_backup.h"
#include "platform/settings.h"
#include "widgets/background_task.h"
#include "widgets/file_dialog.h"
#include "widgets/message_dialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace orvanta {

namespace {
const QString kBackupTitle = QStringLiteral("Backup");
const QString kRestoreTitle = QStringLiteral("Restore");

// A function-local static is built on first use and is shared by the setter and the pick
// functions. While it holds an empty function, the real dialog is used.
BackupActions::FolderPicker& folderPicker() {
    static BackupActions::FolderPicker picker;
    return picker;
}
BackupActions::FilePicker& filePicker() {
    static BackupActions::FilePicker picker;
    return picker;
}

// The callers take an empty answer as a cancelled choice and stop without a message.
QString pickFolder(QWidget* parent) {
    if (folderPicker())
        return folderPicker()(parent);
    return FileDialog::existingFolder(parent, QStringLiteral("Choose the backup folder"),
                                      QString());
}

QString pickFile(QWidget* parent, const QString& startFolder) {
    if (filePicker())
        return filePicker()(parent, startFolder);
    return FileDialog::openFile(parent, QStringLiteral("Choose the backup to restore"), startFolder,
                                QStringLiteral("Orvanta backups (*.db);;All files (*)"));
}

QPushButton* button(const QString& text, const QString& name, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAccessibleName(text);
    return b;
}

// "Restore the backup of …?" for a checked candidate; "Restore" replaces the data.
void askToRestore(QWidget* parent, DBHelper& db, std::shared_ptr<RestoreCandidate> candidate,
                  std::function<void()> restored) {
    // A reference into the candidate, valid here because the shared pointer parameter keeps the
    // candidate alive.
    const BackupInfo& info = candidate->info();
    // Only a count of exactly 1 takes the singular: 1 gives "1 sales invoice", while 0 and 2 give
    // "0 sales invoices" and "2 sales invoices".
    const QString question =
        QStringLiteral("Restore the backup of %1 holding %2?\n\nEverything entered "
                       "since then will be replaced. The data now in the database is first kept "
                       "as a backup in %3.")
            .arg(info.takenAt.toString(QStringLiteral("yyyy-MM-dd HH:mm")))
            .arg(QString::number(info.invoiceCount) + (info.invoiceCount == 1
                                                           ? QStringLiteral(" sales invoice")
                                                           : QStringLiteral(" sales invoices")))
            .arg(QDir::toNativeSeparators(database_file::backupFolderFor(db.databasePath())));
    // The checked working copy lives as long as the question.
    auto* dialog = new RestoreConfirmDialog(parent, question, [parent, &db, candidate, restored] {
        // This runs inside a button's clicked slot, and an exception must not pass through Qt's
        // signal code. A failure becomes a message instead, and the restored callback is not
        // called.
        try {
            const QString kept = BackupOperations(db).restore(*candidate);
            MessageDialog* done = MessageDialog::showMessage(
                parent, kRestoreTitle,
                QStringLiteral("The backup was restored. The data it replaced is kept in %1. "
                               "Please sign in again.")
                    .arg(QDir::toNativeSeparators(kept)));
            // Waits for the user to close the message, because the callback may replace the screen
            // underneath it. An empty std::function would throw when called, hence the test.
            QObject::connect(done, &QDialog::finished, done, [restored] {
                if (restored)
                    restored();
            });
        } catch (const std::exception& e) {
            MessageDialog::showMessage(parent, kRestoreTitle,
                                       QStringLiteral("Restore failed: ") + errorText(e));
        }
    });
    // Deleting the dialog also destroys the lambda connected to its button, which gives up its
    // hold on the candidate whether the answer was Cancel or Restore.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}
} // namespace

RestoreConfirmDialog::RestoreConfirmDialog(QWidget* parent, const QString& question,
                                           std::function<void()> onRestore)
    : QDialog(parent), m_question(question) {
    setObjectName(QStringLiteral("restoreConfirmDialog"));
    setWindowTitle(kRestoreTitle);
    setAccessibleName(kRestoreTitle);
    auto* text = new QLabel(question, this);
    text->setWordWrap(true);
    text->setMinimumWidth(360);
    auto* cancel = button(QStringLiteral("Cancel"), QStringLiteral("cancelButton"), this);
    auto* restore = button(QStringLiteral("Restore"), QStringLiteral("restoreButton"), this);
    cancel->setDefault(true); // replacing the shop's data takes a deliberate choice
    // The roles only place the buttons where the platform expects them. The box's own accepted and
    // rejected signals are not used; the clicks are connected directly below.
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(cancel, QDialogButtonBox::RejectRole);
    buttons->addButton(restore, QDialogButtonBox::AcceptRole);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(restore, &QPushButton::clicked, this, [this, onRestore] {
        // Closing first keeps the question from standing beside the result message. With
        // WA_DeleteOnClose the deletion waits for the event loop, so onRestore is still valid on
        // the next line.
        accept();
        onRestore();
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(buttons);
}

// Follows a task it does not own: progress moves the bar, the finished signal closes the dialog,
// and only the Cancel button deletes the task.
BackupProgressDialog::BackupProgressDialog(QWidget* parent, const QString& title,
                                           const QString& text, BackgroundTask* task)
    : QDialog(parent), m_bar(new QProgressBar(this)) {
    setObjectName(QStringLiteral("backupProgressDialog"));
    setWindowTitle(title);
    setAccessibleName(title);
    setModal(false);
    auto* label = new QLabel(text, this);
    label->setWordWrap(true);
    label->setMinimumWidth(320);
    m_bar->setObjectName(QStringLiteral("backupProgress"));
    m_bar->setAccessibleName(text);
    m_bar->setRange(0, 100);
    auto* cancel = button(QStringLiteral("Cancel"), QStringLiteral("cancelButton"), this);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(cancel, QDialogButtonBox::RejectRole);
    // The task may delete itself before Cancel is clicked. The QPointer is null by then, and
    // deleting null does nothing.
    QPointer<BackgroundTask> running(task);
    connect(cancel, &QPushButton::clicked, this, [this, running] {
        delete running.data(); // stops the copy and removes its partial file
        reject();
    });
    // A percent of -1 means the total is unknown. QProgressBar ignores values outside its range,
    // so it is raised to 0; a server backup, which reports only -1, leaves the bar at 0 until it
    // ends.
    connect(task, &BackgroundTask::progressed, m_bar,
            [this](const QString&, int percent) { m_bar->setValue(qMax(percent, 0)); });
    connect(task, &BackgroundTask::finished, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_bar);
    layout->addWidget(buttons);
}

namespace {
// Starts the task with its progress dialog, which goes when the task ends.
BackgroundTask* startWithProgress(QWidget* parent, const QString& title, const QString& text,
                                  BackgroundTask* task) {
    // The dialog's constructor connects to the task's signals, so it has to come before start().
    auto* progress = new BackupProgressDialog(parent, title, text, task);
    progress->setAttribute(Qt::WA_DeleteOnClose);
    progress->show();
    task->start();
    return task;
}
} // namespace

BackgroundTask* BackupActions::backupNow(QWidget* parent, DBHelper& db) {
    // Two copies started in one second would share one name.
    static QPointer<BackgroundTask> running;
    // The pointer clears itself when the task is deleted, either after finishing or through
    // Cancel, so nothing has to reset this guard.
    if (running) {
        MessageDialog::showMessage(parent, kBackupTitle,
                                   QStringLiteral("A backup is being written already."));
        return nullptr;
    }
    const QString folder = pickFolder(parent);
    if (folder.isEmpty())
        return nullptr;
    // Stored before the copy starts, so the folder is remembered even when the backup then fails.
    Settings::setLastBackupFolder(folder);
    struct Result {
        QString file;
        QString error;
    };
    // Shared because the task's lambda writes it and the finished handler reads it. The handler
    // looks at it only after the work has ended, so there is no lock.
    auto result = std::make_shared<Result>();
    const BackupWriter writer(db.databasePath());
    // On the server pg_dump writes it; its words say why it could not.
    const std::optional<PgConnectionOptions> server = db.server();
    // The task belongs to the main window, so signing out or closing the
    // progress dialog leaves the backup running.
    auto* task = new BackgroundTask(
        [writer, server, folder, result](const BackgroundTask::Report& report) {
            if (server) {
                report(QString(), -1);
                // Failure comes back as a value here, not as an exception, so it is copied into
                // the Result by hand.
                const auto written = ServerBackup(*server).backupNow(folder);
                if (written)
                    result->file = *written;
                else
                    result->error = written.error().what;
                return;
            }
            try {
                result->file = writer.backupNow(folder, [&](int done, int total) {
                    // Widened to qint64 before multiplying: 30,000,000 of 60,000,000 gives
                    // 3,000,000,000 on the way to 50, which is too large for a 32-bit int. A total
                    // of 0 reports -1 and avoids dividing by zero.
                    return report(QString(), total > 0 ? int(qint64(done) * 100 / total) : -1);
                });
            } catch (const std::exception& e) {
                result->error = errorText(e);
            }
        },
        parent->window());
    // The task hangs on the top-level window, so the screen that asked can be gone when it
    // finishes. In that case no message is shown.
    QPointer<QWidget> owner(parent);
    QObject::connect(task, &BackgroundTask::finished, task, [task, owner, result] {
        // The task is still emitting its signal here, so it must not be deleted directly. Its
        // later deletion also clears the guard and allows the next backup.
        task->deleteLater();
        if (!owner)
            return;
        MessageDialog::showMessage(
            owner, kBackupTitle,
            result->error.isEmpty()
                ? QStringLiteral("Backup saved to %1").arg(QDir::toNativeSeparators(result->file))
                : QStringLiteral("Backup failed: ") + result->error);
    });
    running = task;
    return startWithProgress(
        parent, kBackupTitle,
        QStringLiteral("Writing the backup to %1…").arg(QDir::toNativeSeparators(folder)), task);
}

BackgroundTask* BackupActions::restore(QWidget* parent, DBHelper& db,
                                       std::function<void()> restored) {
    // Two checks started in one second would share one working file.
    static QPointer<BackgroundTask> running;
    // Separate from the guard in backupNow, so a backup being written does not block a check.
    if (running) {
        MessageDialog::showMessage(parent, kRestoreTitle,
                                   QStringLiteral("A backup is being checked already."));
        return nullptr;
    }
    // Every till works on the server's data: replacing it is the administrator's
    // job, with the server's own tool, while no till is open.
    if (db.onServer()) {
        MessageDialog::showMessage(
            parent, kRestoreTitle,
            QStringLiteral("This till works on the shop's database server. Its backups (.dump "
                           "files) are restored by the server's administrator with pg_restore "
                           "while every till is closed."));
        return nullptr;
    }
    // Starts in the folder that askToRestore names as the place where replaced data is kept, so an
    // earlier restore can be undone from there.
    const QString file = pickFile(parent, database_file::backupFolderFor(db.databasePath()));
    if (file.isEmpty())
        return nullptr;
    struct Result {
        std::shared_ptr<RestoreCandidate> candidate;
        QString error;
    };
    auto result = std::make_shared<Result>();
    // The check reads and copies the whole file: on a large shop, seconds.
    // It belongs to the screen that asked; the question goes with it.
    auto* task = new BackgroundTask(
        [path = db.databasePath(), file, result](const BackgroundTask::Report& report) {
            try {
                // Only prepares a checked copy; the live data stays as it is until the user
                // confirms. If this throws, the candidate stays null, which is how the finished
                // handler recognises a failure.
                result->candidate =
                    BackupOperations::prepareRestore(path, file, [&](int done, int total) {
                        return report(QString(), total > 0 ? int(qint64(done) * 100 / total) : -1);
                    });
            } catch (const std::exception& e) {
                result->error = errorText(e);
            }
        },
        parent);
    QPointer<QWidget> owner(parent);
    // db is held by reference here and later in the question dialog, so it must outlive both the
    // check and the question.
    QObject::connect(task, &BackgroundTask::finished, task, [task, owner, &db, result, restored] {
        task->deleteLater();
        if (!owner)
            return;
        // Moving the candidate out of the Result leaves the question dialog as its holder, so
        // closing the question releases it.
        if (!result->candidate)
            MessageDialog::showMessage(owner, kRestoreTitle, result->error);
        else
            askToRestore(owner, db, std::move(result->candidate), restored);
    });
    running = task;
    return startWithProgress(
        parent, kRestoreTitle,
        QStringLiteral("Checking the backup %1…").arg(QDir::toNativeSeparators(file)), task);
}

// Passing an empty function brings the real dialog back. The setting is shared by the whole
// process and stays until it is set again.
void BackupActions::setFolderPicker(FolderPicker picker) {
    folderPicker() = std::move(picker);
}

void BackupActions::setFilePicker(FilePicker picker) {
    filePicker() = std::move(picker);
}

} // namespace orvanta

#pragma once

#include <QDialog>

#include <functional>

class QProgressBar;

namespace orvanta {

class BackgroundTask;
class DBHelper;
class MessageDialog;

// A backup being written or a chosen backup being checked: what is under way,
// how far it is, and "Cancel", which stops it. Not modal: the window stays in
// use, and closing the dialog leaves the work running.
class BackupProgressDialog : public QDialog {
    Q_OBJECT
public:
    BackupProgressDialog(QWidget* parent, const QString& title, const QString& text,
                         BackgroundTask* task);

private:
    QProgressBar* m_bar;
};

// "Restore the backup of … holding … invoices?" with "Cancel" and "Restore".
// Opens without a nested event loop; "Restore" runs the action.
class RestoreConfirmDialog : public QDialog {
    Q_OBJECT
public:
    RestoreConfirmDialog(QWidget* parent, const QString& question, std::function<void()> onRestore);
    QString question() const { return m_question; }

private:
    QString m_question;
};

// The administrator's "Backup now" and "Restore". The folder and file pickers
// take replacements in tests.
class BackupActions {
public:
    using FolderPicker = std::function<QString(QWidget* parent)>;
    using FilePicker = std::function<QString(QWidget* parent, const QString& startFolder)>;

    // Asks for a folder (for example a USB stick) and writes a backup there
    // behind the window, showing its progress; the result is shown in a
    // message dialog. Answers the running task, or none when no folder was
    // chosen.
    static BackgroundTask* backupNow(QWidget* parent, DBHelper& db);
    // Asks for a backup file, checks it behind the window
    // (BackupOperations::prepareRestore) showing its progress, names its date
    // and invoice count for a confirmation and restores it; `restored` runs once the
    // user has read the message that follows a successful restore.
    static BackgroundTask* restore(QWidget* parent, DBHelper& db, std::function<void()> restored);

    static void setFolderPicker(FolderPicker picker);
    static void setFilePicker(FilePicker picker);
};

} // namespace orvanta

#pragma once

#include <QDialog>

#include <functional>

namespace orvanta {

class DBHelper;
class MessageDialog;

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

    // Asks for a folder (for example a USB stick) and writes a backup there;
    // the result is shown in a message dialog.
    static void backupNow(QWidget* parent, DBHelper& db);
    // Asks for a backup file, names its date and invoice count for a
    // confirmation and restores it; `restored` runs once the user has read
    // the message that follows a successful restore.
    static void restore(QWidget* parent, DBHelper& db, std::function<void()> restored);

    static void setFolderPicker(FolderPicker picker);
    static void setFilePicker(FilePicker picker);
};

} // namespace orvanta

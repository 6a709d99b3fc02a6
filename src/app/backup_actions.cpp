#include "app/backup_actions.h"

#include "db/backup_operations.h"
#include "db/db_error.h"
#include "db/db_helper.h"
#include "widgets/file_dialog.h"
#include "widgets/message_dialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvanta {

namespace {
const QString kBackupTitle = QStringLiteral("Backup");
const QString kRestoreTitle = QStringLiteral("Restore");

BackupActions::FolderPicker& folderPicker() {
    static BackupActions::FolderPicker picker;
    return picker;
}
BackupActions::FilePicker& filePicker() {
    static BackupActions::FilePicker picker;
    return picker;
}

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
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(cancel, QDialogButtonBox::RejectRole);
    buttons->addButton(restore, QDialogButtonBox::AcceptRole);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(restore, &QPushButton::clicked, this, [this, onRestore] {
        accept();
        onRestore();
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(buttons);
}

void BackupActions::backupNow(QWidget* parent, DBHelper& db) {
    const QString folder = pickFolder(parent);
    if (folder.isEmpty())
        return;
    try {
        const QString file = BackupOperations(db).backupNow(folder);
        MessageDialog::showMessage(
            parent, kBackupTitle,
            QStringLiteral("Backup saved to %1").arg(QDir::toNativeSeparators(file)));
    } catch (const std::exception& e) {
        MessageDialog::showMessage(parent, kBackupTitle,
                                   QStringLiteral("Backup failed: ") + errorText(e));
    }
}

void BackupActions::restore(QWidget* parent, DBHelper& db, std::function<void()> restored) {
    BackupOperations backups(db);
    const QString file = pickFile(parent, backups.backupFolder());
    if (file.isEmpty())
        return;
    BackupInfo info;
    try {
        info = backups.describe(file);
    } catch (const std::exception& e) {
        MessageDialog::showMessage(parent, kRestoreTitle, errorText(e));
        return;
    }
    const QString question =
        QStringLiteral("Restore the backup of %1 holding %2 sales invoices?\n\nEverything entered "
                       "since then will be replaced. The data now in the database is first kept "
                       "as a backup in %3.")
            .arg(info.takenAt.toString(QStringLiteral("yyyy-MM-dd HH:mm")))
            .arg(info.invoiceCount)
            .arg(QDir::toNativeSeparators(backups.backupFolder()));
    auto* dialog = new RestoreConfirmDialog(parent, question, [parent, &db, file, restored] {
        try {
            const QString kept = BackupOperations(db).restore(file);
            MessageDialog* done = MessageDialog::showMessage(
                parent, kRestoreTitle,
                QStringLiteral("The backup was restored. The data it replaced is kept in %1. "
                               "Please sign in again.")
                    .arg(QDir::toNativeSeparators(kept)));
            QObject::connect(done, &QDialog::finished, done, [restored] {
                if (restored)
                    restored();
            });
        } catch (const std::exception& e) {
            MessageDialog::showMessage(parent, kRestoreTitle,
                                       QStringLiteral("Restore failed: ") + errorText(e));
        }
    });
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

void BackupActions::setFolderPicker(FolderPicker picker) {
    folderPicker() = std::move(picker);
}

void BackupActions::setFilePicker(FilePicker picker) {
    filePicker() = std::move(picker);
}

} // namespace orvanta

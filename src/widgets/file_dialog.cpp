/*
 * Runs Qt's own file dialog with icons and type names that come from file names, and refuses the
 * database as a choice. openFile and existingFolder build a FileDialog on the stack and run it
 * through firstSelected, which waits for the user and returns one path or an empty text. For each
 * QFileDialog made elsewhere, guardQtsOwnDialogs sets an event filter on the application that
 * swaps the icon provider as the dialog is shown.
 */
#include "widgets/file_dialog.h"

#include "platform/folders.h"
#include "widgets/message_dialog.h"

#include <QApplication>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMimeDatabase>

namespace orvanta {

namespace {
// Icons and type names from the file name alone; the default provider sniffs
// the contents of files whose names it does not know (BillingDB.db among them).
class NameOnlyIconProvider : public QFileIconProvider {
public:
    QIcon icon(IconType type) const override { return QFileIconProvider::icon(type); }
    QIcon icon(const QFileInfo& info) const override {
        // Asks for the general folder or file icon by kind, so the base class is never handed the
        // file itself.
        return QFileIconProvider::icon(info.isDir() ? Folder : File);
    }
    QString type(const QFileInfo& info) const override {
        if (info.isDir())
            return QStringLiteral("Folder");
        // MatchExtension decides by the name alone; the default mode may read the contents.
        return QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension).comment();
    }
};

// A file dialog does not own its icon provider, so one shared object outlives them all.
NameOnlyIconProvider& nameOnlyIconProvider() {
    static NameOnlyIconProvider provider;
    return provider;
}

bool isDatabaseFile(const QString& path) {
    const QString database = QFileInfo(Folders::databaseFile()).absoluteFilePath();
    const QString picked = QFileInfo(path).absoluteFilePath();
    // The empty suffix stands for the database itself, the others for the files SQLite keeps
    // beside it. With a database /data/shop.db, /data/shop.db-wal matches and /data/shop.db.pdf
    // does not.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        if (picked == database + QLatin1String(suffix))
            return true;
    return false;
}

// Gives every file dialog the name-only icons as it is shown; the folder it
// opened in may have been listed already, every later one is not read.
class ShownDialogGuard : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        // An application filter sees the events of every object, so the cheap type test comes
        // before the cast. The event is passed on, as the dialog must still be shown.
        if (event->type() == QEvent::Show)
            if (auto* dialog = qobject_cast<QFileDialog*>(watched);
                dialog && dialog->iconProvider() != &nameOnlyIconProvider())
                dialog->setIconProvider(&nameOnlyIconProvider());
        return QObject::eventFilter(watched, event);
    }
};

QString firstSelected(FileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}
} // namespace

FileDialog::FileDialog(QWidget* parent, const QString& caption, const QString& directory,
                       const QString& filter)
    : QFileDialog(parent, caption, directory, filter) {
    // The icon provider works only in Qt's own dialog, so the native one is switched off before it
    // is set.
    setOption(QFileDialog::DontUseNativeDialog);
    setOption(QFileDialog::DontUseCustomDirectoryIcons);
    setIconProvider(&nameOnlyIconProvider());
}

// Needs an existing QApplication, which owns the guard. The static is filled once, so a second
// call installs no second filter.
void FileDialog::guardQtsOwnDialogs() {
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    static ShownDialogGuard* guard = [] {
        auto* g = new ShownDialogGuard(qApp);
        qApp->installEventFilter(g);
        return g;
    }();
    Q_UNUSED(guard);
}

// One database file among the selected ones refuses them all. Returning without the base call
// keeps the dialog open, so the exec() in firstSelected goes on waiting for another choice.
void FileDialog::accept() {
    for (const QString& path : selectedFiles()) {
        if (isDatabaseFile(path)) {
            MessageDialog::showMessage(
                this, windowTitle(),
                QStringLiteral("%1 is the shop's database. Choose another file.")
                    .arg(QFileInfo(path).fileName()));
            return;
        }
    }
    QFileDialog::accept();
}

QString FileDialog::openFile(QWidget* parent, const QString& caption, const QString& directory,
                             const QString& filter) {
    FileDialog dialog(parent, caption, directory, filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return firstSelected(dialog);
}

QString FileDialog::existingFolder(QWidget* parent, const QString& caption,
                                   const QString& directory) {
    FileDialog dialog(parent, caption, directory);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    return firstSelected(dialog);
}

} // namespace orvanta

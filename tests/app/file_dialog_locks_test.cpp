/*
 * Checks that browsing the database's folder in a file dialog does not cost the program the locks
 * on its open database. POSIX drops all locks a process holds on a file as soon as it closes any
 * descriptor of that file, so a dialog that merely peeks into the database would unlock it. The
 * locks are read from /proc/locks before and after each dialog, and bills are then saved and
 * counted through another connection. A timer drives the dialogs, because opening one blocks the
 * caller until it closes.
 */
#include "app/backup_actions.h"
#include "billing/invoice_saving.h"
#include "db/db_helper.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "widgets/file_dialog.h"
#include "widgets/image_picker.h"
#include "widgets/message_dialog.h"
#include "widgets/pdf_save_dialog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>

using namespace orvanta;

namespace {

// This process's POSIX locks on the database and its journal files, as
// /proc/locks lists them ("inode start end access").
QStringList heldLocks(const QString& database) {
    QStringList inodes;
    // Locks are listed by inode, so the names are turned into inodes first; a file that does not
    // exist at the moment is left out.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        struct stat info {};
        if (::stat(QFile::encodeName(database + QLatin1String(suffix)).constData(), &info) == 0)
            inodes << QString::number(info.st_ino);
    }
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return {QStringLiteral("unreadable /proc/locks")};
    QStringList held;
    const QString pid = QString::number(::getpid());
    for (const QByteArray& line : locks.readAll().split('\n')) {
        // "1: POSIX  ADVISORY  READ 1234 fd:01:5678 128 128"
        const QStringList f = QString::fromLatin1(line).simplified().split(QLatin1Char(' '));
        // In the sample line f[1] is POSIX, f[3] READ, f[4] the process 1234, f[5] the file, and
        // f[6] and f[7] the byte range. It becomes "5678 128 128 READ" in the result.
        if (f.size() < 8 || f[1] != QLatin1String("POSIX") || f[4] != pid)
            continue;
        const QString inode = f[5].section(QLatin1Char(':'), 2);
        if (inodes.contains(inode))
            held << inode + QLatin1Char(' ') + f[6] + QLatin1Char(' ') + f[7] + QLatin1Char(' ') +
                        f[3];
    }
    // Sorted so that two lists compare equal whatever order the entries were listed in.
    held.sort();
    return held;
}

// Asks the application for its windows, because the functions under test keep their dialog to
// themselves. Null until one is visible, which the poll takes as a reason to try again.
QFileDialog* openFileDialog() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QFileDialog*>(w); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

// Runs `open`, which shows a modal file dialog and waits for it; meanwhile
// the dialog is turned to `folder`, left while its model lists the folder's
// files with their types and icons (the listing happens on the model's own
// thread and filters hide some files, so it is given a fixed while), and then
// `answer` closes it.
void browseIn(const QString& folder, const std::function<void()>& open,
              const std::function<void(QFileDialog*)>& answer) {
    bool answered = false;
    QTimer poll;
    poll.setInterval(20);
    QElapsedTimer shown;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QFileDialog* dialog = openFileDialog();
        if (!dialog)
            return;
        // A QElapsedTimer is invalid until started, so this runs on the first tick that finds the
        // dialog; later ticks return until 1500 ms have passed.
        if (!shown.isValid()) {
            dialog->setDirectory(folder);
            shown.start();
        }
        if (shown.elapsed() < 1500)
            return;
        // Stopped before the answer, which may run events itself and would otherwise let this
        // timer fire again in the middle of it.
        poll.stop();
        answered = dialog->directory().absolutePath() == QDir(folder).absolutePath();
        answer(dialog);
        // An answer that leaves the dialog open would keep open() waiting for good.
        if (dialog->isVisible())
            dialog->reject();
    });
    poll.start();
    // Blocks in the dialog's own event loop, which is what lets the timer fire. The stop
    // afterwards covers an open() that returned without showing a dialog.
    open();
    poll.stop();
    ASSERT_TRUE(answered) << "the dialog never showed " << folder.toStdString();
}

void cancel(QFileDialog* dialog) {
    dialog->reject();
}

class FileDialogLocksTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_documents.isValid());
        Folders::setDocumentsOverride(m_documents.path());
        // The same minute as the invoice date in saveABill(), so the run does not depend on
        // today's date.
        Clock::setFixed(QDateTime(QDate(2025, 3, 15), QTime(10, 30, 0)));
        openTill();
        m_till->execute("INSERT INTO products (productId, productName, nonStock) "
                        "VALUES (2, 'Service', 1)");
    }
    void TearDown() override {
        m_till.reset();
        Clock::setFixed(std::nullopt);
        Folders::setDocumentsOverride(QString());
    }
    void openTill() {
        m_till = std::make_unique<DBHelper>();
        m_till->initialize();
    }
    QString database() const { return Folders::databaseFile(); }

    // Another program on the file: opens it, reads, and closes again. Closing
    // the last connection it can see checkpoints and removes the journal.
    qint64 invoicesSeenByAnotherConnection() const {
        sqlite3* other = nullptr;
        // Stays -1 when the file cannot be opened or read, which no real count can be, so a
        // failure is told from an empty table.
        qint64 count = -1;
        if (sqlite3_open_v2(QFile::encodeName(database()).constData(), &other,
                            SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_prepare_v2(other, "SELECT count(*) FROM salesMasters", -1, &statement,
                                   nullptr) == SQLITE_OK &&
                sqlite3_step(statement) == SQLITE_ROW)
                count = sqlite3_column_int64(statement, 0);
            sqlite3_finalize(statement);
        }
        // Reached after a failed open too, since SQLite can hand out a connection even then;
        // closing a null one does nothing.
        sqlite3_close(other);
        return count;
    }

    QString saveABill() {
        SavingLine line;
        line.productId = 2;
        line.productName = QStringLiteral("Service");
        line.productSupplierId = QStringLiteral("2-1");
        line.quantity = 1;
        line.unitPrice = 118.0;
        line.taxAmount = 18.0;
        line.nonStock = true;
        InvoiceDraft draft;
        draft.invoiceDate = QStringLiteral("2025-03-15 10:30:00");
        // The totals repeat the single line: 1 at 118 with 18 of tax.
        draft.value = 118.0;
        draft.totalTax = 18.0;
        draft.partyId = 1;
        draft.userId = 1;
        draft.userName = QStringLiteral("Meera");
        draft.lines = {line};
        const Result<QString> outcome = saveInvoice(*m_till, draft);
        EXPECT_TRUE(outcome.has_value()) << outcome.error().what.toStdString();
        return *outcome;
    }

    QTemporaryDir m_documents;
    std::unique_ptr<DBHelper> m_till;
};

TEST_F(FileDialogLocksTest, EveryFileDialogLeavesTheConnectionsLocksAndTheNextBillIsKept) {
    ASSERT_EQ(saveABill(), "SINV-2025-0001");
    const QStringList before = heldLocks(database());
    ASSERT_FALSE(before.isEmpty()) << "the open connection holds locks on its files";

    // The folder that holds the database, so the dialogs list the very files whose locks are being
    // watched.
    const QString folder = m_documents.path();
    struct Dialog {
        const char* name;
        std::function<void()> open;
    };
    const Dialog dialogs[] = {
        {"PDF save",
         [] {
             askSavePath(nullptr, {"Save PDF", "SalesInvoice_SINV-2025-0001.pdf", "pdf"});
         }},
        {"picture picker", [] { ImagePicker::pickImage(nullptr); }},
        {"backup folder", [this] { BackupActions::backupNow(nullptr, *m_till); }},
        {"restore file", [this] { BackupActions::restore(nullptr, *m_till, {}); }},
        // As the print dialog's "Print to file" asks, from elsewhere.
        {"Qt's own",
         [] {
             FileDialog::guardQtsOwnDialogs();
             QFileDialog::getSaveFileName(nullptr, "Print To File ...", QDir::tempPath());
         }},
    };
    for (const Dialog& d : dialogs) {
        SCOPED_TRACE(d.name);
        browseIn(folder, d.open, cancel);
        // Inode, byte range and access are compared together, so a lost lock and a replaced file
        // both show.
        EXPECT_EQ(heldLocks(database()), before);
    }

    // Counted before the second bill, after it, and once more through a reopened till, so a bill
    // that never reached the file is noticed.
    EXPECT_EQ(invoicesSeenByAnotherConnection(), 1);
    ASSERT_EQ(saveABill(), "SINV-2025-0002");
    EXPECT_EQ(invoicesSeenByAnotherConnection(), 2);
    m_till.reset();
    openTill();
    EXPECT_EQ(m_till->query("SELECT salesInvoiceId FROM salesMasters").size(), 2);
}

TEST_F(FileDialogLocksTest, TheDatabaseCannotBeChosenAsAFile) {
    // Compared by its metadata: reading it here would itself drop the locks.
    const QFileInfo before(database());
    QString shown;
    // Starts with a text of its own, so the empty result at the end proves that askSavePath()
    // returned without a file.
    std::optional<QString> chosen = QStringLiteral("not asked");
    browseIn(
        m_documents.path(),
        [&] {
            chosen = askSavePath(nullptr, {"Save PDF", "SalesInvoice_1.pdf", "pdf"});
        },
        [&](QFileDialog* dialog) {
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            // A failure here leaves only this lambda; browseIn() then rejects the dialog and the
            // test can end.
            ASSERT_NE(name, nullptr);
            name->setText(QStringLiteral("BillingDB.db"));
            QTest::keyClick(name, Qt::Key_Return);
            for (auto* message : dialog->findChildren<MessageDialog*>())
                shown = message->message();
            EXPECT_TRUE(dialog->isVisible()) << "the dialog stays open";
            dialog->reject();
        });
    EXPECT_EQ(shown, "BillingDB.db is the shop's database. Choose another file.");
    EXPECT_EQ(chosen, std::nullopt);
    const QFileInfo after(database());
    EXPECT_EQ(after.size(), before.size());
    EXPECT_EQ(after.lastModified(), before.lastModified());
    EXPECT_FALSE(heldLocks(database()).isEmpty());
}

} // namespace

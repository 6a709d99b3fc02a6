/*
 * Drives backup, restore and start-up through clicks and the dialogs they bring up, against
 * database files in temporary folders. The first group opens the workspace over a database of five
 * invoices, replaces the file pickers with lambdas and waits for dialogs, since copying and
 * checking go on behind a usable window. The second group initializes its databases inside the
 * tests, once the documents folder has been redirected, and waits for the background upkeep to
 * finish before looking at files and messages. Pickers, folders and the network answer are static
 * settings, so the fixtures take them back afterwards.
 */
#include "app/backup_actions.h"
#include "app/homepage.h"
#include "app/login_page.h"
#include "app/orvanta_app.h"
#include "app/sidebar.h"
#include "app/startup_notices.h"
#include "db/backup_operations.h"
#include "db/database_file.h"
#include "db/master_data_operations.h"
#include "db/statement.h"
#include "platform/file_systems.h"
#include "platform/folders.h"
#include "platform/pdf_output.h"
#include "platform/settings.h"
#include "support/test_database.h"
#include "widgets/background_task.h"
#include "widgets/message_dialog.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

class BackupScreenTest : public orvanta::test::DatabaseTest {
protected:
    // The base set-up comes first because the inserts need m_db. The five invoices are the mark by
    // which the tests recognise the backed-up state: a count of 5 means the backup, a count of 8
    // the database after three more were added.
    void SetUp() override {
        DatabaseTest::SetUp();
        ASSERT_TRUE(CompanyOperations(m_db).insertCompany("Anand Stores", "MG Road", "98470", "",
                                                          "32ABCDE1234F1Z5"));
        addInvoices(1, 5);
    }
    // The home page was built on m_db, so it goes before the base class tears down. The pickers
    // are static and may hold lambdas that capture this fixture or a test's locals, so they are
    // cleared before the next test can call them.
    void TearDown() override {
        m_home.reset();
        BackupActions::setFolderPicker({});
        BackupActions::setFilePicker({});
        DatabaseTest::TearDown();
    }
    // Both ends are included and numbers are padded to four digits: addInvoices(6, 8) adds
    // SINV-2025-0006, SINV-2025-0007 and SINV-2025-0008. Ranges used in one test must not overlap,
    // or the same id is inserted twice.
    void addInvoices(int from, int to) {
        for (int i = from; i <= to; ++i)
            m_db.execute("INSERT INTO salesMasters (salesInvoiceId, salesInvoiceDate, salesValue, "
                         "status, customerId, userId) VALUES (?, '2025-03-15 10:00:00', 100, "
                         "'paid', 1, 1)",
                         {QString("SINV-2025-%1").arg(i, 4, 10, QChar('0'))});
    }
    // A second call builds the new page and then destroys the old one, so pointers to the earlier
    // page, its sidebar or its dialogs are no longer valid.
    HomePage* openHome(const SignedInUser& user) {
        m_home = std::make_unique<HomePage>(m_db, user);
        m_home->resize(1600, 900);
        m_home->show();
        QCoreApplication::processEvents();
        return m_home.get();
    }
    // Gives the first child dialog of the type that is showing, or null. A closed dialog can
    // remain a child until its deletion is carried out, which is why being found is not enough and
    // visibility is asked for. It needs an open home page.
    template <typename Dialog> Dialog* visible() {
        for (Dialog* d : m_home->findChildren<Dialog*>())
            if (d->isVisible())
                return d;
        return nullptr;
    }

    std::unique_ptr<HomePage> m_home;
    // The folder that backups are written to; it is removed together with the fixture.
    QTemporaryDir m_usbStick;
};

TEST_F(BackupScreenTest, OnlyTheAdministratorSeesBackupAndRestore) {
    EXPECT_TRUE(
        openHome({1, "Admin", "admin"})->sidebar()->backupButton()->isVisibleTo(m_home.get()));
    EXPECT_TRUE(m_home->sidebar()->restoreButton()->isVisibleTo(m_home.get()));
    EXPECT_EQ(m_home->sidebar()->backupButton()->accessibleName(), "Backup now");
    // Replaces the administrator's page, so the buttons asked for below belong to the salesman's.
    openHome({2, "Meera", "Salesman"});
    EXPECT_FALSE(m_home->sidebar()->backupButton()->isVisibleTo(m_home.get()));
    EXPECT_FALSE(m_home->sidebar()->restoreButton()->isVisibleTo(m_home.get()));
}

TEST_F(BackupScreenTest, BackupNowWritesToThePickedFolderBehindTheWindow) {
    openHome({1, "Admin", "admin"});
    // Set before the click, because the click asks for the folder at once. The lambda answers in
    // place of a folder dialog, which would otherwise wait for a user.
    BackupActions::setFolderPicker([this](QWidget*) { return m_usbStick.path(); });
    QTest::mouseClick(m_home->sidebar()->backupButton(), Qt::LeftButton);

    // The copy runs on its own thread: the window takes input meanwhile.
    auto* progress = visible<BackupProgressDialog>();
    ASSERT_TRUE(progress);
    EXPECT_FALSE(progress->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // A second click meanwhile starts no second copy.
    QTest::mouseClick(m_home->sidebar()->backupButton(), Qt::LeftButton);
    MessageDialog* busy = nullptr;
    // The text is compared as well as the type, because the message that ends a backup is a
    // MessageDialog too and must not be taken for the refusal.
    for (MessageDialog* d : m_home->findChildren<MessageDialog*>())
        if (d->isVisible() && d->message() == "A backup is being written already.")
            busy = d;
    ASSERT_TRUE(busy);
    busy->accept();
    // Carries out deletions that were put off when the dialog closed. They are asked for by type
    // because processEvents() called from a test body leaves deferred deletes pending.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The closing message marks the end of the copy; until it shows, the folder may hold an
    // unfinished file and the listing below would be too early.
    ASSERT_TRUE(QTest::qWaitFor([this] { return visible<MessageDialog>() != nullptr; }, 10000));
    EXPECT_FALSE(visible<BackupProgressDialog>());

    const QStringList files = QDir(m_usbStick.path()).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    MessageDialog* message = visible<MessageDialog>();
    EXPECT_TRUE(message->message().startsWith("Backup saved to "))
        << message->message().toStdString();
    EXPECT_TRUE(message->message().contains(files.first()));
    // Reads the written file back the way a restore does, so it is the copy that has to hold the 5
    // invoices from SetUp.
    EXPECT_EQ(BackupOperations(m_db)
                  .prepareRestore(m_usbStick.filePath(files.first()))
                  ->info()
                  .invoiceCount,
              5);
    EXPECT_EQ(Settings::lastBackupFolder(), m_usbStick.path())
        << "where the next start looks for a copy cut short";
}

TEST_F(BackupScreenTest, RestoreCountsASingleInvoiceInTheSingular) {
    // Four of the five invoices go before the backup is made, so the copy holds exactly one and
    // the question has to use the singular.
    m_db.execute("DELETE FROM salesMasters WHERE salesInvoiceId <> 'SINV-2025-0001'");
    const QString backup = BackupOperations(m_db).backupNow(m_usbStick.path());
    openHome({1, "Admin", "admin"});
    // The lambda refers to the local backup path, so it may be called only while this test body
    // runs; TearDown removes it.
    BackupActions::setFilePicker([&](QWidget*, const QString&) { return backup; });
    QTest::mouseClick(m_home->sidebar()->restoreButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return visible<RestoreConfirmDialog>() != nullptr; }));
    RestoreConfirmDialog* confirm = visible<RestoreConfirmDialog>();
    EXPECT_TRUE(confirm->question().contains("holding 1 sales invoice?"))
        << confirm->question().toStdString();
    QTest::mouseClick(confirm->findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(BackupScreenTest, RestoreNamesTheBackupAsksAndSignsOutAfterwards) {
    // The order matters: the copy is made with 5 invoices, then three more bring the database to
    // 8. From here on the count tells which of the two states is in use.
    const QString backup = BackupOperations(m_db).backupNow(m_usbStick.path());
    addInvoices(6, 8);
    openHome({1, "Admin", "admin"});
    QString offeredFolder;
    BackupActions::setFilePicker([&](QWidget*, const QString& start) {
        offeredFolder = start;
        return backup;
    });
    // Attached before the first click, so a sign-out that comes too early is counted as well.
    QSignalSpy logout(m_home.get(), &HomePage::logoutRequested);

    QTest::mouseClick(m_home->sidebar()->restoreButton(), Qt::LeftButton);
    // Compared as QDir, so the same folder written in a different way still matches.
    EXPECT_EQ(QDir(offeredFolder), QDir(database_file::backupFolderFor(m_db.databasePath())));
    // The file is checked behind the window, then the question comes.
    auto* checking = visible<BackupProgressDialog>();
    ASSERT_TRUE(checking);
    EXPECT_EQ(checking->windowTitle(), "Restore");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([this] { return visible<RestoreConfirmDialog>() != nullptr; }));
    RestoreConfirmDialog* confirm = visible<RestoreConfirmDialog>();
    EXPECT_TRUE(confirm->question().contains("holding 5 sales invoices"))
        << confirm->question().toStdString();
    // The time expected in the question is the last modification of the backup file, down to the
    // minute.
    EXPECT_TRUE(confirm->question().contains(
        QFileInfo(backup).lastModified().toString("yyyy-MM-dd HH:mm")));

    const QDir backups(database_file::backupFolderFor(m_db.databasePath()));
    EXPECT_EQ(backups.entryList({"*.part"}, QDir::Files).size(), 1)
        << "the checked working copy waits for the answer";

    // Cancel first: nothing changes, and the working copy goes.
    QTest::mouseClick(confirm->findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(count("SELECT * FROM salesMasters"), 8);
    // The pattern ends in a star, so files named after the working copy with something appended,
    // such as a journal, count as leftovers too.
    EXPECT_EQ(backups.entryList({"*.part*"}, QDir::Files), QStringList());

    QTest::mouseClick(m_home->sidebar()->restoreButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return visible<RestoreConfirmDialog>() != nullptr; }));
    // The earlier pointer belongs to the cancelled dialog, so the new one has to be looked up
    // before it is clicked.
    confirm = visible<RestoreConfirmDialog>();
    QTest::mouseClick(confirm->findChild<QPushButton*>("restoreButton"), Qt::LeftButton);
    // There is no wait here: the restore has to be complete when the click returns, taking the
    // count from 8 back to 5.
    EXPECT_EQ(count("SELECT * FROM salesMasters"), 5);
    MessageDialog* done = visible<MessageDialog>();
    ASSERT_TRUE(done);
    EXPECT_TRUE(done->message().startsWith("The backup was restored."))
        << done->message().toStdString();
    EXPECT_EQ(logout.count(), 0) << "the message is read before signing out";
    QTest::mouseClick(done->findChild<QPushButton*>("okButton"), Qt::LeftButton);
    EXPECT_EQ(logout.count(), 1);
}

TEST_F(BackupScreenTest, RestoreOfAForeignFileIsRefusedWithAMessageNamingWhy) {
    openHome({1, "Admin", "admin"});
    const QString notes = m_usbStick.filePath("notes.db");
    {
        // The name ends in .db but the content is 2048 times the letter z, so there is no SQLite
        // header to find. The scope closes the file, which puts the bytes on disk before the check
        // reads them.
        QFile file(notes);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(2048, 'z'));
    }
    const QString hostile = BackupOperations(m_db).backupNow(m_usbStick.path());
    {
        // Starts from a backup the program wrote itself, so the file is a readable database and
        // only the added trigger can be the reason to refuse it. The connection ends with the
        // scope, before the file is offered for a restore.
        SqliteConnection c(hostile);
        Statement(c.handle(), "CREATE TRIGGER tr_takeover AFTER INSERT ON salesMasters BEGIN "
                              "DELETE FROM payment; END")
            .execute();
    }
    const struct {
        QString file;
        const char* says;
    } cases[] = {{notes, "is not an Orvanta database"},
                 {hostile, "the trigger tr_takeover is unknown"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        BackupActions::setFilePicker([&](QWidget*, const QString&) { return c.file; });
        QTest::mouseClick(m_home->sidebar()->restoreButton(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([this] { return visible<MessageDialog>() != nullptr; }));
        EXPECT_FALSE(visible<RestoreConfirmDialog>());
        MessageDialog* message = visible<MessageDialog>();
        EXPECT_TRUE(message->message().contains(c.says)) << message->message().toStdString();
        // Closed before the next turn of the loop; left open, it would satisfy the next wait at
        // once and be compared with the wrong text.
        message->accept();
        QCoreApplication::processEvents();
    }
    // Two refused restores leave the data alone: the five invoices from SetUp are still counted.
    EXPECT_EQ(count("SELECT * FROM salesMasters"), 5);
}

// A second window of the program on the same file, signed in, notices the
// restore, says so and goes back to the login screen.
TEST_F(BackupScreenTest, AnotherWindowIsSentToTheLoginAfterARestore) {
    const QString backup = BackupOperations(m_db).backupNow(m_usbStick.path());
    DBHelper second;
    second.initialize();
    OrvantaApp other(second);
    other.show();
    other.showHome({1, "Admin", "admin"});
    ASSERT_TRUE(qobject_cast<HomePage*>(other.currentScreen()));
    // Waits a little longer than one watch interval, so that the window has had time to look at
    // the file once with nothing restored. A false alarm would show up here.
    QTest::qWait(OrvantaApp::kRestoreWatchMs + 200);
    EXPECT_TRUE(qobject_cast<HomePage*>(other.currentScreen())) << "nothing happened yet";

    // Restored through m_db, so the other window is not told directly and has to find out by its
    // own watch. It is given three intervals to do so.
    BackupOperations(m_db).restore(backup);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return qobject_cast<LoginPage*>(other.currentScreen()) != nullptr; },
                        3 * OrvantaApp::kRestoreWatchMs));
    MessageDialog* told = other.findChild<MessageDialog*>();
    ASSERT_TRUE(told);
    EXPECT_TRUE(told->isVisible());
    EXPECT_TRUE(told->message().contains("restored from a backup in another window"))
        << told->message().toStdString();
    // Once the window has reacted, the same restore must not be reported a second time.
    EXPECT_FALSE(second.restoredElsewhere());
}

// ---- Start-up ----

class StartupNoticesTest : public ::testing::Test {
protected:
    // The documents folder is redirected before a DBHelper is initialized, because the database
    // file is placed there. The tests create their helpers themselves, since some must prepare the
    // folder or the network answer first.
    void SetUp() override {
        ASSERT_TRUE(m_documents.isValid());
        Folders::setDocumentsOverride(m_documents.path());
        PrintFolder::setSupportFolderOverride(m_support.path());
    }
    // Static settings outlive the fixture, so all three are taken back here, including the network
    // answer that a single test sets.
    void TearDown() override {
        FileSystems::setNetworkTest({});
        PrintFolder::setSupportFolderOverride(QString());
        Folders::setDocumentsOverride(QString());
    }
    QTemporaryDir m_documents;
    QTemporaryDir m_support;
    orvanta::test::ConsoleCapture m_console;
};

TEST_F(StartupNoticesTest, NetworkFolderWarningIsShownOnceOverTheWindow) {
    // In place before initialize(), so the helper opens its file while the folder is reported as a
    // network one.
    FileSystems::setNetworkTest([](const QString&) { return true; });
    DBHelper db;
    db.initialize();
    QWidget window;
    MessageDialog* warning = StartupNotices::showWarnings(&window, db);
    ASSERT_TRUE(warning);
    EXPECT_EQ(warning->windowTitle(), "Network folder");
    EXPECT_TRUE(warning->message().contains("Only one computer may use this file"));

    FileSystems::setNetworkTest({});
    // A fresh helper, opened after the forced answer was lifted, has nothing to warn about and
    // must yield no dialog.
    DBHelper local;
    local.initialize();
    EXPECT_EQ(StartupNotices::showWarnings(&window, local), nullptr);
}

TEST_F(StartupNoticesTest, StartRemovesLeftoverPrintFilesAndTakesTheDailyBackupBehindTheWindow) {
    const QString print = QDir(m_support.path()).filePath("Print");
    ASSERT_TRUE(QDir().mkpath(print));
    // Gives others read and enter rights on purpose. Without that, the permission check after
    // tidyUp() could pass on a folder that was closed to others from the start.
    QFile::setPermissions(print, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                     QFile::ReadOther | QFile::ExeOther);
    for (const char* name : {"invoice_SINV-2025-0001.pdf", "invoice_SINV-2025-0002.pdf"}) {
        QFile file(QDir(print).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4");
    }
    DBHelper db;
    db.initialize();
    StartupNotices::tidyUp();
    EXPECT_EQ(QDir(print).entryList(QDir::Files), QStringList());
    EXPECT_EQ(QFile::permissions(print) & (QFile::ReadOther | QFile::ExeOther), 0);
    EXPECT_TRUE(m_console.contains("Removed 2 print files left from an earlier run"));

    OrvantaApp window(db);
    window.show();
    BackgroundTask* upkeep = StartupNotices::startDailyUpkeep(&window, db);
    // Attached before the event loop turns again, since the very first progress text is checked
    // below.
    QSignalSpy progress(upkeep, &BackgroundTask::progressed);
    EXPECT_TRUE(qobject_cast<LoginPage*>(window.currentScreen())) << "the login is there at once";
    // The backup file, the hidden status bar and the absence of messages are all judged after the
    // task has finished; any earlier they could still change.
    ASSERT_TRUE(QTest::qWaitFor([&] { return upkeep->isFinished(); }, 10000));
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.first().first().toString(), "Checking the database…");
    EXPECT_FALSE(window.statusBar()->isVisible()) << "the progress line goes when done";
    const QDir backups(database_file::backupFolderFor(db.databasePath()));
    EXPECT_EQ(backups.entryList(QDir::Files).size(), 1);
    EXPECT_FALSE(window.findChild<MessageDialog*>());
}

TEST_F(StartupNoticesTest, AFailedDailyBackupIsSaidOverTheWindow) {
    DBHelper db;
    db.initialize();
    // A file where the backups folder belongs: the folder cannot be made.
    QFile blocker(database_file::backupFolderFor(db.databasePath()));
    // Opening for writing creates an empty file, and that is enough to occupy the name the folder
    // would need.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    OrvantaApp window(db);
    window.show();
    BackgroundTask* upkeep = StartupNotices::startDailyUpkeep(&window, db);
    ASSERT_TRUE(QTest::qWaitFor([&] { return upkeep->isFinished(); }, 10000));
    MessageDialog* notice = window.findChild<MessageDialog*>();
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->windowTitle(), StartupNotices::backupFailedTitle());
    EXPECT_TRUE(notice->message().startsWith("Today's backup could not be written: "))
        << notice->message().toStdString();
    EXPECT_TRUE(window.isVisible()) << "the shop goes on working";
}

// A page check that fails behind the window takes the window away and shows
// the same problem dialog as a start that found it.
TEST_F(StartupNoticesTest, ADamagedPageFoundBehindTheWindowStopsItsUse) {
    // Has to be the file that initialize() creates under the redirected documents folder, because
    // the damage is written to it directly, past SQLite.
    const QString path = QDir(m_documents.path()).filePath("BillingDB.db");
    {
        DBHelper first;
        first.initialize();
        // Rows written last fill the last pages of the file.
        first.execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i "
                      "< 300) INSERT INTO category (categoryName, description) SELECT 'C' || i, "
                      "hex(randomblob(1000)) FROM n");
        // Leaving write-ahead logging brings the content of the log into the main file, so the
        // bytes spoiled below belong to pages that are in use. The scope then closes the helper
        // before the file is touched.
        first.execute("PRAGMA journal_mode = DELETE");
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // With pages of 4096 bytes, this is where the last page begins. Overwriting its first 64 bytes
    // spoils the page header, while the pages before it stay as they were and the database still
    // opens.
    file.seek(file.size() - 4096);
    file.write(QByteArray(64, '\xff'));
    file.close();

    DBHelper db;
    ASSERT_NO_THROW(db.initialize()) << "the start reads the structure only";
    OrvantaApp window(db);
    window.show();
    BackgroundTask* upkeep = StartupNotices::startDailyUpkeep(&window, db);
    ASSERT_TRUE(QTest::qWaitFor([&] { return upkeep->isFinished(); }, 10000));
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.currentScreen(), nullptr) << "no screen stays usable";
    // Searched for by object name among the top-level widgets, since the call that started the
    // upkeep hands back the task and not the dialog.
    QMessageBox* problem = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "databaseProblemDialog" && w->isVisible())
            problem = qobject_cast<QMessageBox*>(w);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->windowTitle(), StartupNotices::problemTitle());
    EXPECT_TRUE(problem->text().contains("damaged")) << problem->text().toStdString();
    // No backups folder may appear: a file that failed its check must not become the daily copy.
    EXPECT_FALSE(QDir(database_file::backupFolderFor(path)).exists());
    // Closing it ends the program; the tests that follow need their event loops.
    QObject::disconnect(problem, &QDialog::finished, nullptr, nullptr);
    problem->close();
}

} // namespace

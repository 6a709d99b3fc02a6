#include "app/backup_actions.h"
#include "app/homepage.h"
#include "app/sidebar.h"
#include "app/startup_notices.h"
#include "db/backup_operations.h"
#include "db/database_file.h"
#include "db/master_data_operations.h"
#include "platform/file_systems.h"
#include "platform/folders.h"
#include "platform/pdf_output.h"
#include "support/test_database.h"
#include "widgets/message_dialog.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

class BackupScreenTest : public orvanta::test::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        ASSERT_TRUE(CompanyOperations(m_db).insertCompany("Anand Stores", "MG Road", "98470", "",
                                                          "32ABCDE1234F1Z5"));
        addInvoices(1, 5);
    }
    void TearDown() override {
        m_home.reset();
        BackupActions::setFolderPicker({});
        BackupActions::setFilePicker({});
        DatabaseTest::TearDown();
    }
    void addInvoices(int from, int to) {
        for (int i = from; i <= to; ++i)
            m_db.execute("INSERT INTO salesMasters (salesInvoiceId, salesInvoiceDate, salesValue, "
                         "status, customerId, userId) VALUES (?, '2025-03-15 10:00:00', 100, "
                         "'paid', 1, 1)",
                         {QString("SINV-2025-%1").arg(i, 4, 10, QChar('0'))});
    }
    HomePage* openHome(const SignedInUser& user) {
        m_home = std::make_unique<HomePage>(m_db, user);
        m_home->resize(1600, 900);
        m_home->show();
        QCoreApplication::processEvents();
        return m_home.get();
    }
    template <typename Dialog> Dialog* visible() {
        for (Dialog* d : m_home->findChildren<Dialog*>())
            if (d->isVisible())
                return d;
        return nullptr;
    }

    std::unique_ptr<HomePage> m_home;
    QTemporaryDir m_usbStick;
};

TEST_F(BackupScreenTest, OnlyTheAdministratorSeesBackupAndRestore) {
    EXPECT_TRUE(
        openHome({1, "Admin", "admin"})->sidebar()->backupButton()->isVisibleTo(m_home.get()));
    EXPECT_TRUE(m_home->sidebar()->restoreButton()->isVisibleTo(m_home.get()));
    EXPECT_EQ(m_home->sidebar()->backupButton()->accessibleName(), "Backup now");
    openHome({2, "Meera", "Salesman"});
    EXPECT_FALSE(m_home->sidebar()->backupButton()->isVisibleTo(m_home.get()));
    EXPECT_FALSE(m_home->sidebar()->restoreButton()->isVisibleTo(m_home.get()));
}

TEST_F(BackupScreenTest, BackupNowWritesToThePickedFolder) {
    openHome({1, "Admin", "admin"});
    BackupActions::setFolderPicker([this](QWidget*) { return m_usbStick.path(); });
    QTest::mouseClick(m_home->sidebar()->backupButton(), Qt::LeftButton);

    const QStringList files = QDir(m_usbStick.path()).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    MessageDialog* message = visible<MessageDialog>();
    ASSERT_TRUE(message);
    EXPECT_TRUE(message->message().startsWith("Backup saved to "));
    EXPECT_TRUE(message->message().contains(files.first()));
    EXPECT_EQ(BackupOperations(m_db).describe(m_usbStick.filePath(files.first())).invoiceCount, 5);
}

TEST_F(BackupScreenTest, RestoreNamesTheBackupAsksAndSignsOutAfterwards) {
    const QString backup = BackupOperations(m_db).backupNow(m_usbStick.path());
    addInvoices(6, 8);
    openHome({1, "Admin", "admin"});
    QString offeredFolder;
    BackupActions::setFilePicker([&](QWidget*, const QString& start) {
        offeredFolder = start;
        return backup;
    });
    QSignalSpy logout(m_home.get(), &HomePage::logoutRequested);

    QTest::mouseClick(m_home->sidebar()->restoreButton(), Qt::LeftButton);
    EXPECT_EQ(QDir(offeredFolder), QDir(database_file::backupFolderFor(m_db.databasePath())));
    RestoreConfirmDialog* confirm = visible<RestoreConfirmDialog>();
    ASSERT_TRUE(confirm);
    EXPECT_TRUE(confirm->question().contains("holding 5 sales invoices"))
        << confirm->question().toStdString();
    EXPECT_TRUE(confirm->question().contains(
        QFileInfo(backup).lastModified().toString("yyyy-MM-dd HH:mm")));

    // Cancel first: nothing changes.
    QTest::mouseClick(confirm->findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(count("SELECT * FROM salesMasters"), 8);

    QTest::mouseClick(m_home->sidebar()->restoreButton(), Qt::LeftButton);
    confirm = visible<RestoreConfirmDialog>();
    ASSERT_TRUE(confirm);
    QTest::mouseClick(confirm->findChild<QPushButton*>("restoreButton"), Qt::LeftButton);
    EXPECT_EQ(count("SELECT * FROM salesMasters"), 5);
    MessageDialog* done = visible<MessageDialog>();
    ASSERT_TRUE(done);
    EXPECT_TRUE(done->message().startsWith("The backup was restored."))
        << done->message().toStdString();
    EXPECT_EQ(logout.count(), 0) << "the message is read before signing out";
    QTest::mouseClick(done->findChild<QPushButton*>("okButton"), Qt::LeftButton);
    EXPECT_EQ(logout.count(), 1);
}

TEST_F(BackupScreenTest, RestoreOfAForeignFileIsRefusedWithAMessage) {
    openHome({1, "Admin", "admin"});
    const QString notes = m_usbStick.filePath("notes.db");
    {
        QFile file(notes);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(2048, 'z'));
    }
    BackupActions::setFilePicker([&](QWidget*, const QString&) { return notes; });
    QTest::mouseClick(m_home->sidebar()->restoreButton(), Qt::LeftButton);
    EXPECT_FALSE(visible<RestoreConfirmDialog>());
    MessageDialog* message = visible<MessageDialog>();
    ASSERT_TRUE(message);
    EXPECT_TRUE(message->message().contains("is not an Orvanta database"))
        << message->message().toStdString();
    EXPECT_EQ(count("SELECT * FROM salesMasters"), 5);
}

// ---- Start-up ----

class StartupNoticesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_documents.isValid());
        Folders::setDocumentsOverride(m_documents.path());
        PrintFolder::setSupportFolderOverride(m_support.path());
    }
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
    FileSystems::setNetworkTest([](const QString&) { return true; });
    DBHelper db;
    db.initialize();
    QWidget window;
    MessageDialog* warning = StartupNotices::showWarnings(&window, db);
    ASSERT_TRUE(warning);
    EXPECT_EQ(warning->windowTitle(), "Network folder");
    EXPECT_TRUE(warning->message().contains("Only one computer may use this file"));

    FileSystems::setNetworkTest({});
    DBHelper local;
    local.initialize();
    EXPECT_EQ(StartupNotices::showWarnings(&window, local), nullptr);
}

TEST_F(StartupNoticesTest, StartRemovesLeftoverPrintFilesAndTakesTheDailyBackup) {
    const QString print = QDir(m_support.path()).filePath("Print");
    ASSERT_TRUE(QDir().mkpath(print));
    QFile::setPermissions(print, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                     QFile::ReadOther | QFile::ExeOther);
    for (const char* name : {"invoice_SINV-2025-0001.pdf", "invoice_SINV-2025-0002.pdf"}) {
        QFile file(QDir(print).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4");
    }
    DBHelper db;
    db.initialize();
    StartupNotices::tidyUp(db);

    EXPECT_EQ(QDir(print).entryList(QDir::Files), QStringList());
    EXPECT_EQ(QFile::permissions(print) & (QFile::ReadOther | QFile::ExeOther), 0);
    EXPECT_TRUE(m_console.contains("Removed 2 print files left from an earlier run"));
    const QDir backups(database_file::backupFolderFor(db.databasePath()));
    EXPECT_EQ(backups.entryList(QDir::Files).size(), 1);
}

} // namespace

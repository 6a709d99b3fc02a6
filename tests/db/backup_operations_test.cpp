#include "db/backup_operations.h"
#include "db/database_file.h"
#include "db/db_error.h"
#include "db/statement.h"
#include "platform/clock.h"
#include "support/test_database.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

class BackupTest : public orvanta::test::DatabaseTest {
protected:
    void addInvoices(int from, int to) {
        for (int i = from; i <= to; ++i)
            m_db.execute("INSERT INTO salesMasters (salesInvoiceId, salesInvoiceDate, salesValue, "
                         "status, customerId, userId) VALUES (?, ?, ?, 'paid', 1, 1)",
                         {QString("SINV-2025-%1").arg(i, 4, 10, QChar('0')), "2025-03-15 10:00:00",
                          100.0 + i});
    }
    static qint64 invoicesIn(const QString& file) {
        SqliteConnection c(file, SqliteConnection::Mode::ReadOnly);
        Statement s(c.handle(), "SELECT COUNT(*) FROM salesMasters");
        s.bind({});
        s.step();
        return s.column(0).toLongLong();
    }
    static QString integrityOf(const QString& file) {
        SqliteConnection c(file, SqliteConnection::Mode::ReadOnly);
        Statement s(c.handle(), "PRAGMA integrity_check");
        return s.readAll().first().value("integrity_check").toString();
    }
    BackupOperations m_backups{m_db};
};

TEST_F(BackupTest, BackupNowIsAConsistentStandaloneCopyHoldingEveryInvoice) {
    addInvoices(1, 25);
    QTemporaryDir usbStick;
    const QString file = m_backups.backupNow(usbStick.path());

    EXPECT_EQ(QFileInfo(file).dir(), QDir(usbStick.path()));
    EXPECT_EQ(QFileInfo(file).fileName(), "BillingDB 2025-03-15 103000.db");
    EXPECT_EQ(integrityOf(file), "ok");
    EXPECT_EQ(invoicesIn(file), 25);
    // One file: no journal beside it, nothing left under a temporary name.
    EXPECT_EQ(QDir(usbStick.path()).entryList(QDir::Files),
              QStringList{QFileInfo(file).fileName()});
    EXPECT_EQ(QFile::permissions(file) & (QFile::ReadOther | QFile::ReadGroup), 0);

    EXPECT_THROW(m_backups.backupNow(usbStick.path() + "/missing"), DbError);
}

TEST_F(BackupTest, DailyBackupOncePerDayKeepingTheNewestFourteen) {
    addInvoices(1, 3);
    QStringList written;
    for (int day = 1; day <= 16; ++day) {
        Clock::setFixed(QDateTime(QDate(2025, 4, day), QTime(9, 0)));
        written.append(m_backups.dailyBackup());
        EXPECT_EQ(m_backups.dailyBackup(), QString()) << "a second start that day makes none";
    }
    const QDir folder(database_file::backupFolderFor(m_db.databasePath()));
    EXPECT_EQ(folder, QDir(QDir(documentsPath()).filePath("BillingDB backups")));
    const QStringList kept = folder.entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(kept.size(), BackupOperations::kDailyBackupsKept);
    EXPECT_EQ(kept.first(), "BillingDB daily 2025-04-03.db");
    EXPECT_EQ(kept.last(), "BillingDB daily 2025-04-16.db");
    EXPECT_EQ(invoicesIn(written.last()), 3);
    EXPECT_EQ(QFile::permissions(folder.path()) & (QFile::ReadOther | QFile::ExeOther), 0);
}

TEST_F(BackupTest, RestoreReplacesTheDataAndKeepsTheReplacedFile) {
    addInvoices(1, 5);
    QTemporaryDir usbStick;
    const QString backup = m_backups.backupNow(usbStick.path());
    addInvoices(6, 9); // sold after the backup

    const BackupInfo info = m_backups.describe(backup);
    EXPECT_EQ(info.invoiceCount, 5);
    EXPECT_TRUE(info.takenAt.isValid());

    const QString kept = m_backups.restore(backup);
    EXPECT_EQ(count("SELECT * FROM salesMasters"), 5);
    EXPECT_EQ(invoicesIn(kept), 9) << "the replaced data is kept as a backup";
    EXPECT_EQ(integrityOf(kept), "ok");
    EXPECT_EQ(QFileInfo(kept).dir(), QDir(database_file::backupFolderFor(m_db.databasePath())));
    // The connection goes on working and still journals ahead.
    EXPECT_TRUE(m_db.login("Admin", "470865"));
    EXPECT_EQ(m_db.queryFirst("PRAGMA journal_mode")->value("journal_mode").toString(), "wal");
    m_db.execute("INSERT INTO category (categoryName) VALUES ('After restore')");
    EXPECT_EQ(count("SELECT * FROM category WHERE categoryName = 'After restore'"), 1);
}

TEST_F(BackupTest, RestoreRefusesAFileThatIsNotAnOrvantaDatabase) {
    addInvoices(1, 2);
    QTemporaryDir elsewhere;
    const QString text = QDir(elsewhere.path()).filePath("notes.db");
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'n'));
    }
    const QString otherApp = QDir(elsewhere.path()).filePath("other.db");
    {
        SqliteConnection c(otherApp);
        Statement s(c.handle(), "CREATE TABLE notes (text TEXT)");
        s.execute();
    }
    for (const QString& file : {text, otherApp, QDir(elsewhere.path()).filePath("none.db")}) {
        SCOPED_TRACE(file.toStdString());
        try {
            m_backups.restore(file);
            ADD_FAILURE() << "restored";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().contains("not an Orvanta database") ||
                        e.message().contains("does not exist"))
                << e.message().toStdString();
        }
    }
    EXPECT_EQ(count("SELECT * FROM salesMasters"), 2);
    EXPECT_FALSE(QFile::exists(QDir(elsewhere.path()).filePath("none.db")))
        << "looking at a missing file must not create it";
    EXPECT_FALSE(QDir(database_file::backupFolderFor(m_db.databasePath())).exists())
        << "a refused restore keeps no copy";
}

} // namespace

/*
 * Drives backup, restore and the day's upkeep against real database files, checking what is
 * returned, what the data holds and which files lie in the folders afterwards. Many of the tests
 * follow one path: insert rows, write a copy into a temporary directory, change the live data or
 * the copy, restore it, then count rows. Copies are looked into through connections of their own,
 * apart from the one under test. Expected file names come from the fixed clock, so a test that
 * needs another day has to set it before the call that writes.
 */
#include "billing/saleable_products.h"
#include "db/backup_operations.h"
#include "db/daily_upkeep.h"
#include "db/database_file.h"
#include "db/db_error.h"
#include "db/product_list.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "platform/clock.h"
#include "support/file_size_limit.h"
#include "support/test_database.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace orvanta;

namespace {

// The backup operations work on the same m_db that the tests go on using, so a restore replaces
// the data underneath a connection that stays open.
class BackupTest : public orvanta::test::DatabaseTest {
protected:
    // Both ends are included: addInvoices(4, 4) adds one row, and 1 to 5 followed by 6 to 9 makes
    // nine. The number is padded to four digits, so 7 gives SINV-2025-0007 with a value of 107.
    // Calls within one test use ranges that don't overlap, which lets the counts simply add up.
    void addInvoices(int from, int to) {
        for (int i = from; i <= to; ++i)
            m_db.execute("INSERT INTO salesMasters (salesInvoiceId, salesInvoiceDate, salesValue, "
                         "status, customerId, userId) VALUES (?, ?, ?, 'paid', 1, 1)",
                         {QString("SINV-2025-%1").arg(i, 4, 10, QChar('0')), "2025-03-15 10:00:00",
                          100.0 + i});
    }
    // Opens the file by itself and read-only, so the count comes from what is on disk there and
    // the look leaves the file's content alone.
    static qint64 invoicesIn(const QString& file) {
        SqliteConnection c(file, SqliteConnection::Mode::ReadOnly);
        Statement s(c.handle(), "SELECT COUNT(*) FROM salesMasters");
        s.bind({});
        // COUNT(*) gives one row even for an empty table, so column 0 is there after a single
        // step.
        s.step();
        return s.column(0).toLongLong();
    }
    // SQLite answers with the single row "ok" for a sound file and with descriptions of the damage
    // otherwise, so the first row is enough to tell the two apart.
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
    // The time of day is part of the name, here 10:30:00 as 103000.
    EXPECT_EQ(QFileInfo(file).fileName(), "BillingDB 2025-03-15 103000.db");
    EXPECT_EQ(integrityOf(file), "ok");
    EXPECT_EQ(invoicesIn(file), 25);
    // One file: no journal beside it, nothing left under a temporary name.
    EXPECT_EQ(QDir(usbStick.path()).entryList(QDir::Files),
              QStringList{QFileInfo(file).fileName()});
    // The copy carries the users table with its passwords, so neither the group nor others may
    // read it. The mask gives 0 only when both bits are off.
    EXPECT_EQ(QFile::permissions(file) & (QFile::ReadOther | QFile::ReadGroup), 0);

    // A missing target folder is an error; it is not created on the way.
    EXPECT_THROW(m_backups.backupNow(usbStick.path() + "/missing"), DbError);
}

// Sixteen days with one backup each, of which fourteen stay: 1 and 2 April are pushed out, leaving
// 3 to 16 April.
TEST_F(BackupTest, DailyBackupOncePerDayKeepingTheNewestFourteen) {
    addInvoices(1, 3);
    QStringList written;
    for (int day = 1; day <= 16; ++day) {
        Clock::setFixed(QDateTime(QDate(2025, 4, day), QTime(9, 0)));
        written.append(m_backups.dailyBackup());
        // An empty path is how dailyBackup says that nothing was written.
        EXPECT_EQ(m_backups.dailyBackup(), QString()) << "a second start that day makes none";
    }
    const QDir folder(database_file::backupFolderFor(m_db.databasePath()));
    EXPECT_EQ(folder, QDir(QDir(documentsPath()).filePath("BillingDB backups")));
    // The dates are written year first, so sorting by name is also sorting by age: first is the
    // oldest kept, last the newest.
    const QStringList kept = folder.entryList(QDir::Files, QDir::Name);
    // Stops the test on a wrong size, since first() and last() must not be called on an empty
    // list.
    ASSERT_EQ(kept.size(), BackupOperations::kDailyBackupsKept);
    EXPECT_EQ(kept.first(), "BillingDB daily 2025-04-03.db");
    EXPECT_EQ(kept.last(), "BillingDB daily 2025-04-16.db");
    EXPECT_EQ(invoicesIn(written.last()), 3);
    // On a folder the execute bit is the right to enter it, so others may neither list the backups
    // nor reach one by its name.
    EXPECT_EQ(QFile::permissions(folder.path()) & (QFile::ReadOther | QFile::ExeOther), 0);
}

TEST_F(BackupTest, RestoreReplacesTheDataAndKeepsTheReplacedFile) {
    addInvoices(1, 5);
    QTemporaryDir usbStick;
    const QString backup = m_backups.backupNow(usbStick.path());
    // From here the live data has nine invoices and the backup five, so each later count tells
    // which of the two it came from.
    addInvoices(6, 9); // sold after the backup

    // Preparing only looks: it reports the backup's five invoices while the live nine are still in
    // place.
    const BackupInfo info = m_backups.prepareRestore(backup)->info();
    EXPECT_EQ(info.invoiceCount, 5);
    EXPECT_TRUE(info.takenAt.isValid());

    // The returned path is that of the copy made of the replaced data, not of the backup that was
    // restored.
    const QString kept = m_backups.restore(backup);
    EXPECT_EQ(count("SELECT * FROM salesMasters"), 5);
    EXPECT_EQ(invoicesIn(kept), 9) << "the replaced data is kept as a backup";
    EXPECT_EQ(integrityOf(kept), "ok");
    EXPECT_EQ(QFileInfo(kept).dir(), QDir(database_file::backupFolderFor(m_db.databasePath())));
    // The connection goes on working and still journals ahead.
    EXPECT_TRUE(m_db.login("Admin", "470865"));
    // SQLite records WAL mode in the database file itself, so replacing the content could also
    // have replaced the mode.
    EXPECT_EQ(m_db.queryFirst("PRAGMA journal_mode")->value("journal_mode").toString(), "wal");
    m_db.execute("INSERT INTO category (categoryName) VALUES ('After restore')");
    EXPECT_EQ(count("SELECT * FROM category WHERE categoryName = 'After restore'"), 1);
}

// Three kinds of wrong file are tried: one that isn't SQLite at all, a valid SQLite database with
// foreign tables, and a path where nothing exists.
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
        // The block ends the connection before the file is offered for restoring.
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
            // Either wording passes, because a missing file and a foreign one are refused for
            // different reasons.
            EXPECT_TRUE(e.message().contains("not an Orvanta database") ||
                        e.message().contains("does not exist"))
                << e.message().toStdString();
        }
    }
    EXPECT_EQ(count("SELECT * FROM salesMasters"), 2);
    EXPECT_FALSE(QFile::exists(QDir(elsewhere.path()).filePath("none.db")))
        << "looking at a missing file must not create it";
    // Listing a folder that doesn't exist also gives an empty list, so this holds whether or not
    // the folder was made.
    EXPECT_EQ(QDir(database_file::backupFolderFor(m_db.databasePath())).entryList(QDir::Files),
              QStringList())
        << "a refused restore keeps no copy";
    // Here source and target would be the same file, which is refused with a message of its own.
    try {
        m_backups.restore(m_db.databasePath());
        ADD_FAILURE() << "restored the database into itself";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains("is the database in use")) << e.message().toStdString();
    }
}

// A file that can't be opened gives an empty array, the same as an empty file.
QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs the statements one by one in the given order, which matters where a DROP has to come before
// the CREATE of the same name. The connection lives only for this call, so callers read the file's
// bytes after it.
void runOn(const QString& file, const QStringList& statements) {
    SqliteConnection c(file);
    for (const QString& sql : statements)
        Statement(c.handle(), sql).execute();
}

// A backup changed behind the program's back is refused before anything is
// replaced: the chosen file stays byte for byte as it was, the shop's data and
// sign-in stay as they were, and no copy is left in the backups folder.
TEST_F(BackupTest, RestoreRefusesABackupWhoseSchemaIsNotTheProgramsNamingWhatDiffers) {
    addInvoices(1, 3);
    QTemporaryDir usbStick;
    const QString good = m_backups.backupNow(usbStick.path());
    // The name serves both as the trace text and as the file name of the altered copy; named is
    // the part of the message that must point to the difference.
    struct Case {
        const char* name;
        QStringList statements;
        const char* named;
    };
    // The changed view and index keep their names, so comparing names alone would let them
    // through; their definitions have to be compared. The renamed column is expected to be
    // reported by the name that is gone, quantity.
    const Case cases[] = {
        {"a trigger of its own",
         {"CREATE TRIGGER tr_takeover AFTER INSERT ON salesMasters BEGIN UPDATE users SET "
          "password = 'x'; DELETE FROM payment; END"},
         "the trigger tr_takeover is unknown"},
        {"a renamed column",
         {"ALTER TABLE salesDetails RENAME COLUMN quantity TO qty"},
         "the column salesDetails.quantity is missing"},
        {"an extra table", {"CREATE TABLE notes (text TEXT)"}, "the table notes is unknown"},
        {"a changed view",
         {"DROP VIEW view_CurrentStock_Rows",
          "CREATE VIEW view_CurrentStock_Rows AS SELECT userName, password FROM users"},
         "the view view_CurrentStock_Rows differs"},
        {"a changed index",
         {"DROP INDEX ix_salesMasters_list",
          "CREATE UNIQUE INDEX ix_salesMasters_list ON salesMasters(salesInvoiceId)"},
         "the index ix_salesMasters_list differs"},
        {"an extra column",
         {"ALTER TABLE users ADD COLUMN hint TEXT"},
         "the column users.hint is unknown"},
    };
    const QString folder = database_file::backupFolderFor(m_db.databasePath());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh copy of the good backup, so its message can't come from an
        // earlier case's change.
        const QString file = usbStick.filePath(QString("%1.db").arg(c.name));
        ASSERT_TRUE(QFile::copy(good, file));
        runOn(file, c.statements);
        // Taken after the statements have run, so a difference later on can only come from the
        // restore attempt.
        const QByteArray before = bytesOf(file);
        try {
            m_backups.restore(file);
            ADD_FAILURE() << "restored";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().contains("is not an Orvanta database that can be restored"))
                << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(c.named)) << e.message().toStdString();
        }
        EXPECT_EQ(bytesOf(file), before) << "the chosen file was changed";
        // The pattern matches whole names, so a file ending in .db-journal or .db-wal counts on
        // the left only. In the second case both sides are 3: the good backup and two altered
        // copies.
        EXPECT_EQ(QDir(usbStick.path()).entryList(QDir::Files).size(),
                  QDir(usbStick.path()).entryList({"*.db"}, QDir::Files).size())
            << "files appeared beside the chosen one";
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList());
    }
    // Three invoices plus this one make four, which shows that the live data was kept and still
    // takes writes.
    addInvoices(4, 4);
    EXPECT_EQ(count("SELECT * FROM salesMasters"), 4);
    EXPECT_TRUE(m_db.login("Admin", "470865"));
}

// A backup from before later versions added the paid amounts and the sales
// figures is brought up to date in a copy, then restored; the file itself
// stays as it was.
TEST_F(BackupTest, OlderBackupIsBroughtUpToDateAndRestored) {
    QTemporaryDir usbStick;
    const QString older = usbStick.filePath("older.db");
    {
        QFile file(older);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(DBHelper::templateDatabase());
    }
    runOn(older,
          {"INSERT INTO customer (customerId, customerName) VALUES (7, 'Lakshmi')",
           "INSERT INTO salesMasters (salesInvoiceId, salesInvoiceDate, salesValue, status, "
           "customerId, userId) VALUES ('SINV-2024-0001', '2024-11-02 10:00:00', 500, 'partial', "
           "7, 1)",
           "INSERT INTO salesDetails (salesInvoiceId, productId, quantity, sellingPrice, uom) "
           "VALUES ('SINV-2024-0001', 1, 2, 250, 'pcs')",
           "INSERT INTO payment (invoiceId, paymentDate, paymentAmount, flag) VALUES "
           "('SINV-2024-0001', '2024-11-02 10:00:00', 200, 'sales')",
           // From before the invoice numbers were read through an index.
           "DROP INDEX ix_salesMasters_counter"});
    {
        SqliteConnection c(older, SqliteConnection::Mode::ReadOnly);
        Statement s(c.handle(), "SELECT COUNT(*) FROM pragma_table_info('salesMasters') "
                                "WHERE name = 'paidAmount'");
        ASSERT_EQ(s.readAll().first().value("COUNT(*)").toInt(), 0) << "not an older file";
    }
    const QByteArray before = bytesOf(older);
    // Three live invoices against one in the older file, so a count of 1 afterwards means the data
    // really was replaced.
    addInvoices(1, 3);

    EXPECT_EQ(m_backups.prepareRestore(older)->info().invoiceCount, 1);
    m_backups.restore(older);

    EXPECT_EQ(bytesOf(older), before);
    EXPECT_EQ(count("SELECT * FROM salesMasters"), 1);
    // The older file had no such column, so the 200 must have been worked out from its payment
    // row.
    EXPECT_DOUBLE_EQ(
        m_db.queryFirst("SELECT paidAmount FROM salesMasters")->value("paidAmount").toDouble(),
        200.0);
    EXPECT_TRUE(m_db.login("Admin", "470865")) << "the administrator is seeded again";
    EXPECT_TRUE(m_db.exists(
        "SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = 'ix_salesMasters_counter'"));
    // Only partial names are looked for, because the folder may hold the kept copy of the replaced
    // data. The trailing star also catches a journal beside the working copy.
    EXPECT_EQ(QDir(database_file::backupFolderFor(m_db.databasePath()))
                  .entryList({"*.part*"}, QDir::Files),
              QStringList())
        << "the working copy is gone";
}

// A shop whose screens have made their indexes (the product list and its
// search index, the counter's) restores its own backup; a search trigger
// changed behind the program's back does not.
TEST_F(BackupTest, BackupOfAShopWhoseScreensMadeTheirIndexesRestores) {
    m_db.execute("INSERT INTO products (productId, productName) VALUES (1, 'Basmati Rice')");
    // Both objects are made for what they add to the schema, so they have to come before the
    // backup is written.
    ProductList products(m_db);
    SaleableProducts counter(m_db);
    QTemporaryDir usbStick;
    const QString backup = m_backups.backupNow(usbStick.path());
    // There are no invoices, hence 0; what counts is that preparing accepts a schema with these
    // additions.
    EXPECT_EQ(m_backups.prepareRestore(backup)->info().invoiceCount, 0);

    const QString changed = usbStick.filePath("changed.db");
    ASSERT_TRUE(QFile::copy(backup, changed));
    // The trigger keeps its name, table and event; only its body differs.
    runOn(changed, {"DROP TRIGGER productSearchInsert",
                    "CREATE TRIGGER productSearchInsert AFTER INSERT ON products BEGIN "
                    "DELETE FROM payment; END"});
    try {
        m_backups.restore(changed);
        ADD_FAILURE() << "restored";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains("the trigger productSearchInsert differs"))
            << e.message().toStdString();
    }
}

// Another connection to the file (a second window) sees the restore: its
// next write is refused until it acknowledges, and nothing is written.
TEST_F(BackupTest, AnotherWindowSeesTheRestoreAndWritesNothingUntilItAcknowledges) {
    addInvoices(1, 2);
    QTemporaryDir usbStick;
    const QString backup = m_backups.backupNow(usbStick.path());
    // This second connection is set up before the restore, so it starts out knowing the state that
    // the restore then replaces.
    DBHelper other;
    other.initialize();
    EXPECT_FALSE(other.restoredElsewhere());

    m_backups.restore(backup);
    EXPECT_FALSE(m_db.restoredElsewhere()) << "the restoring window knows";
    EXPECT_TRUE(other.restoredElsewhere());
    try {
        // The whole transaction sits inside the try: the test asks that the write be refused with
        // this message, not at which of its steps.
        Transaction write(other);
        other.execute("INSERT INTO category (categoryName) VALUES ('Stale')");
        write.commit();
        ADD_FAILURE() << "wrote into the restored data";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), Transaction::kRestoredElsewhere);
    }
    // Counted through the other connection, which sees only what was committed.
    EXPECT_EQ(count("SELECT * FROM category WHERE categoryName = 'Stale'"), 0);

    other.acknowledgeRestore();
    EXPECT_FALSE(other.restoredElsewhere());
    Transaction write(other);
    other.execute("INSERT INTO category (categoryName) VALUES ('Fresh')");
    write.commit();
    EXPECT_EQ(count("SELECT * FROM category WHERE categoryName = 'Fresh'"), 1);
    // The same backup restored a second time must be noticed too, so the sign can't depend on the
    // content having changed.
    m_backups.restore(backup);
    EXPECT_TRUE(other.restoredElsewhere()) << "every restore is a new generation";
}

// A backup killed half-way (here the writing process kills itself after its
// first step) leaves its partial file and journal; the next start removes
// them, in the backups folder and where "Backup now" last wrote, and keeps
// whole backups and what a running process is writing.
TEST_F(BackupTest, StartRemovesWhatKilledBackupsLeftBehind) {
    addInvoices(1, 3);
    // Over one step of the copy (2048 pages), so the kill comes half-way.
    m_db.execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2600) "
                 "INSERT INTO category (categoryName, description) SELECT 'C' || i, "
                 "hex(randomblob(2000)) FROM n");
    QTemporaryDir usbStick;
    const QString whole = m_backups.backupNow(usbStick.path());
    const QString folder = database_file::backupFolderFor(m_db.databasePath());
    // The whole backup went to the stick, so the backups folder may not exist yet, and the copies
    // below write straight into it.
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const QString& target : {QDir(folder).filePath("BillingDB daily 2025-03-14.db"),
                                  usbStick.filePath("BillingDB 2025-03-14 090000.db")}) {
        const pid_t child = fork();
        if (child == 0) {
            // The child opens a connection of its own, because an SQLite connection must not be
            // carried across a fork.
            SqliteConnection source(m_db.databasePath(), SqliteConnection::Mode::ReadOnly);
            // SIGKILL can't be caught, so no destructor or cleanup runs and the files stay as they
            // were at that moment. The test on done lets a call that reports no progress yet pass,
            // so something has been written by then.
            BackupWriter::writeCopy(source.handle(), target, [](int done, int) {
                if (done > 0)
                    raise(SIGKILL);
                return true;
            });
            // Reached only if the copy finished without being killed; it ends the child at once,
            // so it doesn't run on into the rest of the test. The exit is then not by signal and
            // the assertion below fails.
            _exit(0);
        }
        int status = 0;
        // Waiting also reaps the child. Until then its process id would still exist, and its
        // leftovers could pass for those of a running process.
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
    }
    // A copy another running process is writing (this test's parent, say).
    const QString running = usbStick.filePath(QString("BillingDB x.db.%1.part").arg(getppid()));
    // Creates an empty file and closes it at once; the process id in its name is what marks it as
    // in use.
    QFile(running).open(QIODevice::WriteOnly);
    const QStringList partsBefore = QDir(usbStick.path()).entryList({"*.part*"}, QDir::Files) +
                                    QDir(folder).entryList({"*.part*"}, QDir::Files);
    // Two killed copies with a partial file and a journal each make four, and the running
    // process's file is the fifth.
    ASSERT_EQ(partsBefore.size(), 5) << partsBefore.join(", ").toStdString();
    ASSERT_TRUE(partsBefore.join(" ").contains(".part-journal"));

    // The stick's folder is handed over as a further place to clean, beside the backups folder
    // that goes with the database.
    const DailyUpkeep::Outcome outcome = DailyUpkeep(m_db.databasePath(), {usbStick.path()}).run();
    // Four of the five go; the one carrying the live parent's process id stays.
    EXPECT_EQ(outcome.leftoversRemoved, partsBefore.size() - 1);
    EXPECT_EQ(QDir(folder).entryList({"*.part*"}, QDir::Files), QStringList());
    EXPECT_EQ(QDir(usbStick.path()).entryList({"*.part*"}, QDir::Files),
              QStringList{QFileInfo(running).fileName()});
    EXPECT_TRUE(QFile::exists(whole));
    EXPECT_EQ(invoicesIn(outcome.backup), 3) << "the day's backup was taken";
}

// The first start of a day reads every page before the day's backup; a damaged
// file is reported and gets no backup, which would push out a good one.
TEST_F(BackupTest, FirstStartOfTheDayChecksEveryPageBeforeItsBackup) {
    const DailyUpkeep upkeep(m_db.databasePath());
    QList<DailyUpkeep::Step> steps;
    // Progress is reported repeatedly within a step, so only a change of step is noted. Returning
    // true lets the work go on.
    const auto record = [&](DailyUpkeep::Step step, int) {
        if (steps.isEmpty() || steps.last() != step)
            steps.append(step);
        return true;
    };
    DailyUpkeep::Outcome first = upkeep.run(record);
    EXPECT_FALSE(first.problem);
    EXPECT_EQ(first.backup,
              database_file::dailyBackupPath(m_db.databasePath(), QDate(2025, 3, 15)));
    EXPECT_EQ(steps, (QList<DailyUpkeep::Step>{DailyUpkeep::Step::Checking,
                                               DailyUpkeep::Step::BackingUp}));
    // Emptied so that the list shows the second run alone.
    steps.clear();
    EXPECT_EQ(upkeep.run(record).backup, QString()) << "the second start of the day";
    EXPECT_TRUE(steps.isEmpty()) << "and no check either";

    // Stopped (the window closed): no partial file, no problem reported.
    Clock::setFixed(QDateTime(QDate(2025, 3, 16), QTime(9, 0)));
    // Says no only once copying begins, so the page check is passed and the stop falls into the
    // backup itself.
    const DailyUpkeep::Outcome stopped = upkeep.run(
        [](DailyUpkeep::Step step, int) { return step != DailyUpkeep::Step::BackingUp; });
    EXPECT_TRUE(stopped.stopped);
    EXPECT_FALSE(stopped.problem);
    // Yesterday's backup is still there and the stopped day has left nothing, neither whole nor
    // partial.
    EXPECT_EQ(QDir(database_file::backupFolderFor(m_db.databasePath())).entryList(QDir::Files),
              QStringList{"BillingDB daily 2025-03-15.db"});
}

// Another window holding the file while the day's check runs says nothing
// about its pages: no problem is reported (the window stays), and no backup
// of the unchecked file is taken; the next start checks again.
TEST_F(BackupTest, APageCheckThatCannotReadTheFileIsNoProblem) {
    // In WAL mode readers carry on beside a writer; with a rollback journal an exclusive lock
    // keeps them out, which is the situation needed here.
    m_db.execute("PRAGMA journal_mode = DELETE"); // as in a network folder
    SqliteConnection other(m_db.databasePath());
    // The lock is held until the COMMIT below, so it covers the whole upkeep run.
    Statement(other.handle(), "BEGIN EXCLUSIVE").execute();

    const DailyUpkeep::Outcome outcome = DailyUpkeep(m_db.databasePath()).run();
    EXPECT_FALSE(outcome.problem);
    EXPECT_EQ(outcome.backup, QString());
    // The skipped check leaves its trace on the console, as the outcome reports no problem.
    EXPECT_TRUE(m_console->hasLineStartingWith("Database check not done: "));
    Statement(other.handle(), "COMMIT").execute();
    EXPECT_FALSE(BackupWriter(m_db.databasePath()).dailyBackupExists());
}

// A daily backup that fails half-way (here the process may not write files
// over 16 KiB, which fails like a full disk) leaves neither its partial copy
// nor that copy's journal, and says why.
TEST_F(BackupTest, AFailedBackupLeavesNoPartialCopyOrJournal) {
    // Declared outside the block so that it outlives the limit. If nothing is thrown it stays
    // empty and the check of its beginning fails.
    QString failure;
    {
        // The limit applies to the process, so the block is kept to the backup alone and the
        // checks run after it.
        test::FileSizeLimit limit(16384);
        // Without a working limit the backup would succeed and the test would show nothing about
        // failure.
        ASSERT_TRUE(limit.active());
        try {
            m_backups.dailyBackup();
        } catch (const DbError& e) {
            failure = e.message();
        }
    }

    EXPECT_TRUE(failure.startsWith("The backup could not be written to ")) << failure.toStdString();
    EXPECT_EQ(QDir(database_file::backupFolderFor(m_db.databasePath())).entryList(QDir::Files),
              QStringList());
}

} // namespace

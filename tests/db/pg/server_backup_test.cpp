/*
 * Runs real backups of a test server through pg_dump and looks at what they leave behind. Most
 * tests make a fresh database, fill it over a connection, let ServerBackup write into a temporary
 * folder and then read the result with pg_restore or list the folder. Failures are provoked with a
 * wrong database, a missing folder, a wrong password and a held lock, and are judged by their
 * words and by the files left. The clock is fixed for the fixture's tests, since file names and
 * the once-a-day rule follow its date. The last test needs no server and checks only how the
 * programs are found.
 */
#include "db/pg/pg_connection.h"
#include "db/pg/server_backup.h"
#include "platform/clock.h"
#include "support/pg_test_server.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using namespace orvanta;

namespace {

// The code stays -1 unless the program ended by itself, so a check against 0 also catches one that
// never started, crashed or ran too long.
struct Finished {
    int code = -1;
    QString output;
};

// Both output channels are merged, so the text shown with a failed check holds the program's error
// messages too. A program that cannot start or needs more than 60 seconds gives -1 with Qt's
// reason; one still running is killed when the QProcess goes out of scope.
Finished runProgram(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(60000))
        return {-1, process.errorString()};
    // An exit code means something only after a normal exit, hence -1 for a crash.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAll())};
}

// Makes the folders above the file as well, so callers can name a deep path at once. The ASSERT_
// returns from this helper alone: the calling test is marked failed but goes on. Tests also use it
// for plain files where the execute bit does not matter.
void writeExecutable(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A file that cannot be opened reads as empty, so a check that some text is absent passes for a
// missing file too; the tests pair such checks with ones that need text to be there.
QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ServerBackupTest : public orvanta::test::PgServerTest {
protected:
    // The base set-up may skip or fail, but its return does not end this one, so both are asked
    // for before going on.
    void SetUp() override {
        PgServerTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // This moment gives the names the tests expect: "2025-03-15 103005" for a backup made now
        // and "2025-03-15" for the daily one.
        Clock::setFixed(QDateTime(QDate(2025, 3, 15), QTime(10, 30, 5)));
        ASSERT_TRUE(m_folder.isValid());
    }
    // The clock is set through a static call and would outlive the fixture, so it is let go here.
    void TearDown() override {
        Clock::setFixed(std::nullopt);
        PgServerTest::TearDown();
    }

    static QString pgRestore() { return ServerBackup::findProgram(QStringLiteral("pg_restore")); }

    QStringList filesIn(const QString& folder) const {
        return QDir(folder).entryList(QDir::Files, QDir::Name);
    }

    // Each test has its own fixture object and so its own empty folder, which is removed with it.
    QTemporaryDir m_folder;
};

TEST_F(ServerBackupTest, ADumpHoldsTheTablesAndRowsAndRestoresIntoAnotherDatabase) {
    const PgConnectionOptions shop = freshDatabase();
    {
        // The connection lives only in this block and is gone before the dump begins.
        const auto db = connect(shop);
        ASSERT_TRUE(db);
        db->execute(QStringLiteral(
            "CREATE TABLE products (productid bigserial PRIMARY KEY, productname text, "
            "price numeric(12,2))"));
        // Hindi text shows whether the encoding survives the dump and the restore. 125.5 has an
        // exact binary form, so it can be compared without a tolerance below.
        db->execute(QStringLiteral("INSERT INTO products (productname, price) VALUES (?, ?)"),
                    {QStringLiteral("चाय पत्ती 250 g"), 125.5});
    }

    const Result<QString> written = ServerBackup(shop).backupNow(m_folder.path());
    ASSERT_TRUE(written) << written.error().cause.toStdString();
    EXPECT_EQ(*written, m_folder.filePath(QStringLiteral("BillingDB 2025-03-15 103005.dump")));
    EXPECT_EQ(filesIn(m_folder.path()),
              QStringList{QStringLiteral("BillingDB 2025-03-15 103005.dump")})
        << "no partial file is left beside it";
    // Masks out all but the group's and others' read and write bits; nothing may be left of them.
    EXPECT_EQ(QFileInfo(*written).permissions() &
                  (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions())
        << "the backup is its owner's only";

    ASSERT_FALSE(pgRestore().isEmpty());
    // Listing reads the archive's table of contents without a database. "TABLE" is the definition
    // and "TABLE DATA" the rows, so both are looked for.
    const Finished listed = runProgram(pgRestore(), {QStringLiteral("--list"), *written});
    ASSERT_EQ(listed.code, 0) << listed.output.toStdString();
    EXPECT_TRUE(listed.output.contains(QLatin1String("TABLE public products")))
        << listed.output.toStdString();
    EXPECT_TRUE(listed.output.contains(QLatin1String("TABLE DATA public products")));

    const PgConnectionOptions copy = freshDatabase();
    // By default pg_restore carries on after an error, so --exit-on-error makes the first one fail
    // the test. With --no-owner the tables belong to the restoring user, and the roles of the
    // first database are not needed.
    const Finished restored =
        runProgram(pgRestore(), {QStringLiteral("--no-owner"), QStringLiteral("--exit-on-error"),
                                 QStringLiteral("--host=") + copy.host,
                                 QStringLiteral("--port=") + QString::number(copy.port),
                                 QStringLiteral("--username=") + copy.user,
                                 QStringLiteral("--dbname=") + copy.database, *written});
    ASSERT_EQ(restored.code, 0) << restored.output.toStdString();
    const auto db = connect(copy);
    ASSERT_TRUE(db);
    const DbRows rows =
        db->query(QStringLiteral("SELECT productid, productname, price FROM products"));
    ASSERT_EQ(rows.size(), 1);
    // The first bigserial value was 1; the restored row must carry that same number.
    EXPECT_EQ(rows[0].value("productid"), QVariant(qint64(1)));
    EXPECT_EQ(rows[0].value("productname"), QVariant(QStringLiteral("चाय पत्ती 250 g")));
    EXPECT_EQ(rows[0].value("price"), QVariant(125.5));
}

TEST_F(ServerBackupTest, AWrongDatabaseFailsInTheShopsWordsAndLeavesNoFile) {
    // Only the database name is wrong; host, port and user stay those of the test server, so the
    // refusal is about the database and names it.
    PgConnectionOptions wrong = options();
    wrong.database = QStringLiteral("no_such_shop");

    const Result<QString> written = ServerBackup(wrong).backupNow(m_folder.path());
    ASSERT_FALSE(written);
    EXPECT_TRUE(written.error().what.startsWith(QLatin1String("The backup could not be written: ")))
        << written.error().what.toStdString();
    EXPECT_TRUE(written.error().what.contains(QLatin1String("no_such_shop")))
        << written.error().what.toStdString();
    EXPECT_TRUE(written.error().cause.contains(QLatin1String("pg_dump")))
        << "pg_dump's own report is the cause: " << written.error().cause.toStdString();
    EXPECT_TRUE(filesIn(m_folder.path()).isEmpty())
        << filesIn(m_folder.path()).join(", ").toStdString();

    // Here the target folder is what is missing. The words open the same way but go on to the
    // folder, so the user can tell this case from a server's refusal.
    const Result<QString> nowhere =
        ServerBackup(options()).backupNow(m_folder.filePath(QStringLiteral("missing")));
    ASSERT_FALSE(nowhere);
    EXPECT_TRUE(nowhere.error().what.startsWith(QLatin1String("The backup could not be written: "
                                                              "the folder")));
}

// pg_dump is run through a script that writes down what it was given and then
// runs the real one.
TEST_F(ServerBackupTest, ThePasswordReachesPgDumpThroughItsEnvironmentOnly) {
    const PgConnectionOptions shop = freshDatabase();
    {
        const auto db = connect(shop);
        ASSERT_TRUE(db);
        db->execute(QStringLiteral("CREATE TABLE customer (customerid bigint, customername text)"));
        db->execute(QStringLiteral("INSERT INTO customer VALUES (1, 'Meena')"));
        // pg_dump must be able to read a table to dump its rows, so the test role is granted
        // SELECT on it.
        db->execute(QStringLiteral("GRANT SELECT ON customer TO ") +
                    QStringLiteral(ORVANTA_PG_TEST_ROLE));
    }
    const QString realDump = ServerBackup::findProgram(QStringLiteral("pg_dump"));
    ASSERT_FALSE(realDump.isEmpty());
    QTemporaryDir scripts;
    const QString recorder = scripts.filePath(QStringLiteral("pg_dump"));
    // The script writes one argument per line and the password without a line end, so the latter
    // can be compared whole. "${PGPASSWORD-}" gives an empty text when the variable is not set.
    // With exec the real program takes the shell's place, so its output and exit code are what the
    // backup sees.
    writeExecutable(recorder, QStringLiteral("#!/bin/sh\n"
                                             "printf '%s\\n' \"$@\" > '%1/arguments'\n"
                                             "printf '%s' \"${PGPASSWORD-}\" > '%1/password'\n"
                                             "exec '%2' \"$@\"\n")
                                  .arg(scripts.path(), realDump)
                                  .toUtf8());

    PgConnectionOptions role = passwordOptions(rolePassword());
    role.database = shop.database;
    ServerBackup backup(role);
    backup.setProgram(recorder);
    const Result<QString> written = backup.backupNow(m_folder.path());
    ASSERT_TRUE(written) << written.error().cause.toStdString();

    const QString arguments = QString::fromUtf8(contentOf(scripts.filePath("arguments")));
    // A password among the arguments would show in the system's process list. The next checks
    // prove that the recorder did write the arguments, so this one does not pass on an empty file.
    EXPECT_FALSE(arguments.contains(rolePassword())) << arguments.toStdString();
    EXPECT_TRUE(arguments.contains(QStringLiteral("--username=") + role.user));
    EXPECT_TRUE(arguments.contains(QStringLiteral("--host=") + role.host));
    EXPECT_TRUE(arguments.contains(QLatin1String("--format=custom")));
    EXPECT_EQ(QString::fromUtf8(contentOf(scripts.filePath("password"))), rolePassword());
    const Finished listed = runProgram(pgRestore(), {QStringLiteral("--list"), *written});
    EXPECT_TRUE(listed.output.contains(QLatin1String("TABLE DATA public customer")))
        << listed.output.toStdString();

    // A wrong password is turned down by the server; the words never repeat it.
    const QString wrongPassword = QStringLiteral("not-the-password");
    PgConnectionOptions wrong = passwordOptions(wrongPassword);
    wrong.database = shop.database;
    ServerBackup refused(wrong);
    refused.setProgram(recorder);
    const Result<QString> failed = refused.backupNow(m_folder.path());
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().kind, Failure::Kind::Denied);
    EXPECT_TRUE(failed.error().what.contains(QLatin1String("password authentication failed")))
        << failed.error().what.toStdString();
    EXPECT_FALSE(failed.error().what.contains(wrongPassword));
    EXPECT_FALSE(failed.error().cause.contains(wrongPassword));
    // The script's ">" empties the file on each run, so these are the arguments of the refused
    // attempt if the script ran again, not a mixture of both.
    EXPECT_FALSE(
        QString::fromUtf8(contentOf(scripts.filePath("arguments"))).contains(wrongPassword));
}

TEST_F(ServerBackupTest, AServerThatDoesNotAnswerInTimeFailsAndLeavesNoFile) {
    const PgConnectionOptions shop = freshDatabase();
    // This connection has to stay open for the whole test, as the lock goes with its transaction.
    const auto holder = connect(shop);
    ASSERT_TRUE(holder);
    holder->execute(QStringLiteral("CREATE TABLE sales (salesid bigint)"));
    // pg_dump waits for this lock to read the table.
    holder->execute(QStringLiteral("BEGIN"));
    // This mode conflicts even with the ACCESS SHARE lock that plain reading takes, so pg_dump
    // cannot get past the table until the transaction ends.
    holder->execute(QStringLiteral("LOCK TABLE sales IN ACCESS EXCLUSIVE MODE"));

    ServerBackup backup(shop);
    // Short, to keep the test quick; the 2000 ms come back as "2 seconds" in the words expected
    // below.
    backup.setTimeoutMs(2000);
    const Result<QString> written = backup.backupNow(m_folder.path());
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().what, QStringLiteral("The backup could not be written: the shop's "
                                                   "database server did not finish it within 2 "
                                                   "seconds."));
    EXPECT_TRUE(filesIn(m_folder.path()).isEmpty());
    holder->execute(QStringLiteral("ROLLBACK"));
}

TEST_F(ServerBackupTest, TheDailyBackupIsWrittenOnceADayAndTheNewestFourteenAreKept) {
    const PgConnectionOptions shop = freshDatabase();
    const QString folder = m_folder.filePath(QStringLiteral("BillingDB backups"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // Fourteen old backups, 1 to 14 February, fill the allowance. Today's makes fifteen, so 1
    // February must go and 2 February becomes the oldest.
    for (int day = 1; day <= 14; ++day)
        writeExecutable(ServerBackup::dailyBackupPath(folder, QDate(2025, 2, day)), "old");
    // Older than all the others by its date but with another ending, so the clearing must pass it
    // over.
    writeExecutable(QDir(folder).filePath(QStringLiteral("BillingDB daily 2025-01-01.db")),
                    "a file backup stays");

    // Only a backup of the clock's own day counts, and the February ones are not.
    EXPECT_FALSE(ServerBackup::dailyBackupExists(folder));
    const Result<QString> written = ServerBackup(shop).dailyBackup(folder);
    ASSERT_TRUE(written) << written.error().cause.toStdString();
    EXPECT_EQ(*written, QDir(folder).filePath(QStringLiteral("BillingDB daily 2025-03-15.dump")));
    EXPECT_TRUE(ServerBackup::dailyBackupExists(folder));

    const QStringList daily =
        QDir(folder).entryList({QStringLiteral("BillingDB daily *.dump")}, QDir::Files, QDir::Name);
    ASSERT_EQ(daily.size(), ServerBackup::kDailyBackupsKept);
    EXPECT_EQ(daily.first(), QStringLiteral("BillingDB daily 2025-02-02.dump"))
        << "the oldest went";
    EXPECT_EQ(daily.last(), QStringLiteral("BillingDB daily 2025-03-15.dump"));
    EXPECT_TRUE(
        QFileInfo::exists(QDir(folder).filePath(QStringLiteral("BillingDB daily 2025-01-01.db"))));

    // The clock has not moved, so the second call has nothing to do: it succeeds with an empty
    // path, which callers must tell from a failure.
    const Result<QString> again = ServerBackup(shop).dailyBackup(folder);
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->isEmpty()) << "one a day";

    // A first start with no backups folder yet makes it.
    const QString fresh = m_folder.filePath(QStringLiteral("new/BillingDB backups"));
    // The folder "new" above it is missing too, so more than one level has to be made.
    ASSERT_TRUE(ServerBackup(shop).dailyBackup(fresh).has_value());
    EXPECT_TRUE(ServerBackup::dailyBackupExists(fresh));
}

// Of the version folders, 17 holds a pg_dump that cannot be run, 16 holds only pg_restore, and 15
// and 9.6 hold one that can. The answer is 15: versions compare as numbers, while as text "9.6"
// would sort after "15".
TEST(ServerBackupProgram, IsFoundOnThePathElseTheNewestVersionsFolder) {
    QTemporaryDir root;
    const QString versions = root.filePath(QStringLiteral("postgresql"));
    writeExecutable(versions + QStringLiteral("/9.6/bin/pg_dump"), "#!/bin/sh\n");
    writeExecutable(versions + QStringLiteral("/15/bin/pg_dump"), "#!/bin/sh\n");
    writeExecutable(versions + QStringLiteral("/16/bin/pg_restore"), "#!/bin/sh\n");
    QDir().mkpath(versions + QStringLiteral("/17/bin"));
    // Opened and closed without setting permissions, the file exists but has no execute bit.
    QFile notRunnable(versions + QStringLiteral("/17/bin/pg_dump"));
    ASSERT_TRUE(notRunnable.open(QIODevice::WriteOnly));
    notRunnable.close();
    const QString onPath = root.filePath(QStringLiteral("path"));
    QDir().mkpath(onPath);

    // PATH belongs to the whole process. It points to an empty folder meanwhile, so a pg_dump
    // installed on the machine is not found. Between here and the restore stand only EXPECT_
    // checks, because an ASSERT_ in this body would return with PATH still changed.
    const QByteArray savedPath = qgetenv("PATH");
    qputenv("PATH", onPath.toUtf8());
    EXPECT_EQ(ServerBackup::findProgram(QStringLiteral("pg_dump"), versions),
              versions + QStringLiteral("/15/bin/pg_dump"));
    // Neither PATH nor a versions folder offers the program, which gives an empty text.
    EXPECT_EQ(ServerBackup::findProgram(QStringLiteral("pg_dump"), root.filePath("none")),
              QString());
    // Once PATH has one it wins, even though the versions folder still holds 15.
    writeExecutable(onPath + QStringLiteral("/pg_dump"), "#!/bin/sh\n");
    EXPECT_EQ(ServerBackup::findProgram(QStringLiteral("pg_dump"), versions),
              onPath + QStringLiteral("/pg_dump"));
    qputenv("PATH", savedPath);
}

} // namespace

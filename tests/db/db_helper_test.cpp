/*
 * Drives DBHelper from its first start to everyday queries, reading results back through the same
 * DBHelper and through captured console lines. The start-up cases point the program at an empty
 * temporary documents folder and let initialize() fill it. The query cases take an open m_db from
 * DatabaseTest and check row conversion, rollback, kept statements and bound values. Wherever
 * printed lines matter, the capture is created before the call that prints them.
 */
#include "db/db_error.h"
#include "db/db_helper.h"
#include "db/password_hash.h"
#include "db/transaction.h"
#include "db/user_privilege_operations.h"
#include "platform/folders.h"
#include "support/console_capture.h"
#include "support/test_database.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvanta;
using orvanta::test::ConsoleCapture;

namespace {

// A documents folder without a database, for the start-up cases.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps gtest from running the test body, so no start-up case
        // goes on without its temporary folder.
        ASSERT_TRUE(m_documents.isValid());
        Folders::setDocumentsOverride(m_documents.path());
    }
    void TearDown() override {
        // The overrides are set through static calls and would outlive the fixture, while the
        // directory behind them is deleted with m_documents. Resetting the assets root here too
        // covers a test that stops early at a failed assertion.
        Folders::setDocumentsOverride(QString());
        Assets::setRootOverride(QString());
    }
    QString databasePath() const { return QDir(m_documents.path()).filePath("BillingDB.db"); }

    QTemporaryDir m_documents;
};

TEST_F(StartupTest, FirstStartCopiesTemplateAndSeedsAdministrator) {
    ConsoleCapture console;
    DBHelper db;
    db.initialize();

    // The whole list is compared, so an extra line, a missing line or a changed order fails the
    // test.
    const QStringList expected = {
        "Opening database...",
        "Database path: " + databasePath(),
        "Database not found, copying from assets...",
        "Database copied from assets.",
        "No admin user found, creating default admin...",
        "Default admin user created successfully",
    };
    EXPECT_EQ(console.lines(), expected);
    EXPECT_TRUE(QFile::exists(databasePath()));

    const DbRows users = db.query("SELECT * FROM users");
    // This has to be fatal, because first() on an empty list is undefined.
    ASSERT_EQ(users.size(), 1);
    const DbRow& admin = users.first();
    EXPECT_EQ(admin.value("userName").toString(), "Admin");
    EXPECT_EQ(admin.value("userType").toString(), "admin");
    EXPECT_EQ(admin.value("contactNumber").toString(), "9874563210");
    EXPECT_EQ(admin.value("createdBy").toString(), "system");
    EXPECT_EQ(admin.value("status").toString(), "active");
    EXPECT_TRUE(admin.value("lastLoggedIn").isNull());
    EXPECT_TRUE(DBHelper::verifyPassword("470865", admin.value("password").toString()));
    // The template's report catalogue came along.
    EXPECT_FALSE(db.query("SELECT * FROM reports").isEmpty());
}

TEST_F(StartupTest, InitialPasswordComesFromTheSettingsFileAndIsNeverPrinted) {
    {
        // QSettings writes its changes out when it is destroyed, so the block must close before
        // initialize() looks for the file.
        QSettings settings(QDir(m_documents.path()).filePath("Orvanta.ini"), QSettings::IniFormat);
        settings.setValue("admin/initialPassword", "k3y-from-settings");
    }
    ConsoleCapture console;
    DBHelper db;
    db.initialize();
    const auto admin = db.getAdminUser();
    ASSERT_TRUE(admin);
    EXPECT_TRUE(DBHelper::verifyPassword("k3y-from-settings", admin->value("password").toString()));
    for (const QString& line : console.lines())
        EXPECT_FALSE(line.contains("k3y-from-settings")) << line.toStdString();
}

TEST_F(StartupTest, SecondStartSeedsNothing) {
    {
        // The block destroys the first helper before the second start, and the capture begins
        // afterwards, so the lines checked below come from the second start alone.
        DBHelper first;
        first.initialize();
    }
    ConsoleCapture console;
    DBHelper db;
    db.initialize();
    EXPECT_TRUE(console.contains("Admin user already exists"));
    EXPECT_FALSE(console.contains("Database not found, copying from assets..."));
    EXPECT_EQ(db.query("SELECT * FROM users").size(), 1);
}

TEST_F(StartupTest, AUserTypedCapitalAdminIsNotTheAdministrator) {
    {
        DBHelper first;
        first.initialize();
        // The comparison is case-sensitive: after this update no row has userType 'admin', so the
        // next start adds a second user and the table holds two.
        first.execute("UPDATE users SET userType = 'Admin'");
    }
    DBHelper db;
    db.initialize();
    EXPECT_EQ(db.query("SELECT * FROM users").size(), 2);
    EXPECT_EQ(db.query("SELECT * FROM users WHERE userType = 'admin'").size(), 1);
}

TEST_F(StartupTest, TemplateThatCannotBeLoadedEndsInitialisation) {
    // With an empty assets folder there is no template to copy. initialize() prints its error
    // line, lets the DbError out and leaves no database file behind.
    QTemporaryDir emptyAssets;
    Assets::setRootOverride(emptyAssets.path());
    ConsoleCapture console;
    DBHelper db;
    EXPECT_THROW(db.initialize(), DbError);
    EXPECT_TRUE(console.hasLineStartingWith("Database initialization error: "));
    EXPECT_FALSE(QFile::exists(databasePath()));
}

TEST(DbHelperWithoutConnection, OperationsFailWithTheMissingConnectionError) {
    ConsoleCapture console;
    DBHelper db;
    // The same missing connection shows in two ways: login() prints the error and answers false,
    // while query() throws it.
    EXPECT_FALSE(db.login("Admin", "470865"));
    EXPECT_TRUE(console.contains("Login error: Database connection is not set"));
    try {
        db.query("SELECT 1");
        FAIL() << "query ran without a connection";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), "Database connection is not set");
    }
}

TEST(DbHelperRoutines, OldHashesAreLowerCaseSha256OfUtf8) {
    EXPECT_EQ(PasswordHash::legacySha256("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // The rupee sign takes three bytes in UTF-8, so this digest pins the encoding, which the plain
    // ASCII text above cannot do.
    EXPECT_EQ(PasswordHash::legacySha256(QString::fromUtf8("\u20b9")),
              "d8c3e87cd7f5b7d388f9dc1e35ccee09640ef3dca63d449d9ef59fc323a87a20");
}

TEST(DbHelperRoutines, DateTimesAreFixedWidthAndSortAsText) {
    // Zero padding is what makes text order equal time order: unpadded, "2025-3-7" would sort
    // after "2025-11-17" because '3' is greater than '1'.
    const QString early = DBHelper::formatDateTime(QDateTime(QDate(2025, 3, 7), QTime(9, 5, 3)));
    const QString late = DBHelper::formatDateTime(QDateTime(QDate(2025, 11, 17), QTime(21, 0)));
    EXPECT_EQ(early, "2025-03-07 09:05:03");
    EXPECT_EQ(late, "2025-11-17 21:00:00");
    EXPECT_LT(early, late);
}

class DbHelperQueryTest : public orvanta::test::DatabaseTest {};

TEST_F(DbHelperQueryTest, RowsKeepStorageClassesAndLaterDuplicateColumnWins) {
    // Column a appears twice: it keeps its first place in columns() but takes the last value,
    // 'later'.
    const auto row = m_db.queryFirst("SELECT 1 AS a, 2.5 AS b, 'x' AS c, x'00ff' AS d, "
                                     "NULL AS e, 'later' AS a");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->columns(), QStringList({"a", "b", "c", "d", "e"}));
    EXPECT_EQ(row->value("a"), QVariant("later"));
    EXPECT_EQ(row->value("b").typeId(), QMetaType::Double);
    EXPECT_EQ(row->value("c").typeId(), QMetaType::QString);
    EXPECT_EQ(row->value("d").toByteArray(), QByteArray::fromHex("00ff"));
    EXPECT_TRUE(row->value("e").isNull());
    EXPECT_TRUE(row->value("missing").isNull());
    // A column without an alias goes by the name SQLite gives it, here the text of the expression,
    // "7".
    EXPECT_EQ(m_db.queryFirst("SELECT 7")->value("7").typeId(), QMetaType::LongLong);
}

TEST_F(DbHelperQueryTest, TransactionRollsBackWhenLeftWithoutCommit) {
    try {
        // The exception destroys the transaction before any commit(), and that destruction is what
        // undoes the insert.
        Transaction transaction(m_db);
        m_db.execute("INSERT INTO category (categoryName) VALUES (?)", {"Tea"});
        throw DbError("disk full");
    } catch (const DbError&) {
    }
    EXPECT_EQ(count("SELECT * FROM category"), 0);

    {
        Transaction transaction(m_db);
        m_db.execute("INSERT INTO category (categoryName) VALUES (?)", {"Tea"});
        transaction.commit();
    }
    EXPECT_EQ(count("SELECT * FROM category"), 1);
}

// Writes reuse one prepared statement per text: each run must see only its own
// values, survive a failed run, a changed table and a reopened connection.
TEST_F(DbHelperQueryTest, KeptStatementsRunAgainCleanly) {
    const QString insert = "INSERT INTO category (categoryId, categoryName) VALUES (?, ?)";
    m_db.execute(insert, {1, "Tea"});
    EXPECT_THROW(m_db.execute(insert, {1, "Coffee"}), DbError); // same id again
    // Binding NULL right after the failed run shows that "Coffee" does not linger in the reused
    // statement.
    m_db.execute(insert, {2, QVariant()});
    EXPECT_EQ(m_db.query("SELECT categoryId, categoryName FROM category ORDER BY 1"),
              DbRows({DbRow({"categoryId", "categoryName"}, {1LL, "Tea"}),
                      DbRow({"categoryId", "categoryName"}, {2LL, QVariant()})}));

    m_db.execute("CREATE TABLE scratch (a, b)");
    const QString fill = "INSERT INTO scratch (a) VALUES (?)";
    m_db.execute(fill, {1});
    m_db.execute("DROP TABLE scratch");
    // Column a moves from first to second place, so a kept statement has to be prepared anew
    // against the new table, or the value could land in z.
    m_db.execute("CREATE TABLE scratch (z, a)");
    m_db.execute(fill, {2});
    EXPECT_EQ(m_db.queryFirst("SELECT a FROM scratch")->value("a"), QVariant(2LL));

    // The alias v0 to v99 makes every text different, which pushes older statements out of the
    // store.
    for (int i = 0; i < 100; ++i) // more texts than are kept
        m_db.execute(QStringLiteral("INSERT INTO scratch (a) SELECT ? AS v%1").arg(i), {i});
    m_db.initialize();
    m_db.execute(fill, {3});
    // One row from the fill after the table was made again, 100 from the loop and one after
    // reopening give 102; the very first fill went with the dropped table.
    EXPECT_EQ(count("SELECT * FROM scratch"), 102);
}

TEST_F(DbHelperQueryTest, TextIsBoundNeverSpliced) {
    // Spliced into the SQL, this text would close the literal and drop the table. Bound, it is
    // stored and read back unchanged.
    const QString hostile = "x'); DROP TABLE users; --";
    m_db.execute("INSERT INTO category (categoryName) VALUES (?)", {hostile});
    EXPECT_EQ(m_db.queryFirst("SELECT categoryName FROM category")->value("categoryName"),
              QVariant(hostile));
    EXPECT_EQ(count("SELECT * FROM users"), 1);
    // A placeholder without a value is an error and is not quietly taken as NULL.
    EXPECT_THROW(m_db.execute("SELECT ?", {}), DbError);
}

} // namespace

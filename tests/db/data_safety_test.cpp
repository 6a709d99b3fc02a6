// The database file under faults: a failing first copy, files that cannot be
// used, two windows saving at once, network folders, file modes and passwords.
#include "billing/invoice_saving.h"
#include "db/daily_upkeep.h"
#include "db/database_file.h"
#include "db/db_helper.h"
#include "db/master_data_operations.h"
#include "db/password_hash.h"
#include "db/statement.h"
#include "platform/file_systems.h"
#include "platform/folders.h"
#include "support/console_capture.h"
#include "support/failing_disk.h"
#include "support/file_size_limit.h"
#include "support/test_database.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace orvanta;
using orvanta::test::ConsoleCapture;

namespace {

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QFile::Permissions modeOf(const QString& path) {
    return QFile::permissions(path) & (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                       QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                       QFile::ReadOther | QFile::WriteOther | QFile::ExeOther);
}

class DataSafetyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_documents.isValid());
        Folders::setDocumentsOverride(m_documents.path());
    }
    void TearDown() override {
        Folders::setDocumentsOverride(QString());
        FileSystems::setNetworkTest({});
    }
    QString databasePath() const { return QDir(m_documents.path()).filePath("BillingDB.db"); }
    // A good database made by a first start, closed again.
    void makeGoodDatabase() {
        DBHelper first;
        first.initialize();
    }

    QTemporaryDir m_documents;
    ConsoleCapture m_console;
};

// A first start that cannot write the whole template (here the process may
// not write files larger than 4 KiB, which fails the write like a full disk)
// leaves neither the database nor its temporary copy, and says why.
TEST_F(DataSafetyTest, FailingTemplateCopyLeavesNoFile) {
    DBHelper db;
    std::optional<DatabaseProblem> problem;
    {
        test::FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.active());
        try {
            db.initialize();
        } catch (const DatabaseProblem& e) {
            problem = e;
        }
    }

    ASSERT_TRUE(problem) << "the failed copy was not reported";
    EXPECT_EQ(problem->kind(), DatabaseProblem::Kind::CannotCreate);
    EXPECT_TRUE(problem->whatIsWrong().contains("larger than this system allows"))
        << problem->whatIsWrong().toStdString();
    EXPECT_TRUE(m_console.hasLineStartingWith("Database initialization error: "));
    EXPECT_EQ(QDir(m_documents.path()).entryList(QDir::Files), QStringList());

    // The next start, with room to write, makes a whole database.
    DBHelper again;
    ASSERT_NO_THROW(again.initialize());
    EXPECT_TRUE(again.getAdminUser());
}

TEST(WriteFailureText, NamesAFullDiskPlainly) {
    EXPECT_EQ(FileSystems::writeFailureText(ENOSPC), "The disk is full");
    EXPECT_EQ(FileSystems::writeFailureText(EDQUOT), "The disk is full");
}

// Each kind of file that cannot be used is named as such before any sign-in,
// and the file is left byte for byte as it was.
TEST_F(DataSafetyTest, EachKindOfUnusableDatabaseIsNamedAndLeftUntouched) {
    struct Case {
        const char* name;
        std::function<void(const QString& path)> make;
        DatabaseProblem::Kind kind;
        const char* says;
    };
    const auto templateBytes = [this] {
        makeGoodDatabase();
        return readAll(databasePath());
    };
    const Case cases[] = {
        {"random bytes",
         [](const QString& path) {
             QByteArray bytes(8192, '\0');
             for (int i = 0; i < bytes.size(); ++i)
                 bytes[i] = char((i * 7919 + 13) % 251);
             writeBytes(path, bytes);
         },
         DatabaseProblem::Kind::NotADatabase, "not a database"},
        {"empty", [](const QString& path) { writeBytes(path, QByteArray()); },
         DatabaseProblem::Kind::MissingTables, "empty"},
        {"truncated",
         [&](const QString& path) {
             const QByteArray whole = templateBytes();
             writeBytes(path, whole.left(whole.size() / 3));
         },
         DatabaseProblem::Kind::Damaged, "damaged"},
        {"a damaged page",
         [&](const QString& path) {
             QByteArray bytes = templateBytes();
             bytes.replace(bytes.size() - 4096, 64, QByteArray(64, '\xff'));
             writeBytes(path, bytes);
         },
         DatabaseProblem::Kind::Damaged, "damaged"},
        {"without users",
         [&](const QString&) {
             {
                 DBHelper first;
                 first.initialize();
                 first.execute("DROP TABLE users");
                 first.execute("PRAGMA journal_mode = DELETE");
             }
         },
         DatabaseProblem::Kind::MissingTables, "users"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            QFile::remove(databasePath() + suffix);
        c.make(databasePath());
        const QByteArray before = readAll(databasePath());
        m_console.clear();

        // The start finds it, or failing that the page check of the day's
        // first start behind the window.
        std::optional<DatabaseProblem> problem;
        {
            DBHelper db;
            try {
                db.initialize();
                problem = DailyUpkeep(databasePath()).run().problem;
            } catch (const DatabaseProblem& e) {
                problem = e;
            }
        }
        ASSERT_TRUE(problem) << "the unusable database was opened";
        EXPECT_EQ(problem->kind(), c.kind) << problem->message().toStdString();
        EXPECT_TRUE(problem->whatIsWrong().contains(c.says))
            << problem->whatIsWrong().toStdString();
        EXPECT_TRUE(problem->explanation().contains(QDir::toNativeSeparators(databasePath())));
        EXPECT_TRUE(problem->whatToDo().contains("Restore a backup"));
        EXPECT_FALSE(m_console.contains("Database not found, copying from assets..."));
        EXPECT_FALSE(m_console.contains("No admin user found, creating default admin..."));
        EXPECT_EQ(readAll(databasePath()), before) << "the file was changed";
        EXPECT_FALSE(QFile::exists(databasePath() + "-wal"));
        EXPECT_FALSE(QDir(database_file::backupFolderFor(databasePath())).exists())
            << "a damaged file got a daily backup";
    }
}

// Runs start-up as a user who may not write what the case made read-only:
// root may write anything, so as root the check runs in a child process that
// has become "nobody". Answers the kind of problem reported, or none.
std::optional<DatabaseProblem::Kind> kindSeenByAnOrdinaryUser() {
    auto check = []() -> std::optional<DatabaseProblem::Kind> {
        DBHelper db;
        try {
            db.initialize();
        } catch (const DatabaseProblem& e) {
            return e.kind();
        }
        return std::nullopt;
    };
    if (geteuid() != 0)
        return check();
    const pid_t child = fork();
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(99);
        const auto kind = check();
        _exit(kind ? 10 + int(*kind) : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 98;
    if (code == 0)
        return std::nullopt;
    if (code < 10)
        ADD_FAILURE() << "the check could not run as an ordinary user (" << code << ")";
    return DatabaseProblem::Kind(code - 10);
}

TEST_F(DataSafetyTest, ReadOnlyFileOrFolderIsNamedAsSuchAndLeftUntouched) {
    const auto all = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                     QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    const auto readOnlyFile = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    const auto writableFile =
        readOnlyFile | QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    struct Case {
        const char* name;
        QFile::Permissions folder;
        QFile::Permissions file;
    };
    const Case cases[] = {
        {"read-only file", all | QFile::WriteGroup | QFile::WriteOther, readOnlyFile},
        {"read-only folder", all & ~QFile::WriteOwner, writableFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::setPermissions(m_documents.path(), all);
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            QFile::remove(databasePath() + suffix);
        makeGoodDatabase();
        const QByteArray before = readAll(databasePath());
        QFile::setPermissions(databasePath(), c.file);
        QFile::setPermissions(m_documents.path(), c.folder);

        EXPECT_EQ(kindSeenByAnOrdinaryUser(), DatabaseProblem::Kind::NotWritable);

        QFile::setPermissions(m_documents.path(), all);
        EXPECT_EQ(readAll(databasePath()), before);
    }
}

TEST_F(DataSafetyTest, LocalFolderUsesTheWriteAheadJournalWithFullSync) {
    DBHelper db;
    db.initialize();
    EXPECT_EQ(db.queryFirst("PRAGMA journal_mode")->value("journal_mode").toString(), "wal");
    EXPECT_EQ(db.queryFirst("PRAGMA synchronous")->value("synchronous").toLongLong(), 2);
    EXPECT_EQ(db.networkWarning(), QString());
}

TEST_F(DataSafetyTest, NetworkFolderKeepsTheRollbackJournalAndWarns) {
    makeGoodDatabase(); // now in WAL mode: a network start must take it back out
    QString askedAbout;
    FileSystems::setNetworkTest([&](const QString& folder) {
        askedAbout = folder;
        return true;
    });
    DBHelper db;
    db.initialize();
    EXPECT_EQ(QDir(askedAbout), QDir(m_documents.path()));
    EXPECT_EQ(db.queryFirst("PRAGMA journal_mode")->value("journal_mode").toString(), "delete");
    EXPECT_TRUE(db.networkWarning().contains("Only one computer may use this file"));
    EXPECT_TRUE(db.networkWarning().contains(QDir::toNativeSeparators(databasePath())));
    EXPECT_TRUE(db.login("Admin", "470865"));
}

TEST_F(DataSafetyTest, ShopFilesAreForTheOwnerOnly) {
    writeBytes(QDir(m_documents.path()).filePath("Orvanta.ini"), "[upi]\npayeeName=Anand\n");
    QFile::setPermissions(QDir(m_documents.path()).filePath("Orvanta.ini"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    DBHelper db;
    db.initialize();
    db.execute("INSERT INTO category (categoryName) VALUES ('Tea')");
    const auto ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    for (const char* name :
         {"BillingDB.db", "BillingDB.db-wal", "BillingDB.db-shm", "Orvanta.ini"}) {
        const QString path = QDir(m_documents.path()).filePath(name);
        ASSERT_TRUE(QFile::exists(path)) << name;
        EXPECT_EQ(modeOf(path), ownerOnly) << name;
    }
}

// ---- Two windows on one database ----

class TwoWindowsTest : public orvanta::test::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        m_db.execute(
            "INSERT INTO products (productId, productName, nonStock) VALUES (1, 'Tea', 0)");
        m_db.execute("INSERT INTO productSupplier (productSupplierId, productId, supplierId) "
                     "VALUES ('1-1', 1, 1)");
        m_db.execute("INSERT INTO inventory (productId, productSupplierId, currentStock, status) "
                     "VALUES (1, '1-1', 100000, 'Active')");
    }
    static InvoiceDraft sale() {
        InvoiceDraft d;
        d.kind = InvoiceKind::Sales;
        d.invoiceDate = "2025-03-15 10:30:00";
        d.value = 118;
        d.partyId = 1;
        d.userId = 1;
        d.userName = "Meera";
        for (int i = 0; i < 5; ++i) {
            SavingLine line;
            line.productId = 1;
            line.productName = "Tea";
            line.productSupplierId = "1-1";
            line.quantity = 1;
            line.unitPrice = 118;
            d.lines.append(line);
        }
        return d;
    }
};

TEST_F(TwoWindowsTest, TwoConnectionsSavingAtOnceBothSucceed) {
    DBHelper second;
    second.initialize();
    constexpr int kSaves = 40;
    QStringList errors[2];
    auto saveMany = [&](DBHelper& db, QStringList& failures) {
        for (int i = 0; i < kSaves; ++i) {
            const Result<QString> outcome = saveInvoice(db, sale());
            if (!outcome.has_value())
                failures.append(outcome.error().what);
        }
    };
    std::thread other([&] { saveMany(second, errors[1]); });
    saveMany(m_db, errors[0]);
    other.join();

    EXPECT_EQ(errors[0], QStringList());
    EXPECT_EQ(errors[1], QStringList());
    EXPECT_EQ(count("SELECT DISTINCT salesInvoiceId FROM salesMasters"), 2 * kSaves);
    EXPECT_EQ(count("SELECT * FROM salesDetails"), 2 * kSaves * 5);
    EXPECT_EQ(
        m_db.queryFirst("SELECT currentStock FROM inventory")->value("currentStock").toDouble(),
        100000 - 2 * kSaves * 5);
}

TEST_F(TwoWindowsTest, TwoFirstStartsAtOnceSeedOneAdministrator) {
    m_db.execute("DELETE FROM users");
    DBHelper first;
    DBHelper second;
    std::thread other([&] { first.initialize(); });
    second.initialize();
    other.join();
    EXPECT_EQ(count("SELECT * FROM users WHERE userType = 'admin'"), 1);
}

TEST_F(TwoWindowsTest, WhenTheWaitRunsOutTheSaveSaysBusyAndWritesNothing) {
    DBHelper second;
    second.setBusyTimeout(200);
    second.initialize();
    m_db.execute("BEGIN IMMEDIATE TRANSACTION"); // the other window is in the middle of a save

    const Result<QString> outcome = saveInvoice(second, sale());
    m_db.execute("ROLLBACK");
    EXPECT_FALSE(outcome.has_value());
    EXPECT_TRUE(outcome.error().what.startsWith("The database is busy"))
        << outcome.error().what.toStdString();
    EXPECT_EQ(count("SELECT * FROM salesMasters"), 0);
    EXPECT_EQ(count("SELECT * FROM stockLedger"), 0);
}

// ---- Failed writes in the shop's words ----

class FailedWriteTest : public orvanta::test::DatabaseTest {};

// The words depend on what the store ran into; the console line keeps the
// operation's fixed text and SQLite's own report after it.
TEST_F(FailedWriteTest, EachCauseIsWordedAndTheConsoleKeepsTheDetail) {
    {
        orvanta::test::FailingDisk disk;
        DBHelper window;
        window.initialize();
        disk.setFault(orvanta::test::FailingDisk::Fault::DiskFull);
        const Result<void> written = CategoryOperations(window).insertCategory("Dairy", "");
        disk.setFault(orvanta::test::FailingDisk::Fault::None);
        EXPECT_FALSE(written);
        EXPECT_EQ(written.error().what,
                  "The disk is full: nothing was saved. Free some space and save again.");
        EXPECT_TRUE(m_console->contains("Insert category failed: The disk is full: nothing was "
                                        "saved. Free some space and save again. "
                                        "(SqliteException(13): database or disk is full)"));
        EXPECT_TRUE(CategoryOperations(window).insertCategory("Dairy", ""))
            << "the connection works again once there is room";
    }
    EXPECT_EQ(count("SELECT * FROM category"), 1);

    SqliteConnection readOnly(m_db.databasePath(), SqliteConnection::Mode::ReadOnly);
    try {
        readOnly.execute("INSERT INTO category (categoryName) VALUES ('Tea')", {});
        ADD_FAILURE() << "a read-only connection wrote";
    } catch (const DbError& e) {
        EXPECT_EQ(failureInWords(e), "The database cannot be written, its file or folder is "
                                     "read-only: nothing was saved.");
    }

    // Neither a rule nor an error the shop cannot act on is dressed up.
    EXPECT_EQ(failureInWords(DbError("Cannot delete admin user")),
              "Exception: Cannot delete admin user");
    m_db.execute("CREATE TRIGGER refusing BEFORE INSERT ON brand BEGIN SELECT RAISE(ABORT, "
                 "'no brands today'); END");
    const Result<void> refused = BrandOperations(m_db).insertBrand("Tata", "", 1);
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().what.startsWith("Exception: SqliteException("))
        << refused.error().what.toStdString();
    EXPECT_TRUE(refused.error().what.endsWith("no brands today"));
    EXPECT_EQ(storeFailureInWords(std::runtime_error("out of paper")), QString());
}

// ---- Passwords ----

class PasswordTest : public orvanta::test::DatabaseTest {};

TEST_F(PasswordTest, StoredPasswordsAreSaltedArgon2id) {
    const QString stored = m_db.getAdminUser()->value("password").toString();
    EXPECT_TRUE(stored.startsWith("$argon2id$v=19$")) << stored.toStdString();
    EXPECT_FALSE(stored.contains("470865"));
    const QString again = DBHelper::hashPassword("470865");
    EXPECT_NE(again, stored) << "the same password hashed twice must differ by its salt";
    EXPECT_TRUE(DBHelper::verifyPassword("470865", again));
    EXPECT_FALSE(DBHelper::verifyPassword("470866", again));
    EXPECT_FALSE(DBHelper::verifyPassword("470865", "")) << "an empty stored hash matches nothing";
}

TEST_F(PasswordTest, OldSha256UserSignsInAndIsUpgradedWrongPasswordStillFails) {
    m_db.execute("UPDATE users SET password = ? WHERE userName = 'Admin'",
                 {PasswordHash::legacySha256("470865")});

    EXPECT_FALSE(m_db.login("Admin", "470866"));
    EXPECT_EQ(m_db.getAdminUser()->value("password").toString(),
              PasswordHash::legacySha256("470865"))
        << "a failed sign-in must not touch the stored hash";

    const auto user = m_db.login("Admin", "470865");
    ASSERT_TRUE(user);
    EXPECT_EQ(user->value("userName").toString(), "Admin");
    const QString upgraded = m_db.getAdminUser()->value("password").toString();
    EXPECT_TRUE(upgraded.startsWith("$argon2id$")) << upgraded.toStdString();
    EXPECT_FALSE(PasswordHash::needsUpgrade(upgraded));

    EXPECT_TRUE(m_db.login("Admin", "470865")) << "the upgraded hash signs in";
    EXPECT_FALSE(m_db.login("Admin", "470866"));
    EXPECT_FALSE(m_db.login("Admin", PasswordHash::legacySha256("470865")))
        << "the old hash itself is no password";
}

TEST_F(PasswordTest, ChangedPasswordIsStoredHashedAndTheOldOneStopsWorking) {
    const qint64 id = m_db.getAdminUser()->value("userId").toLongLong();
    EXPECT_FALSE(m_db.changePasswordByUserId("wrong", "n3w-pass", id));
    EXPECT_TRUE(m_db.changePasswordByUserId("470865", "n3w-pass", id));
    EXPECT_TRUE(m_db.getAdminUser()->value("password").toString().startsWith("$argon2id$"));
    EXPECT_FALSE(m_db.login("Admin", "470865"));
    EXPECT_TRUE(m_db.login("Admin", "n3w-pass"));
}

// Two users with one name and one password: the first row signs in, as before.
TEST_F(PasswordTest, FirstMatchingUserInTableOrderSignsIn) {
    NewUser user;
    user.userName = "Ravi";
    user.password = "pw";
    user.status = "active";
    user.userType = "Salesman";
    const qint64 first = m_db.insertUser(user);
    user.userType = "Manager";
    m_db.insertUser(user);
    NewUser other = user;
    other.userName = "Ravi";
    other.password = "other";
    m_db.insertUser(other);
    const auto signedIn = m_db.login("Ravi", "pw");
    ASSERT_TRUE(signedIn);
    EXPECT_EQ(signedIn->value("userId").toLongLong(), first);
    EXPECT_EQ(m_db.login("Ravi", "other")->value("userName").toString(), "Ravi");
}

} // namespace

#include "db/migrations.h"
#include "db/schema_snapshot.h"
#include "db/statement.h"
#include "platform/folders.h"
#include "support/test_database.h"

#include <QFile>

#include <sqlite3.h>

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

void runScript(const QString& path, const QString& sql) {
    SqliteConnection file(path);
    ASSERT_EQ(sqlite3_exec(file.handle(), sql.toUtf8().constData(), nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(file.handle());
}

// The shop of the fixture file, opened the way the program opens it at start.
class MigrationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_documents.isValid());
        Folders::setDocumentsOverride(m_documents.path());
        m_console = std::make_unique<test::ConsoleCapture>();
    }
    void TearDown() override { Folders::setDocumentsOverride(QString()); }

    void placeOldShop() {
        QFile fixture(QStringLiteral(ORVANTA_FIXTURES "/shop_before_migrations.sql"));
        ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
        runScript(Folders::databaseFile(), QString::fromUtf8(fixture.readAll()));
    }
    QStringList upgradeLines() const {
        QStringList lines;
        for (const QString& line : m_console->lines())
            if (line.startsWith(QStringLiteral("Upgrading the database: ")))
                lines << line;
        return lines;
    }

    QTemporaryDir m_documents;
    std::unique_ptr<test::ConsoleCapture> m_console;
};

TEST_F(MigrationsTest, AnOldShopIsUpgradedOnceToWhatANewShopHolds) {
    placeOldShop();
    QStringList told;
    SchemaSnapshot upgraded;
    {
        DBHelper db;
        db.initialize([&](const Migrations::Step& step) { told << step.description; });
        EXPECT_EQ(Migrations::version(db), Migrations::latestVersion());
        upgraded = SchemaSnapshot::read(db.connection());
        // What the changes fill in from the rows already there.
        EXPECT_TRUE(db.exists("SELECT 1 FROM productSearch WHERE productSearch MATCH 'basmati'"));
        EXPECT_EQ(db.queryFirst("SELECT paidAmount FROM salesMasters")->value("paidAmount"), 100.0);
        EXPECT_TRUE(db.exists("SELECT 1 FROM salesMonthFigures"));
    }
    EXPECT_EQ(told.size(), qsizetype(Migrations::steps().size())) << "each change is told once";
    EXPECT_EQ(upgradeLines().size(), told.size());

    m_console->clear();
    told.clear();
    {
        DBHelper again;
        again.initialize([&](const Migrations::Step& step) { told << step.description; });
    }
    EXPECT_TRUE(told.isEmpty()) << "a second start runs nothing";
    EXPECT_TRUE(upgradeLines().isEmpty());

    QTemporaryDir newShopFolder;
    Folders::setDocumentsOverride(newShopFolder.path());
    DBHelper newShop;
    newShop.initialize([&](const Migrations::Step& step) { told << step.description; });
    EXPECT_TRUE(told.isEmpty()) << "a new shop is brought up to date without a word";
    EXPECT_EQ(Migrations::version(newShop), Migrations::latestVersion());
    EXPECT_EQ(upgraded.differencesFrom(SchemaSnapshot::read(newShop.connection())), QStringList());
}

// A start cut short after some changes goes on from the next one; a change
// that fails leaves its own work undone and the ones before it in place.
TEST_F(MigrationsTest, AFailedChangeIsRolledBackAloneAndRunAgainLater) {
    placeOldShop();
    // The product list's index cannot be made while a table holds its name.
    runScript(Folders::databaseFile(), QStringLiteral("CREATE TABLE ix_products_list (x)"));
    DBHelper db;
    db.initialize();
    EXPECT_EQ(Migrations::version(db), 3);
    EXPECT_TRUE(m_console->hasLineStartingWith(QStringLiteral("Error upgrading the database: ")));
    EXPECT_FALSE(db.exists("SELECT 1 FROM sqlite_master WHERE name LIKE 'productSearch%'"))
        << "the failed change left nothing";
    // The program still works on the file as it is.
    EXPECT_TRUE(db.exists("SELECT 1 FROM products"));

    db.execute("DROP TABLE ix_products_list");
    DBHelper later;
    later.initialize();
    EXPECT_EQ(Migrations::version(later), Migrations::latestVersion());
    EXPECT_TRUE(later.exists("SELECT 1 FROM productSearch WHERE productSearch MATCH 'grain'"));
}

} // namespace

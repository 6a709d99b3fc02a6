#include "billing/invoice_saving.h"
#include "db/database_settings.h"
#include "db/db_helper.h"
#include "db/invoice_rows.h"
#include "db/migrations.h"
#include "db/pg/server_copy.h"
#include "db/pg/server_schema.h"
#include "db/store/store_shop.h"
#include "db/transaction.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "support/pg_test_server.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::test;

namespace {

// The same operations on the shop's file and on the shop's server.
class StoreTest : public ::testing::TestWithParam<DataStore::Backend> {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_documents.isValid());
        Folders::setDocumentsOverride(m_documents.path());
        Clock::setFixed(QDateTime(QDate(2025, 3, 15), QTime(10, 30, 0)));
        if (GetParam() == DataStore::Backend::Sqlite) {
            m_db.initialize();
            return;
        }
        if (PgTestServer::leftOut())
            GTEST_SKIP() << "ORVANTA_NO_POSTGRES=1";
        ASSERT_FALSE(PgTestServer::socket().isEmpty()) << PgTestServer::kNoServer;
        m_databases = std::make_unique<FreshDatabases>(PgTestServer::options());
        DatabaseSettings settings;
        settings.backend = DatabaseSettings::Backend::Server;
        settings.server = m_databases->make();
        settings.till = 3;
        m_db.openServer(settings);
    }
    void TearDown() override {
        Clock::setFixed(std::nullopt);
        Folders::setDocumentsOverride(QString());
    }
    bool onServer() const { return GetParam() == DataStore::Backend::Postgres; }
    qint64 count(const QString& table) {
        return m_db.queryFirst(QStringLiteral("SELECT COUNT(*) AS n FROM ") + table)
            ->value(QStringLiteral("n"))
            .toLongLong();
    }

    QTemporaryDir m_documents;
    std::unique_ptr<FreshDatabases> m_databases;
    DBHelper m_db;
};

TEST_P(StoreTest, RowsKeysAndTransactionsBehaveAlike) {
    EXPECT_EQ(m_db.onServer(), onServer());
    const qint64 first = m_db.insert(
        QStringLiteral("INSERT INTO category (categoryName, description) VALUES (?, ?)"),
        {QStringLiteral("Rice and Grains"), QStringLiteral("चावल")});
    const qint64 second = m_db.insert(
        QStringLiteral("INSERT INTO category (categoryName, description) VALUES (?, ?)"),
        {QStringLiteral("Oils"), QVariant()});
    EXPECT_GT(first, 0);
    EXPECT_EQ(second, first + 1);

    // Named as the program spells them, whether the statement names them or not;
    // LIKE ignores case on both.
    const DbRows named =
        m_db.query(QStringLiteral("SELECT categoryId, categoryName AS shownName FROM category "
                                  "WHERE categoryName LIKE ?"),
                   {QStringLiteral("%rice%")});
    ASSERT_EQ(named.size(), 1);
    EXPECT_EQ(named.first().columns(), QStringList({"categoryId", "shownName"}));
    EXPECT_EQ(named.first().value("categoryId"), QVariant(first));
    const DbRow all =
        *m_db.queryFirst(QStringLiteral("SELECT * FROM category WHERE categoryId = ?"), {first});
    EXPECT_EQ(all.columns(), QStringList({"categoryId", "categoryName", "description"}));
    EXPECT_EQ(all.value("description"), QVariant(QStringLiteral("चावल")));

    int visited = 0;
    m_db.forEachRow(QStringLiteral("SELECT categoryId FROM category ORDER BY categoryId"), {},
                    [&](const DbRow&) { return ++visited < 1; });
    EXPECT_EQ(visited, 1);

    EXPECT_THROW(Transaction::run(m_db,
                                  [&] {
                                      m_db.execute(QStringLiteral("DELETE FROM category"));
                                      throw DbError(QStringLiteral("a rule said no"));
                                  }),
                 DbError);
    EXPECT_EQ(count(QStringLiteral("category")), 2);
    EXPECT_EQ(Transaction::run(m_db,
                               [&] {
                                   return m_db.executeCountingChanges(
                                       QStringLiteral("DELETE FROM category WHERE categoryId = ?"),
                                       {first});
                               }),
              1);
    EXPECT_EQ(count(QStringLiteral("category")), 1);
}

TEST_P(StoreTest, SalesAreNumberedInSeriesAndNeverSellStockThatIsNotThere) {
    const qint64 rice = StoreShop::addProduct(m_db, QStringLiteral("Rice"), 5);
    const qint64 customer = StoreShop::addCustomer(m_db, QStringLiteral("Anil"));
    // The 15th of March 2025 is in the financial year that began in April 2024.
    const QString series =
        onServer() ? QStringLiteral("T3-SINV-2024-") : QStringLiteral("SINV-2025-");
    EXPECT_EQ(invoice_rows::nextNumber(m_db, InvoiceKind::Sales), series + "0001");

    const Result<QString> first = saveInvoice(m_db, StoreShop::sale(customer, {{rice, 2}}, "Rice"));
    ASSERT_TRUE(first) << first.error().what.toStdString();
    EXPECT_EQ(*first, series + "0001");
    EXPECT_DOUBLE_EQ(StoreShop::stockOf(m_db, rice), 3);

    const Result<QString> tooMany =
        saveInvoice(m_db, StoreShop::sale(customer, {{rice, 1}, {rice, 3}}, "Rice"));
    ASSERT_FALSE(tooMany);
    EXPECT_TRUE(tooMany.error().what.contains(QLatin1String("Insufficient stock for Rice")))
        << tooMany.error().what.toStdString();
    EXPECT_EQ(count(QStringLiteral("salesMasters")), 1);
    EXPECT_EQ(count(QStringLiteral("salesDetails")), 1);
    EXPECT_EQ(count(QStringLiteral("stockLedger")), 1);
    EXPECT_DOUBLE_EQ(StoreShop::stockOf(m_db, rice), 3);

    // The refused bill gave its number back: the series has no gap.
    EXPECT_EQ(invoice_rows::nextNumber(m_db, InvoiceKind::Sales), series + "0002");
    const Result<QString> rest = saveInvoice(m_db, StoreShop::sale(customer, {{rice, 3}}, "Rice"));
    ASSERT_TRUE(rest) << rest.error().what.toStdString();
    EXPECT_EQ(*rest, series + "0002");
    EXPECT_DOUBLE_EQ(StoreShop::stockOf(m_db, rice), 0);
    const DbRow invoice = *m_db.queryFirst(
        QStringLiteral("SELECT salesValue, customerId FROM salesMasters WHERE salesInvoiceId = ?"),
        {*rest});
    EXPECT_DOUBLE_EQ(invoice.value("salesValue").toDouble(), 30);
    EXPECT_EQ(invoice.value("customerId").toLongLong(), customer);
}

TEST_P(StoreTest, TheSchemaIsCurrentAndASecondStartChangesNothing) {
    EXPECT_EQ(Migrations::version(m_db), Migrations::latestVersion());
    EXPECT_TRUE(Migrations::pending(m_db).empty());
    int told = 0;
    Migrations::run(m_db, [&](const Migrations::Step&) { ++told; });
    EXPECT_EQ(told, 0);
    // One administrator, made by the first start alone.
    EXPECT_EQ(m_db.query(QStringLiteral("SELECT userId FROM users WHERE userType = ?"),
                         {QStringLiteral("admin")})
                  .size(),
              1);
}

INSTANTIATE_TEST_SUITE_P(Backends, StoreTest,
                         ::testing::Values(DataStore::Backend::Sqlite,
                                           DataStore::Backend::Postgres),
                         [](const ::testing::TestParamInfo<DataStore::Backend>& info) {
                             return info.param == DataStore::Backend::Sqlite ? "File" : "Server";
                         });

class ServerStartTest : public PgServerTest {};

TEST_F(ServerStartTest, AnotherProgramsDatabaseIsRefusedAndLeftAsItWas) {
    const PgConnectionOptions where = freshDatabase();
    {
        auto other = PgConnection::open(where);
        ASSERT_TRUE(other);
        (*other)->execute(QStringLiteral("CREATE TABLE ledger_entries (id bigint)"));
    }
    DatabaseSettings settings;
    settings.backend = DatabaseSettings::Backend::Server;
    settings.server = where;
    DBHelper db;
    try {
        db.openServer(settings);
        ADD_FAILURE() << "opened another program's database";
    } catch (const ServerProblem& problem) {
        EXPECT_TRUE(problem.failure().what.contains(QLatin1String("another program's tables")))
            << problem.failure().what.toStdString();
        EXPECT_EQ(problem.failure().kind, Failure::Kind::Unusable);
    }
    auto other = PgConnection::open(where);
    ASSERT_TRUE(other);
    const DbRows tables = (*other)->query(
        QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = "
                       "current_schema()"));
    ASSERT_EQ(tables.size(), 1);
    EXPECT_EQ(tables.first().value("table_name"), QVariant(QStringLiteral("ledger_entries")));
}

} // namespace

namespace {

class CopyToServerTest : public PgServerTest {};

// A shop that sold on its file carries on at the server where it stopped.
TEST_F(CopyToServerTest, AShopCopiedToANewServerDatabaseSellsOnFromWhereItWas) {
    QTemporaryDir documents;
    ASSERT_TRUE(documents.isValid());
    Folders::setDocumentsOverride(documents.path());
    Clock::setFixed(QDateTime(QDate(2025, 3, 15), QTime(10, 30, 0)));
    DBHelper file;
    file.initialize();
    const qint64 rice = StoreShop::addProduct(file, QStringLiteral("Rice"), 10);
    const qint64 customer = StoreShop::addCustomer(file, QStringLiteral("Anil"));
    ASSERT_TRUE(saveInvoice(file, StoreShop::sale(customer, {{rice, 4}}, "Rice")));

    const PgConnectionOptions where = freshDatabase();
    {
        auto server = PgConnection::open(where);
        ASSERT_TRUE(server);
        ASSERT_TRUE(ServerSchema::create(**server));
        const Result<CopyReport> copied = ServerCopy(file.databasePath(), **server).run();
        ASSERT_TRUE(copied) << copied.error().what.toStdString();
        EXPECT_TRUE(copied->summed.contains(QStringLiteral("salesMonthFigures")));
    }
    DatabaseSettings settings;
    settings.backend = DatabaseSettings::Backend::Server;
    settings.server = where;
    settings.till = 1;
    DBHelper till;
    till.openServer(settings);
    EXPECT_DOUBLE_EQ(StoreShop::stockOf(till, rice), 6);
    const QString figures =
        QStringLiteral("SELECT SUM(quantity) AS sold FROM salesMonthFigures WHERE productId = ?");
    EXPECT_DOUBLE_EQ(till.queryFirst(figures, {rice})->value("sold").toDouble(), 4);
    // One administrator: the file's, signed in with the file's password.
    EXPECT_EQ(till.query(QStringLiteral("SELECT userId FROM users")).size(), 1);

    const Result<QString> sold = saveInvoice(till, StoreShop::sale(customer, {{rice, 5}}, "Rice"));
    ASSERT_TRUE(sold) << sold.error().what.toStdString();
    EXPECT_EQ(*sold, QStringLiteral("T1-SINV-2024-0001"));
    EXPECT_DOUBLE_EQ(StoreShop::stockOf(till, rice), 1);
    EXPECT_DOUBLE_EQ(till.queryFirst(figures, {rice})->value("sold").toDouble(), 9);
    EXPECT_EQ(till.query(QStringLiteral("SELECT salesInvoiceId FROM salesMasters")).size(), 2);
    Clock::setFixed(std::nullopt);
    Folders::setDocumentsOverride(QString());
}

} // namespace

#include "billing/invoice_saving.h"
#include "db/database_settings.h"
#include "db/db_helper.h"
#include "db/store/store_shop.h"
#include "support/pg_test_server.h"

#include <QCoreApplication>
#include <QProcess>
#include <QThread>

#include <future>

using namespace orvanta;
using namespace orvanta::test;

namespace {

// A server of the test's own, which it halts and starts again; the run's
// shared server stays up for the other tests.
class OwnServer {
public:
    OwnServer()
        : m_folder(
              QStringLiteral("/tmp/orvanta-fault-%1").arg(QCoreApplication::applicationPid())) {
        m_started = script(QStringLiteral("start"));
    }
    ~OwnServer() { script(QStringLiteral("stop")); }
    bool started() const { return m_started; }
    const QString& folder() const { return m_folder; }
    bool halt() { return script(QStringLiteral("halt")); }
    bool resume() { return script(QStringLiteral("resume")); }

private:
    bool script(const QString& command) {
        QProcess process;
        process.start(QStringLiteral("bash"),
                      {QStringLiteral(ORVANTA_PG_SCRIPT), command, m_folder});
        const bool ended = process.waitForFinished(60000);
        if (!ended || process.exitCode() != 0)
            ADD_FAILURE() << command.toStdString() << ": "
                          << process.readAllStandardError().toStdString();
        return ended && process.exitCode() == 0;
    }

    QString m_folder;
    bool m_started = false;
};

class ServerFaultTest : public PgServerTest {};

TEST_F(ServerFaultTest, ASaveCutOffByTheServerLeavesNothingAndSavesOnceItIsBack) {
    OwnServer server;
    ASSERT_TRUE(server.started());
    DatabaseSettings settings;
    settings.backend = DatabaseSettings::Backend::Server;
    settings.server = PgTestServer::options(server.folder());
    settings.till = 2;
    DBHelper till;
    till.openServer(settings);
    const qint64 rice = StoreShop::addProduct(till, QStringLiteral("Rice"), 10);
    const qint64 dal = StoreShop::addProduct(till, QStringLiteral("Dal"), 10);
    const qint64 customer = StoreShop::addCustomer(till, QStringLiteral("Anil"));
    const InvoiceDraft bill = StoreShop::sale(customer, {{rice, 2}, {dal, 3}}, "Rice");

    // The test server trades durability for speed; what is set up is made
    // durable, so the crash below can only take the cut save.
    {
        auto admin = PgConnection::open(settings.server);
        ASSERT_TRUE(admin);
        (*admin)->execute(QStringLiteral("CHECKPOINT"));
    }

    // Another session holds Dal's stock record, so the save stops half-way,
    // after Rice's line, waiting for it; then the server goes.
    auto holder = PgConnection::open(settings.server);
    ASSERT_TRUE(holder);
    (*holder)->execute(QStringLiteral("BEGIN"));
    (*holder)->execute(QStringLiteral("UPDATE inventory SET status = status WHERE productId = ?"),
                       {dal});
    std::future<Result<QString>> saving =
        std::async(std::launch::async, [&] { return saveInvoice(till, bill); });
    bool waiting = false;
    for (int i = 0; i < 100 && !waiting; ++i) {
        QThread::msleep(50);
        waiting = !(*holder)
                       ->query(QStringLiteral("SELECT 1 FROM pg_stat_activity WHERE "
                                              "wait_event_type = 'Lock' AND datname = "
                                              "current_database()"))
                       .isEmpty();
    }
    ASSERT_TRUE(waiting) << "the save never reached the held record";
    ASSERT_TRUE(server.halt());
    ASSERT_EQ(saving.wait_for(std::chrono::seconds(30)), std::future_status::ready)
        << "the till froze on the lost server";
    const Result<QString> cut = saving.get();
    ASSERT_FALSE(cut);
    EXPECT_TRUE(cut.error().what.contains(QLatin1String("Cannot reach the shop's database server")))
        << cut.error().what.toStdString();
    EXPECT_EQ(cut.error().kind, Failure::Kind::Unreachable);
    holder->reset();

    // While it is down the save fails the same way, without freezing.
    const Result<QString> down = saveInvoice(till, bill);
    ASSERT_FALSE(down);
    EXPECT_TRUE(
        down.error().what.contains(QLatin1String("Cannot reach the shop's database server")));

    ASSERT_TRUE(server.resume());
    // Nothing of the cut save is there: no invoice, no line, no stock moved, no number used.
    for (const char* table : {"salesMasters", "salesDetails", "stockLedger", "tillSeries"})
        EXPECT_TRUE(till.query(QStringLiteral("SELECT * FROM ") + QLatin1String(table)).isEmpty())
            << table;
    EXPECT_DOUBLE_EQ(StoreShop::stockOf(till, rice), 10);

    const Result<QString> saved = saveInvoice(till, bill);
    ASSERT_TRUE(saved) << saved.error().what.toStdString();
    EXPECT_EQ(*saved,
              QStringLiteral("T2-SINV-%1-0001")
                  .arg(QDate::currentDate().month() >= 4 ? QDate::currentDate().year()
                                                         : QDate::currentDate().year() - 1));
    EXPECT_DOUBLE_EQ(StoreShop::stockOf(till, rice), 8);
    EXPECT_DOUBLE_EQ(StoreShop::stockOf(till, dal), 7);
    EXPECT_EQ(till.query(QStringLiteral("SELECT salesInvoiceId FROM salesMasters")).size(), 1);
}

} // namespace

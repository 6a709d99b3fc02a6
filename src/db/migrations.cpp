#include "db/migrations.h"

#include "db/db_helper.h"
#include "db/paid_amounts.h"
#include "db/pg/pg_connection.h"
#include "db/pg/pg_store.h"
#include "db/pg/server_schema.h"
#include "db/sales_figures.h"
#include "db/screen_indexes.h"
#include "db/statement.h"
#include "db/stock_report_views.h"
#include "db/tax_model_schema.h"
#include "db/transaction.h"

namespace orvanta {

namespace {

void addRestoreGeneration(DBHelper& db) {
    db.execute(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS restoreGeneration (generation INTEGER NOT NULL)"));
    if (!db.exists(QStringLiteral("SELECT 1 FROM restoreGeneration")))
        db.execute(QStringLiteral("INSERT INTO restoreGeneration (generation) VALUES (0)"));
}

// The last number each till gave each kind of document in a financial year.
// Written in the SQL both engines take: the server runs it too.
void addTillSeries(DBHelper& db) {
    db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS tillSeries (kind TEXT NOT NULL, "
                              "till INTEGER NOT NULL, year INTEGER NOT NULL, lastNumber INTEGER "
                              "NOT NULL, PRIMARY KEY (kind, till, year))"));
}

// Append only: a number, once released, always means the same change.
const Migrations::Step kSteps[] = {
    {1, QStringLiteral("Keeping the invoices' paid amounts"), ensurePaidAmounts},
    {2, QStringLiteral("Summing the sales for the reports"), ensureSalesFigures},
    {3, QStringLiteral("Indexing the stock reports"), ensureStockReportViews},
    {4, QStringLiteral("Building the product search"), addProductSearch},
    {5, QStringLiteral("Indexing the counter and the invoice lists"), addScreenIndexes},
    {6, QStringLiteral("Marking restored backups"), addRestoreGeneration},
    {7, QStringLiteral("Adding the GST model: IGST, cess, states and unit codes"), addTaxModel},
    // The party pickers' name indexes, and sales lines summed one at a time.
    {8, QStringLiteral("Speeding up the customer search and the saving of bills"),
     [](DBHelper& db) {
         addPartyPickerIndexes(db);
         addLinesDirectly(db);
     }},
    {9, QStringLiteral("Numbering each till's documents"), addTillSeries},
};

// Held while one till sets up or upgrades the server's schema; the others wait
// for it at their start. Released when the session ends, whatever happens.
class ServerSchemaLock {
public:
    explicit ServerSchemaLock(PgConnection& connection) : m_connection(connection) {
        m_connection.query(QStringLiteral("SELECT pg_advisory_lock(?)"), {kKey});
    }
    ~ServerSchemaLock() {
        try {
            m_connection.query(QStringLiteral("SELECT pg_advisory_unlock(?)"), {kKey});
        } catch (...) {
            // A lost connection has released it.
        }
    }
    ServerSchemaLock(const ServerSchemaLock&) = delete;
    ServerSchemaLock& operator=(const ServerSchemaLock&) = delete;

private:
    static constexpr qint64 kKey = 0x4f7276616e7461; // "Orvanta"
    PgConnection& m_connection;
};

PgConnection& serverOf(const DBHelper& db) {
    return static_cast<PgStore&>(db.store()).connection();
}

void runOnServer(DBHelper& db, const Migrations::Starting& starting) {
    PgConnection& connection = serverOf(db);
    const ServerSchemaLock lock(connection);
    if (ServerSchema::version(connection) == 0) {
        if (starting)
            starting({0, QStringLiteral("Setting up the shop's database on the server"), nullptr});
        if (const Result<void> made = ServerSchema::create(connection); !made)
            throw ServerProblem(made.error());
    }
    for (const Migrations::Step& step : Migrations::pending(db)) {
        if (starting)
            starting(step);
        Transaction transaction(db);
        step.apply(db);
        db.execute(QStringLiteral("UPDATE serverSchema SET version = ?"), {step.version});
        transaction.commit();
    }
}

} // namespace

std::span<const Migrations::Step> Migrations::steps() {
    return kSteps;
}

int Migrations::latestVersion() {
    return steps().back().version;
}

int Migrations::version(const DBHelper& db) {
    if (db.onServer())
        return ServerSchema::version(serverOf(db));
    return db.queryFirst(QStringLiteral("PRAGMA user_version"))
        ->value(QStringLiteral("user_version"))
        .toInt();
}

std::vector<Migrations::Step> Migrations::pending(const DBHelper& db) {
    const int held = version(db);
    std::vector<Step> result;
    for (const Step& step : steps())
        if (step.version > held)
            result.push_back(step);
    return result;
}

void Migrations::run(DBHelper& db, const Starting& starting) {
    if (db.onServer()) {
        runOnServer(db, starting);
        return;
    }
    for (const Step& step : pending(db)) {
        if (starting)
            starting(step);
        Transaction transaction(db);
        step.apply(db);
        // A version is a number of this program's; pragmas take no bound values.
        db.execute(QStringLiteral("PRAGMA user_version = %1").arg(step.version));
        transaction.commit();
    }
}

} // namespace orvanta

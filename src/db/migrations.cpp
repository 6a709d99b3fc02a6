#include "db/migrations.h"

#include "db/db_helper.h"
#include "db/paid_amounts.h"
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
};

} // namespace

std::span<const Migrations::Step> Migrations::steps() {
    return kSteps;
}

int Migrations::latestVersion() {
    return steps().back().version;
}

int Migrations::version(const DBHelper& db) {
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

// What the data-safety measures cost: signing in with an Argon2id hash, and
// saving a 50-line sales invoice with the rollback journal (as before) and with
// the write-ahead journal and full sync (as now), each against the same rows
// written through bare SQLite calls in one transaction.
//
//   bench_data_safety [benchmark flags]
//
// Works on its own small shop (the template, 50 stock products) in a scratch
// folder on the same disk as the database would be: ORVANTA_BENCH_SCRATCH, by
// default /var/tmp. Every commit waits for the disk, so the disk decides most
// of the figures.

#include "billing/invoice_saving.h"
#include "db/backup_operations.h"
#include "db/database_file.h"
#include "db/db_helper.h"
#include "db/password_hash.h"
#include "db/statement.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/folders.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

using namespace orvanta;

namespace {

constexpr int kLines = 50;

struct Shop {
    QTemporaryDir folder;
    DBHelper db;
    int invoice = 0;
};
Shop* g_shop = nullptr;

DBHelper& db() {
    return g_shop->db;
}

void setJournal(const char* mode) {
    db().query(QStringLiteral("PRAGMA journal_mode = %1").arg(QLatin1String(mode)));
    db().execute(QStringLiteral("PRAGMA synchronous = FULL"));
}

InvoiceDraft fiftyLineSale() {
    InvoiceDraft d;
    d.kind = InvoiceKind::Sales;
    d.invoiceDate = DBHelper::nowText();
    d.partyId = 1;
    d.userId = 1;
    d.userName = QStringLiteral("Admin");
    for (int i = 1; i <= kLines; ++i) {
        SavingLine line;
        line.productId = i;
        line.productName = QStringLiteral("Product %1").arg(i);
        line.productSupplierId = QStringLiteral("%1-1").arg(i);
        line.quantity = 1;
        line.unitPrice = 100;
        line.taxAmount = 100.0 * 18 / 118;
        d.value += 100;
        d.totalTax += line.taxAmount;
        d.lines.append(line);
    }
    return d;
}

void BM_SignIn(benchmark::State& state) {
    for (auto _ : state) {
        if (!db().login(QStringLiteral("Admin"), QStringLiteral("470865")))
            state.SkipWithError("sign-in failed");
    }
}

// A user stored with the old SHA-256 hash: verified, then upgraded at sign-in.
void BM_SignInUpgradingOldHash(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        db().execute(
            QStringLiteral("UPDATE users SET password = ? WHERE userName = ?"),
            {PasswordHash::legacySha256(QStringLiteral("470865")), QStringLiteral("Admin")});
        state.ResumeTiming();
        if (!db().login(QStringLiteral("Admin"), QStringLiteral("470865")))
            state.SkipWithError("sign-in failed");
    }
}

void BM_HashPassword(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(DBHelper::hashPassword(QStringLiteral("470865")));
}

// saveInvoice, the program's own sequence, with the given journal.
void BM_SaveInvoice50(benchmark::State& state, const char* journal) {
    setJournal(journal);
    const InvoiceDraft draft = fiftyLineSale();
    for (auto _ : state) {
        const Result<QString> outcome = saveInvoice(db(), draft);
        if (!outcome.has_value()) {
            state.SkipWithError(outcome.error().what.toUtf8().constData());
            break;
        }
    }
    setJournal("WAL");
}

// The same rows through prepared statements kept for the whole run, no
// number look-up and no DbRow building: what SQLite itself costs.
void BM_SaveInvoice50Bare(benchmark::State& state, const char* journal) {
    setJournal(journal);
    sqlite3* handle = db().connection();
    Statement master(handle,
                     QStringLiteral("INSERT INTO salesMasters (salesInvoiceId, salesInvoiceDate, "
                                    "salesValue, totalTaxAmount, status, customerId, userId) "
                                    "VALUES (?, ?, ?, ?, 'pending', 1, 1)"));
    Statement detail(
        handle, QStringLiteral("INSERT INTO salesDetails (salesInvoiceId, productId, quantity, "
                               "sellingPrice, uom, serialNumber, taxAmount, productSupplierId) "
                               "VALUES (?, ?, 1, 100, 'pcs', ?, ?, ?)"));
    Statement ledger(
        handle, QStringLiteral("INSERT INTO stockLedger (invoiceNumber, invoiceType, "
                               "invoiceDate, productSupplierId, productId, qty, uom, "
                               "stockStatus) VALUES (?, 'Sales', ?, ?, ?, '1', 'pcs', 'Out')"));
    Statement stock(handle, QStringLiteral("UPDATE inventory SET currentStock = currentStock - 1 "
                                           "WHERE productSupplierId = ?"));
    Statement begin(handle, QStringLiteral("BEGIN IMMEDIATE TRANSACTION"));
    Statement commit(handle, QStringLiteral("COMMIT"));
    const QString date = DBHelper::nowText();
    for (auto _ : state) {
        const QString number = QStringLiteral("BARE-%1").arg(++g_shop->invoice);
        begin.execute();
        master.execute({number, date, 5000.0, 762.7});
        for (int i = 1; i <= kLines; ++i) {
            const QString link = QStringLiteral("%1-1").arg(i);
            detail.execute({number, i, i, 15.25, link});
            ledger.execute({number, date, link, i});
            stock.execute({link});
        }
        commit.execute();
    }
    setJournal("WAL");
}

// What a start adds on a large shop: the check before sign-in on a fresh
// connection, with every page read (first start of a day) or the structure only.
void BM_StartCheck(benchmark::State& state, const QString& path, database_file::Depth depth) {
    for (auto _ : state) {
        SqliteConnection connection(path);
        database_file::checkUsable(connection.handle(), path, depth);
    }
}

// What the first start of a day adds: the whole database copied through the
// backup API into the scratch folder.
void BM_DailyBackupCopy(benchmark::State& state, DBHelper* large) {
    QTemporaryDir target(QDir(g_shop->folder.path()).filePath(QStringLiteral("backup-XXXXXX")));
    for (auto _ : state) {
        const QString file = BackupOperations(*large).backupNow(target.path());
        state.PauseTiming();
        QFile::remove(file);
        state.ResumeTiming();
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    setConsoleSink([](const QString&) {});

    const QString scratch =
        qEnvironmentVariable("ORVANTA_BENCH_SCRATCH", QStringLiteral("/var/tmp"));
    auto shop = std::make_unique<Shop>();
    shop->folder = QTemporaryDir(QDir(scratch).filePath(QStringLiteral("orvanta-safety-XXXXXX")));
    Folders::setDocumentsOverride(shop->folder.path());
    shop->db.initialize();
    g_shop = shop.get();
    db().execute(QStringLiteral("INSERT INTO supplier (supplierName, activeOrNot) VALUES (?, ?)"),
                 {QStringLiteral("Kerala Traders"), QStringLiteral("Active")});
    for (int i = 1; i <= kLines; ++i) {
        db().execute(QStringLiteral("INSERT INTO products (productId, productName, nonStock) "
                                    "VALUES (?, ?, 0)"),
                     {i, QStringLiteral("Product %1").arg(i)});
        db().execute(QStringLiteral("INSERT INTO productSupplier (productSupplierId, productId, "
                                    "supplierId) VALUES (?, ?, 1)"),
                     {QStringLiteral("%1-1").arg(i), i});
        db().execute(QStringLiteral("INSERT INTO inventory (productId, productSupplierId, "
                                    "currentStock, status) VALUES (?, ?, 1e9, 'Active')"),
                     {i, QStringLiteral("%1-1").arg(i)});
    }

    auto ms = [](benchmark::internal::Benchmark* b) {
        b->Unit(benchmark::kMillisecond)->UseRealTime();
    };
    ms(benchmark::RegisterBenchmark("SignIn/Argon2id", BM_SignIn));
    ms(benchmark::RegisterBenchmark("SignIn/UpgradingOldSha256", BM_SignInUpgradingOldHash));
    ms(benchmark::RegisterBenchmark("HashPassword", BM_HashPassword));
    ms(benchmark::RegisterBenchmark("SaveInvoice50/Before/RollbackJournal", BM_SaveInvoice50,
                                    "DELETE"));
    ms(benchmark::RegisterBenchmark("SaveInvoice50/Now/WalFullSync", BM_SaveInvoice50, "WAL"));
    ms(benchmark::RegisterBenchmark("SaveInvoice50/BareSqlite/RollbackJournal",
                                    BM_SaveInvoice50Bare, "DELETE"));
    ms(benchmark::RegisterBenchmark("SaveInvoice50/BareSqlite/WalFullSync", BM_SaveInvoice50Bare,
                                    "WAL"));

    // With a large shop (bench/generate_shop) in ORVANTA_BENCH_DB_DIR: the start-up costs.
    const QString largeFolder = qEnvironmentVariable("ORVANTA_BENCH_DB_DIR");
    const QString largePath = QDir(largeFolder).filePath(QStringLiteral("BillingDB.db"));
    auto large = std::make_unique<DBHelper>();
    if (!largeFolder.isEmpty() && QFileInfo::exists(largePath)) {
        Folders::setDocumentsOverride(largeFolder);
        large->initialize();
        Folders::setDocumentsOverride(shop->folder.path());
        ms(benchmark::RegisterBenchmark("Start/CheckEveryPage", BM_StartCheck, largePath,
                                        database_file::Depth::EveryPage));
        ms(benchmark::RegisterBenchmark("Start/CheckStructure", BM_StartCheck, largePath,
                                        database_file::Depth::Structure));
        ms(benchmark::RegisterBenchmark("Start/DailyBackupCopy", BM_DailyBackupCopy, large.get()));
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_shop = nullptr;
    return 0;
}

// The 50-line sales save on the large shop against bare SQLite writing the
// same rows, in one run, at the year end (100,000 numbers that year) and in a
// new year (none yet):
//   ORVANTA_BENCH_DB_DIR=/tmp/save-run bench_save
// The connection is the program's own (its pragmas: write-ahead journal, full
// sync, busy timeout), and the allocator is glibc's as shipped. The saved test
// invoices are deleted and the stock put back afterwards, but give it a copy.
//
//   Save50/<when>/Program                    saveInvoice, as the counter's "Save" runs it
//   Save50/<when>/BareSqlite                 the same rows in the same order (lines,
//                                            then the invoice) through statements
//                                            prepared once, C calls only, in one
//                                            transaction
//   Save50/<when>/BareSqlite/NoFigureTriggers  the same with the report-figure triggers
//                                            dropped for the run: the floor of the rows
//   Save50/<when>/Program/Before             saveInvoice with the line triggers the shop
//                                            had before the migrations ran (a copy made
//                                            before them: set its user_version to 7)
//   Save50/<when>/Server                     saveInvoice on the same shop copied to a
//                                            PostgreSQL database, as a till of it saves
//                                            (only with ORVANTA_BENCH_PG_SOCKET and
//                                            ORVANTA_BENCH_PG_DATABASE; see bench_shop.h)

#include "bench_shop.h"
#include "billing/invoice_saving.h"
#include "db/db_helper.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "platform/clock.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QStringList>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

using namespace orvanta;

namespace {

// The two moments lie in different calendar years on purpose: programSaves and bareSaves put them
// into the clock, the invoice date and the bare numbers.
const QDateTime kYearEnd(QDate(2025, 12, 31), QTime(18, 0, 0));
const QDateTime kNewYear(QDate(2026, 1, 2), QTime(10, 0, 0));

// Both point at locals of main and own nothing. g_server stays null unless a server shop was
// opened, and BM_Server dereferences it unchecked, so it may be registered only once the pointer
// is set.
DBHelper* g_db = nullptr;
DBHelper* g_server = nullptr;

// A statement prepared once and stepped with C calls only.
class Bare {
public:
    // A statement that does not prepare throws here, and the destructor then does not run. Nothing
    // leaks, because SQLite leaves the handle null when preparing fails.
    Bare(sqlite3* db, const char* sql) : m_db(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
    }
    // Finalizing must come before the connection closes. The objects are locals of bareSaves, so
    // they are gone long before main's DBHelper is.
    ~Bare() { sqlite3_finalize(m_stmt); }
    Bare(const Bare&) = delete;
    Bare& operator=(const Bare&) = delete;

    // Parameter numbers start at 1. SQLITE_TRANSIENT makes SQLite copy the bytes at once, so the
    // caller's string may change or disappear before run().
    Bare& text(int i, const std::string& value) {
        sqlite3_bind_text(m_stmt, i, value.data(), int(value.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Bare& real(int i, double value) {
        sqlite3_bind_double(m_stmt, i, value);
        return *this;
    }
    Bare& integer(int i, qint64 value) {
        sqlite3_bind_int64(m_stmt, i, value);
        return *this;
    }
    Bare& null(int i) {
        sqlite3_bind_null(m_stmt, i);
        return *this;
    }
    // Steps to the end; answers the first column of the first row, if any.
    double run() {
        // Stays 0 when the statement gives no row, as with the inserts, the update, BEGIN and
        // COMMIT; only stockOf has a result worth reading.
        double first = 0;
        int rc;
        bool got = false;
        while ((rc = sqlite3_step(m_stmt)) == SQLITE_ROW)
            if (!got) {
                first = sqlite3_column_double(m_stmt, 0);
                got = true;
            }
        // The loop ends on the first code that is not a row. Anything but SQLITE_DONE is a
        // failure, and the message is read before another call on the connection can replace it.
        if (rc != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(m_db));
        // A reset statement can be stepped again in the next iteration. Resetting keeps the bound
        // values, so they are cleared separately and a caller has to bind all its parameters
        // before each run.
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
        return first;
    }

private:
    // Borrowed, and used only to fetch the error text.
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

// One line of the bill with its strings already in UTF-8, so that the timed loop of bareSaves does
// no Qt look-ups or conversions for it. `link` is the line's productSupplierId.
struct BareLine {
    qint64 productId;
    std::string link;
    double price;
    qint64 taxId;
    double taxAmount;
    std::string uom;
};

// Filled once by makeDraft and shared by the runs; afterwards only the invoice date changes, in
// programSaves. g_bareLines holds the same lines in the same order.
InvoiceDraft g_draft;
std::vector<BareLine> g_bareLines;

// Fifty stock products with their cheapest link, spread over the catalogue.
void makeDraft() {
    g_draft.kind = InvoiceKind::Sales;
    // Customer 1, user 1 and "Admin" also stand as literals in the statements of bareSaves, so a
    // change here has to be made there too.
    g_draft.partyId = 1;
    g_draft.userId = 1;
    g_draft.userName = QStringLiteral("Admin");
    // The remainder test picks ids 7, 2006, 4005 and so on. The inner query finds the lowest price
    // of each such product, the join finds the links at that price, and the outer GROUP BY leaves
    // one row where two links tie.
    const DbRows rows = g_db->query(QStringLiteral(
        "SELECT d.* FROM productDetails d JOIN (SELECT productId, MIN(sellingPrice) AS price "
        "FROM productDetails WHERE nonStock = 0 AND productId % 1999 = 7 GROUP BY productId "
        "LIMIT 50) c ON c.productId = d.productId AND c.price = d.sellingPrice "
        "GROUP BY d.productId ORDER BY d.productId"));
    for (const DbRow& row : rows) {
        SavingLine line;
        line.productId = row.value(QStringLiteral("productId"));
        line.productName = row.value(QStringLiteral("productName")).toString();
        line.productSupplierId = row.value(QStringLiteral("productSupplierId"));
        line.quantity = 1;
        line.unitPrice = row.value(QStringLiteral("sellingPrice")).toDouble();
        line.mrp = row.value(QStringLiteral("mrp"));
        line.uom = row.value(QStringLiteral("uom"));
        line.taxId = row.value(QStringLiteral("taxId"));
        const double rate = row.value(QStringLiteral("taxPercentage")).toDouble();
        // The price already contains the tax, so the tax is taken out of it rather than added: 118
        // at 18% gives 118 * 18 / 118 = 18, split below into 9 and 9.
        line.taxAmount = line.unitPrice * rate / (100.0 + rate);
        line.gstRate = rate;
        line.cgstAmount = line.taxAmount / 2;
        line.sgstAmount = line.taxAmount / 2;
        // The quantity is 1, so the unit price is the line's value. The sums add to what g_draft
        // holds, so a second call of makeDraft would count the lines twice.
        g_draft.value += line.unitPrice;
        g_draft.totalTax += line.taxAmount;
        g_draft.lines.append(line);
        // A product without a unit is written as "pcs" by the bare statements.
        const QString uom =
            line.uom.toString().isEmpty() ? QStringLiteral("pcs") : line.uom.toString();
        g_bareLines.push_back({line.productId.toLongLong(),
                               line.productSupplierId.toString().toStdString(), line.unitPrice,
                               line.taxId.toLongLong(), line.taxAmount, uom.toStdString()});
    }
}

// The saved test invoices, deleted when the run ends.
QStringList g_saved;
// Kept apart from g_saved because each list is deleted from its own database.
QStringList g_savedOnServer;

// Shared by the local and the server runs, which differ only in the database and in the list that
// collects the numbers. A failed save ends the run with its message, and the invoices saved before
// it remain in `saved` for cleanUp.
void programSaves(benchmark::State& state, const QDateTime& when, DBHelper& db,
                  QStringList& saved) {
    // The clock is shared by the whole process and keeps this moment until the next call, so it is
    // set again at the start of each run.
    Clock::setFixed(when);
    g_draft.invoiceDate = DBHelper::formatDateTime(when);
    for (auto _ : state) {
        const Result<QString> outcome = saveInvoice(db, g_draft);
        if (!outcome) {
            state.SkipWithError(outcome.error().what.toUtf8().constData());
            break;
        }
        saved.append(*outcome);
    }
    state.counters["lines"] = double(g_draft.lines.size());
}

void BM_Program(benchmark::State& state, QDateTime when) {
    programSaves(state, when, *g_db, g_saved);
}

void BM_Server(benchmark::State& state, QDateTime when) {
    programSaves(state, when, *g_server, g_savedOnServer);
}

// `tag` keeps the numbers of the two bare benchmarks apart: the first invoice of a "T" run in 2025
// can be BARE-T-2025-1. The statements are prepared before the loop, so only binding, stepping and
// building the number are timed.
void bareSaves(benchmark::State& state, const QDateTime& when, const char* tag) {
    sqlite3* db = g_db->connection();
    // IMMEDIATE takes the write lock at the start instead of at the first insert.
    Bare begin(db, "BEGIN IMMEDIATE");
    Bare commit(db, "COMMIT");
    Bare master(db, "INSERT INTO salesMasters (salesInvoiceId, salesInvoiceDate, salesValue, "
                    "totalTaxAmount, totalDiscountAmount, status, customerId, comments, userId, "
                    "placeOfSupply, registrationType) VALUES (?, ?, ?, ?, 0, 'pending', 1, NULL, "
                    "1, NULL, NULL)");
    Bare detail(db, "INSERT INTO salesDetails (salesInvoiceId, productId, quantity, "
                    "sellingPrice, mrp, uom, serialNumber, taxId, taxAmount, discountId, "
                    "discountAmount, productSupplierId, gstRate, cessRate, igstAmount, "
                    "cgstAmount, sgstAmount, cessAmount) VALUES (?, ?, 1, ?, NULL, ?, ?, ?, ?, "
                    "NULL, 0, ?, NULL, 0, 0, ?, ?, 0)");
    Bare ledger(db, "INSERT INTO stockLedger (invoiceNumber, invoiceType, invoiceDate, "
                    "productSupplierId, productId, qty, uom, stockStatus) VALUES (?, 'Sales', ?, "
                    "?, ?, '1', ?, 'Out')");
    // Reads the row with the lowest inventoryId should a link have several; the update below
    // writes all rows of the link.
    Bare stockOf(db, "SELECT currentStock FROM inventory WHERE productSupplierId = ? "
                     "ORDER BY inventoryId LIMIT 1");
    Bare stock(db, "UPDATE inventory SET currentStock = ?, editedBy = 'Admin', editedDate = ? "
                   "WHERE productSupplierId = ?");
    const std::string date = DBHelper::formatDateTime(when).toStdString();
    // The library calls this function again with larger iteration counts until the minimum time is
    // reached, and the rows stay until cleanUp. A count starting over would repeat numbers already
    // in the tables.
    static int n = 0; // across repetitions
    for (auto _ : state) {
        const std::string number = std::string("BARE-") + tag + "-" +
                                   std::to_string(when.date().year()) + "-" + std::to_string(++n);
        begin.run();
        // Starts over for each invoice, so the lines are numbered 1 to 50.
        int serial = 0;
        for (const BareLine& line : g_bareLines) {
            detail.text(1, number)
                .integer(2, line.productId)
                .real(3, line.price)
                .text(4, line.uom)
                .integer(5, ++serial)
                .integer(6, line.taxId)
                .real(7, line.taxAmount)
                .text(8, line.link)
                .real(9, line.taxAmount / 2)
                .real(10, line.taxAmount / 2)
                .run();
            ledger.text(1, number)
                .text(2, date)
                .text(3, line.link)
                .integer(4, line.productId)
                .text(5, line.uom)
                .run();
            // Read and written as two statements: with the stock holdStock puts in, the first save
            // reads 1000000000 and writes 999999999.
            const double left = stockOf.text(1, line.link).run() - 1;
            stock.real(1, left).text(2, date).text(3, line.link).run();
        }
        // Last, as the program writes it.
        master.text(1, number).text(2, date).real(3, g_draft.value).real(4, g_draft.totalTax).run();
        // Inside the timed loop because this is where the write-ahead journal is synced to the
        // disk.
        commit.run();
        g_saved.append(QString::fromStdString(number));
    }
}

void BM_Bare(benchmark::State& state, QDateTime when) {
    bareSaves(state, when, "T");
}

// The report-figure triggers dropped for the run and made again after it.
void BM_BareWithoutFigureTriggers(benchmark::State& state, QDateTime when) {
    // An underscore matches any character in LIKE, hence the escapes around "figures". The second
    // pattern is needed because "_taxFigures_" has no underscore directly before "Figures". The
    // sql text is read now, since sqlite_master loses the row when the trigger is dropped.
    const DbRows triggers = g_db->query(QStringLiteral(
        "SELECT name, sql FROM sqlite_master WHERE type = 'trigger' AND (name LIKE "
        "'tr_sales%\\_figures\\_%' ESCAPE '\\' OR name LIKE 'tr_sales%\\_taxFigures\\_%' "
        "ESCAPE '\\')"));
    for (const DbRow& t : triggers)
        g_db->execute(QStringLiteral("DROP TRIGGER ") + t.value(QStringLiteral("name")).toString());
    // Shows in the results whether the patterns matched; at 0 the run measures the same as plain
    // BareSqlite.
    state.counters["droppedTriggers"] = double(triggers.size());
    bareSaves(state, when, "N");
    for (const DbRow& t : triggers)
        g_db->execute(t.value(QStringLiteral("sql")).toString());
}

// The two triggers that add a written line to the figures, by name.
const char* const kLineTriggers =
    "SELECT name, sql FROM sqlite_master WHERE type = 'trigger' AND name IN "
    "('tr_salesDetails_figures_insert', 'tr_salesDetails_taxFigures_insert')";
// Name and CREATE text of each older line trigger, filled by main before the shop is opened. While
// it is empty, BM_ProgramBefore is not registered.
QList<std::pair<QString, QString>> g_oldLineTriggers;

// Replaces just the triggers named in `to`; others stay as they are. IF EXISTS lets it work where
// a trigger of that name is absent.
void swapLineTriggers(const QList<std::pair<QString, QString>>& to) {
    for (const auto& [name, sql] : to) {
        g_db->execute(QStringLiteral("DROP TRIGGER IF EXISTS ") + name);
        g_db->execute(sql);
    }
}

void BM_ProgramBefore(benchmark::State& state, QDateTime when) {
    // The present triggers are noted before the swap and restored after it. A failed save does not
    // skip the restoring, because programSaves reports it through the state and returns. Both
    // swaps lie outside the timed loop.
    QList<std::pair<QString, QString>> now;
    for (const DbRow& t : g_db->query(QString::fromLatin1(kLineTriggers)))
        now.append({t.value(QStringLiteral("name")).toString(),
                    t.value(QStringLiteral("sql")).toString()});
    swapLineTriggers(g_oldLineTriggers);
    BM_Program(state, when);
    swapLineTriggers(now);
}

// Plenty of stock for any number of runs; put back afterwards.
struct HeldStock {
    // The stock is kept as the QVariant that was read, so it goes back without a conversion.
    QString link;
    QVariant stock;
};
std::vector<HeldStock> g_held;
std::vector<HeldStock> g_heldOnServer;

// Works through g_bareLines, so makeDraft has to run first. The old stock is read before the
// update overwrites it, and one transaction covers all the links.
void holdStock(DBHelper& db, std::vector<HeldStock>& held) {
    Transaction transaction(db);
    for (const BareLine& line : g_bareLines) {
        const QString link = QString::fromStdString(line.link);
        for (const DbRow& r : db.query(
                 QStringLiteral("SELECT currentStock FROM inventory WHERE productSupplierId = ?"),
                 {link}))
            held.push_back({link, r.value(QStringLiteral("currentStock"))});
        db.execute(
            QStringLiteral("UPDATE inventory SET currentStock = 1e9 WHERE productSupplierId = ?"),
            {link});
    }
    transaction.commit();
}

void cleanUp(DBHelper& db, const QStringList& saved, const std::vector<HeldStock>& held) {
    Transaction transaction(db);
    for (const QString& number : saved) {
        db.execute(QStringLiteral("DELETE FROM salesDetails WHERE salesInvoiceId = ?"), {number});
        db.execute(QStringLiteral("DELETE FROM stockLedger WHERE invoiceNumber = ?"), {number});
        db.execute(QStringLiteral("DELETE FROM salesMasters WHERE salesInvoiceId = ?"), {number});
    }
    // Writes the held value back instead of adding up what was sold, so the number of saves made
    // does not matter.
    for (const HeldStock& h : held)
        db.execute(
            QStringLiteral("UPDATE inventory SET currentStock = ? WHERE productSupplierId = ?"),
            {h.stock, h.link});
    transaction.commit();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!useBenchShop())
        return 1;
    // Set before the shop is opened and the bill drafted, so that code asking the clock sees the
    // year end and not today.
    Clock::setFixed(kYearEnd);
    {
        // The line triggers before the migrations replace them.
        SqliteConnection file(QDir(*benchShopFolder()).filePath(QStringLiteral("BillingDB.db")));
        // This connection is closed at the end of the block, before DBHelper opens the same file
        // and runs the migrations. The statement is declared after the connection and so is
        // destroyed before it.
        Statement triggers(file.handle(), QString::fromLatin1(kLineTriggers));
        // GROUP BY in the text marks the older form. A shop already migrated has none, the list
        // stays empty and no "Before" run is made.
        for (const DbRow& t : triggers.readAll())
            if (t.value(QStringLiteral("sql")).toString().contains(QLatin1String("GROUP BY")))
                g_oldLineTriggers.append({t.value(QStringLiteral("name")).toString(),
                                          t.value(QStringLiteral("sql")).toString()});
    }
    DBHelper db;
    db.initialize();
    g_db = &db;
    makeDraft();
    // The names and figures of the benchmarks stand for 50 lines, so a smaller shop is refused,
    // and this happens before any stock is altered.
    if (g_draft.lines.size() != 50) {
        std::fprintf(stderr, "Found %lld products for the bill, not 50.\n",
                     static_cast<long long>(g_draft.lines.size()));
        return 1;
    }
    holdStock(db, g_held);
    DBHelper server;
    // NotAsked is no error: the run goes on without the server benchmarks. Only a server that was
    // asked for and could not be opened ends the program.
    const BenchServer opened = openBenchServer(server);
    if (opened == BenchServer::Failed)
        return 1;
    if (opened == BenchServer::Opened) {
        g_server = &server;
        // Uses the links drafted from the local shop, which is why the server has to hold a copy
        // of the same shop.
        holdStock(server, g_heldOnServer);
    }
    for (const auto& [name, when] :
         {std::pair{"YearEnd", kYearEnd}, std::pair{"NewYear", kNewYear}}) {
        const std::string group = std::string("Save50/") + name;
        std::vector<std::pair<const char*, void (*)(benchmark::State&, QDateTime)>> runs = {
            {"/Program", BM_Program},
            {"/BareSqlite", BM_Bare},
            {"/BareSqlite/NoFigureTriggers", BM_BareWithoutFigureTriggers}};
        // Placed second so that its figure is printed directly below Program's.
        if (!g_oldLineTriggers.isEmpty())
            runs.insert(runs.begin() + 1, {"/Program/Before", BM_ProgramBefore});
        if (g_server)
            runs.push_back({"/Server", BM_Server});
        // Real time is used because a save waits for the disk or the server, which CPU time would
        // leave out.
        for (const auto& [suffix, run] : runs)
            benchmark::RegisterBenchmark((group + suffix).c_str(), run, when)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->MinTime(1.0);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Done after all benchmarks, so the year-end tables keep growing by the saved invoices while
    // the runs go on.
    cleanUp(db, g_saved, g_held);
    if (g_server)
        cleanUp(server, g_savedOnServer, g_heldOnServer);
    g_db = nullptr;
    g_server = nullptr;
    return 0;
}

// Data store timings on the large shop built by generate_shop: product look-up
// at the counter, saving a bill, pending invoices and reports.
//
//   ORVANTA_BENCH_DB_DIR=/tmp/orvanta-bench bench_data_store [benchmark flags]
//
// ORVANTA_BENCH_LARGE_CACHE=1 gives the connection a 64 MiB page cache.
//
// The database is left as found: the invoices saved here are deleted and the
// stock they took is put back afterwards.

#include "bench_shop.h"
#include "billing/bill_model.h"
#include "billing/invoice_list.h"
#include "billing/invoice_saving.h"
#include "billing/report_session.h"
#include "billing/saleable_products.h"
#include "db/db_helper.h"
#include "db/master_data_operations.h"
#include "db/partial_payment_operations.h"
#include "db/product_operations.h"
#include "db/report_operations.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "db/transaction_operations.h"
#include "platform/clock.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace orvanta;

namespace {

// "Now" for the shop: the last evening of its year of trade.
const QDateTime kYearEnd(QDate(2025, 12, 31), QTime(18, 0, 0));
// A second clock setting, two days into the next year. Sales invoice numbers carry their year, as
// in "SINV-2025-", so the benchmarks that take a clock value can be run on both sides of the year
// change.
const QDateTime kNewYear(QDate(2026, 1, 2), QTime(10, 0, 0));

// Column names used as DbRow keys, named once because several benchmarks look them up for every
// row of the catalogue.
const QString kProductName = QStringLiteral("productName");
const QString kBarcode = QStringLiteral("barCodeNumber");
const QString kProductId = QStringLiteral("productId");
const QString kNonStock = QStringLiteral("nonStock");
const QString kCurrentStock = QStringLiteral("currentStock");

// Sample keys spread evenly over the catalogue, the same on every run.
struct Samples {
    // The two lists run in parallel: entry i of both belongs to the same product.
    std::vector<QString> barcodes;
    std::vector<qint64> productIds;
    // Falls back to customer 2 when no such customer is found.
    qint64 accountCustomerId = 0; // the account customer with the most open invoices
    // Left out when the account customer is chosen, and measured separately in the pending-invoice
    // runs.
    qint64 cashCustomerId = 1;
};

// Everything the benchmarks share. The main function owns it and g_shop lends it out, so benchmark
// functions need no extra parameter to reach the connection or the samples.
struct Shop {
    DBHelper db;
    Samples samples;
    // The product details as the billing screens hold them, loaded once.
    DbRows productDetails;
};

// Borrowed, not owned. It must be set before registerAll, which already reads the samples and the
// report catalogue through it, and it stays set until the last benchmark has run.
Shop* g_shop = nullptr;

DBHelper& db() {
    return g_shop->db;
}

// Loads the list on first use. Benchmarks take the reference before their timed loop, so the load,
// which reads the whole view, is paid in the set-up of whichever of them runs first and stays out
// of the figures.
const DbRows& productDetails() {
    if (g_shop->productDetails.isEmpty())
        g_shop->productDetails = ProductDetailsViewOperations(db()).getAllProductDetails();
    return g_shop->productDetails;
}

// Needs a catalogue with at least one product and ids running from 1 to the maximum without gaps,
// since the maximum is used as a divisor and the row of each computed id is dereferenced
// unchecked.
Samples pickSamples(DBHelper& db) {
    Samples s;
    const qint64 products =
        db.queryFirst(QStringLiteral("SELECT MAX(productId) AS n FROM products"))
            ->value(QStringLiteral("n"))
            .toLongLong();
    for (qint64 i = 0; i < 1000; ++i) {
        // A stride through the ids instead of random numbers. With 20,000 products, i = 0, 1, 2, 3
        // gives ids 1, 7920, 15839 and 3758, the last one having wrapped around. As 7919 is prime,
        // ids do not repeat before the catalogue is used up, unless the product count is a
        // multiple of 7919.
        const qint64 id = (i * 7919) % products + 1;
        s.productIds.push_back(id);
        const auto row = db.queryFirst(
            QStringLiteral("SELECT barCodeNumber FROM products WHERE productId = ?"), {id});
        s.barcodes.push_back(row->value(kBarcode).toString());
    }
    // Counts the invoices that are not paid per customer and takes the customer with the highest
    // count. The cash customer is excluded here so that the two customer ids stand for different
    // cases in the pending-invoice runs.
    const auto busiest = db.queryFirst(
        QStringLiteral("SELECT customerId FROM salesMasters WHERE status <> ? AND customerId <> ? "
                       "GROUP BY customerId ORDER BY COUNT(*) DESC LIMIT ?"),
        {QStringLiteral("paid"), s.cashCustomerId, 1});
    s.accountCustomerId = busiest ? busiest->value(QStringLiteral("customerId")).toLongLong() : 2;
    return s;
}

// Applied to each registered benchmark. Wall-clock time is used because a commit that waits for
// the disk burns little processor time; measured by processor time, saving a bill would look far
// cheaper than it is, and the library would also choose its iteration count from that figure.
void msUnit(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

// ---- Product look-up at the counter ----

void BM_BarcodeQuery(benchmark::State& state) {
    // The samples are walked in a circle, so successive iterations ask for different products and
    // the figure is not that of one row already at hand. Most of the look-up benchmarks below do
    // the same.
    const auto& codes = g_shop->samples.barcodes;
    size_t i = 0;
    for (auto _ : state) {
        DbRows rows = db().query(QStringLiteral("SELECT * FROM productDetails WHERE "
                                                "barCodeNumber = ?"),
                                 {codes[i++ % codes.size()]});
        benchmark::DoNotOptimize(rows);
    }
}

// The in-memory list, as the sales screen matches a scanned code.
const DbRow* findByBarcode(const DbRows& rows, const QString& code) {
    // A linear walk that stops at the first match, so a code near the end of the list costs the
    // most and one that is absent costs a full pass. The returned pointer points into the caller's
    // list and is valid only while that list is unchanged.
    for (const DbRow& row : rows)
        if (row.value(kBarcode).toString() == code)
            return &row;
    // The scan-to-bill benchmark dereferences the result without a test, so it relies on the
    // sampled codes being in the list.
    return nullptr;
}

void BM_BarcodeScanInMemory(benchmark::State& state) {
    const DbRows& rows = productDetails();
    const auto& codes = g_shop->samples.barcodes;
    size_t i = 0;
    for (auto _ : state) {
        const DbRow* row = findByBarcode(rows, codes[i++ % codes.size()]);
        benchmark::DoNotOptimize(row);
    }
    // Reported beside the time because the cost of a linear search means little without the length
    // of the list.
    state.counters["rows"] = static_cast<double>(rows.size());
}

// Scan to an updated bill: find the product, then test its stock.
void BM_ScanToBill_Query(benchmark::State& state) {
    const auto& codes = g_shop->samples.barcodes;
    InventoryOperations inventory(db());
    size_t i = 0;
    for (auto _ : state) {
        // Two queries per scan: the barcode gives the product row, and its product id then gives
        // the stock. The row is used unchecked, so each sampled barcode must be present in the
        // view.
        const auto row =
            db().queryFirst(QStringLiteral("SELECT * FROM productDetails WHERE barCodeNumber = ?"),
                            {codes[i++ % codes.size()]});
        DbRows stock = inventory.getInventoryByProductId(row->value(kProductId));
        benchmark::DoNotOptimize(stock);
    }
}

void BM_ScanToBill_InMemory(benchmark::State& state) {
    const DbRows& rows = productDetails();
    const auto& codes = g_shop->samples.barcodes;
    InventoryOperations inventory(db());
    size_t i = 0;
    for (auto _ : state) {
        // Differs from the query variant only in this step. The stock is still read from the
        // database, so the gap between the two figures is the price of the look-up itself.
        const DbRow* row = findByBarcode(rows, codes[i++ % codes.size()]);
        DbRows stock = inventory.getInventoryByProductId(row->value(kProductId));
        benchmark::DoNotOptimize(stock);
    }
}

void BM_GetAllProductDetails(benchmark::State& state) {
    ProductDetailsViewOperations view(db());
    qsizetype rows = 0;
    for (auto _ : state) {
        // The list is created and destroyed within the iteration, so freeing all its rows is part
        // of the time measured.
        DbRows all = view.getAllProductDetails();
        rows = all.size();
        benchmark::DoNotOptimize(all);
    }
    state.counters["rows"] = static_cast<double>(rows);
}

// A barcode-to-row table built once when the list is loaded.
void BM_ScanToBill_HashIndex(benchmark::State& state) {
    const DbRows& rows = productDetails();
    QHash<QString, qsizetype> byBarcode;
    byBarcode.reserve(rows.size());
    // Inserting an existing key into a QHash replaces its value, so walking backwards leaves the
    // lowest index. If rows 3 and 7 share a code, 7 goes in first and is then replaced by 3, which
    // is the row findByBarcode would return.
    for (qsizetype i = rows.size() - 1; i >= 0; --i) // the first row of a code wins
        byBarcode.insert(rows.at(i).value(kBarcode).toString(), i);
    const auto& codes = g_shop->samples.barcodes;
    InventoryOperations inventory(db());
    size_t i = 0;
    for (auto _ : state) {
        // A code missing from the table would yield the default index 0, the first row of the
        // list, without any sign of an error. The sampled codes therefore have to come from the
        // same catalogue as the table.
        const DbRow& row = rows.at(byBarcode.value(codes[i++ % codes.size()]));
        DbRows stock = inventory.getInventoryByProductId(row.value(kProductId));
        benchmark::DoNotOptimize(stock);
    }
}

// Where the time of getAllProductDetails goes: SQLite alone, then values
// converted to QVariant, then whole DbRows.
void BM_ProductDetails_SqliteOnly(benchmark::State& state) {
    // The connection belongs to the DBHelper; it is only borrowed here and must not be closed.
    sqlite3* handle = db().connection();
    for (auto _ : state) {
        // Prepared and finalized in each iteration, so compiling the statement counts towards the
        // time, as it would for a one-off query.
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(handle, "SELECT * FROM productDetails", -1, &stmt, nullptr);
        const int columns = sqlite3_column_count(stmt);
        qint64 bytes = 0;
        // Asking for the byte length makes SQLite fetch every cell, and turns numbers into text to
        // measure them. Stepping alone could leave columns unread, and the figure would then be
        // too low to compare with the other two.
        while (sqlite3_step(stmt) == SQLITE_ROW)
            for (int c = 0; c < columns; ++c)
                bytes += sqlite3_column_bytes(stmt, c);
        sqlite3_finalize(stmt);
        benchmark::DoNotOptimize(bytes);
    }
}

void BM_ProductDetails_Values(benchmark::State& state) {
    // Prepared once outside the timed loop just to learn the column count, which sizes the value
    // lists below.
    sqlite3_stmt* probe = nullptr;
    sqlite3_prepare_v2(db().connection(), "SELECT * FROM productDetails", -1, &probe, nullptr);
    const int columns = sqlite3_column_count(probe);
    sqlite3_finalize(probe);
    for (auto _ : state) {
        Statement statement(db().connection(), QStringLiteral("SELECT * FROM productDetails"));
        statement.bind({});
        // Holds bare values by position, without column names. What getAllProductDetails needs
        // beyond this time goes into building its named rows.
        QList<QVariantList> rows;
        while (statement.step()) {
            QVariantList values;
            values.reserve(columns);
            for (int c = 0; c < columns; ++c)
                values.append(statement.column(c));
            // Moved, not copied, so that the figure covers the conversion of values and not a
            // second copy of each row.
            rows.append(std::move(values));
        }
        benchmark::DoNotOptimize(rows);
    }
}

// The sales screen's start and its reload after every paid bill: every row of
// the product details, the stock of each row read again, the cheapest
// saleable link kept per product.
void BM_SalesScreenLoad(benchmark::State& state) {
    ProductDetailsViewOperations view(db());
    InventoryOperations inventory(db());
    qsizetype kept = 0;
    for (auto _ : state) {
        const DbRows rows = view.getAllProductDetails();
        // Maps a product id to the index of its cheapest row so far, while the vector beside it
        // keeps the products in the order they were first seen, which a QHash does not preserve.
        QHash<qint64, qsizetype> cheapest;
        std::vector<qint64> order;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const DbRow& row = rows.at(i);
            const qint64 id = row.value(kProductId).toLongLong();
            // Products marked as non-stock skip the stock query. For the others it runs once per
            // row of the view, so a product with three supplier links is asked for three times;
            // that repetition is part of what is being measured.
            if (row.value(kNonStock).toLongLong() != 1) {
                const DbRows stock = inventory.getInventoryByProductId(id);
                // Only the first stock record decides. A product without any record is kept; one
                // whose first record shows zero or less is dropped.
                if (!stock.isEmpty() && stock.first().value(kCurrentStock).toDouble() <= 0)
                    continue;
            }
            const QVariant price = row.value(QStringLiteral("sellingPrice"));
            // A row without a price has to go before the comparison below, where a null would read
            // as 0 and win as the cheapest.
            if (price.isNull())
                continue;
            // The strict comparison keeps the earlier row on equal prices. If rows 4, 9 and 12 of
            // one product cost 80, 75 and 75, the entry goes from 4 to 9 and stays there, and the
            // product appears in the order list once.
            const auto found = cheapest.constFind(id);
            if (found == cheapest.constEnd()) {
                cheapest.insert(id, i);
                order.push_back(id);
            } else if (price.toDouble() <
                       rows.at(*found).value(QStringLiteral("sellingPrice")).toDouble()) {
                cheapest.insert(id, i);
            }
        }
        kept = static_cast<qsizetype>(order.size());
        benchmark::DoNotOptimize(order);
    }
    state.counters["products"] = static_cast<double>(kept);
}

// The cost of a single stock read, the unit that the screen-load and keystroke benchmarks repeat
// for many rows.
void BM_GetInventoryByProductId(benchmark::State& state) {
    const auto& ids = g_shop->samples.productIds;
    InventoryOperations inventory(db());
    size_t i = 0;
    for (auto _ : state) {
        DbRows stock = inventory.getInventoryByProductId(ids[i++ % ids.size()]);
        benchmark::DoNotOptimize(stock);
    }
}

// One keystroke of the sales screen's search: every product whose name or
// barcode contains the text, each stock product's stock read again, the
// suggestions sorted by name.
void BM_SearchKeystroke_Screen(benchmark::State& state, const QString& typed) {
    const DbRows& rows = productDetails();
    InventoryOperations inventory(db());
    // Lower-cased once, before the loop; names and barcodes are lower-cased again for every row
    // and every iteration, which is part of the cost of this approach.
    const QString text = typed.toLower();
    qsizetype matches = 0;
    for (auto _ : state) {
        // Pointers into the shared product list, so sorting moves pointers and not whole rows.
        std::vector<const DbRow*> found;
        for (const DbRow& row : rows) {
            if (!row.value(kProductName).toString().toLower().contains(text) &&
                !row.value(kBarcode).toString().toLower().contains(text))
                continue;
            // The same saleable test as in the screen's load, made only for rows whose text
            // matched. A short text such as "b" therefore tends to cost many more stock queries
            // than "basmati".
            if (row.value(kNonStock).toLongLong() != 1) {
                const DbRows stock = inventory.getInventoryByProductId(row.value(kProductId));
                if (!stock.isEmpty() && stock.first().value(kCurrentStock).toDouble() <= 0)
                    continue;
            }
            found.push_back(&row);
        }
        // Lower-cases both names again in every comparison, so short texts with many matches pay
        // here too. All matches are sorted, with no limit on how many are wanted.
        std::sort(found.begin(), found.end(), [](const DbRow* a, const DbRow* b) {
            return a->value(kProductName).toString().toLower() <
                   b->value(kProductName).toString().toLower();
        });
        matches = static_cast<qsizetype>(found.size());
        benchmark::DoNotOptimize(found);
    }
    state.counters["matches"] = static_cast<double>(matches);
}

// The same keystroke against one lower-cased text of every row ("name\tbarcode\n",
// rows sorted by name) built when the list is loaded, with the stock figure the
// view already carries, stopping at the first screenful.
struct SearchIndex {
    // One string searched in a single pass instead of two strings per row. The vectors are
    // parallel to its lines: line k starts at starts[k] and ends just before starts[k + 1], and
    // stock[k] and nonStock[k] belong to it.
    QString text;
    std::vector<qsizetype> starts; // where each row's line begins, plus the end
    std::vector<double> stock;
    std::vector<bool> nonStock;
};

// Built on the first call and kept for the rest of the run. Stock figures are copied in at that
// moment, so later changes to the database do not reach it.
const SearchIndex& searchIndex() {
    static SearchIndex index;
    if (!index.starts.empty())
        return index;
    const DbRows& rows = productDetails();
    std::vector<std::pair<QString, qsizetype>> byName;
    byName.reserve(static_cast<size_t>(rows.size()));
    for (qsizetype i = 0; i < rows.size(); ++i)
        byName.emplace_back(rows.at(i).value(kProductName).toString().toLower(), i);
    // Pairs compare by name first and by row index second, so rows with the same name keep the
    // order they have in the view.
    std::sort(byName.begin(), byName.end());
    for (const auto& [name, i] : byName) {
        const DbRow& row = rows.at(i);
        // Taken before the line is appended, so it is the offset of the line's first character.
        // Rows "rice" with code 890 and "tea" with code 891 become lines of 9 and 8 characters,
        // and starts ends up as 0, 9, 17. The tab and the line break stop a typed text from
        // matching across the end of a name or of a row.
        index.starts.push_back(index.text.size());
        index.text +=
            name + QLatin1Char('\t') + row.value(kBarcode).toString().toLower() + QLatin1Char('\n');
        index.stock.push_back(row.value(kCurrentStock).toDouble());
        index.nonStock.push_back(row.value(kNonStock).toLongLong() == 1);
    }
    // The end marker gives the last line an upper bound too. It also leaves starts non-empty for
    // an empty catalogue, so the test at the top still recognises a finished index.
    index.starts.push_back(index.text.size());
    return index;
}

void BM_SearchKeystroke_Prepared(benchmark::State& state, const QString& typed) {
    // Fetched before the loop, so building the index is not timed; the figure is for a keystroke
    // alone.
    const SearchIndex& index = searchIndex();
    // Must not be empty: an empty text is also found at the very end of the index, where no row
    // begins.
    const QString text = typed.toLower();
    constexpr size_t kShown = 50;
    size_t matches = 0;
    for (auto _ : state) {
        std::vector<size_t> found;
        qsizetype from = 0;
        // Lines are sorted by name, so the first fifty saleable hits are already the ones to show
        // and nothing is sorted here. A common text ends early; a rare one searches to the end of
        // the string.
        while (found.size() < kShown) {
            const qsizetype at = index.text.indexOf(text, from);
            if (at < 0)
                break;
            const size_t line =
                static_cast<size_t>(std::upper_bound(index.starts.begin(), index.starts.end(), at) -
                                    index.starts.begin() - 1);
            if (index.nonStock[line] || index.stock[line] > 0)
                found.push_back(line);
            // Continues at the next row, so a row whose name and barcode both contain the text is
            // listed once.
            from = index.starts[line + 1];
        }
        matches = found.size();
        benchmark::DoNotOptimize(found);
    }
    // At most 50 here, while the screen's variant counts every match, so the two counters differ
    // for common texts.
    state.counters["matches"] = static_cast<double>(matches);
}

void BM_SearchKeystroke_SqlLike(benchmark::State& state, const QString& typed) {
    // The leading wildcard rules out an index search on the name or the barcode, so SQLite tests
    // row after row. LIKE ignores case for ASCII letters by default, which is why the text is not
    // lower-cased. A percent sign or underscore in the text would act as a wildcard.
    const QString pattern = QLatin1Char('%') + typed + QLatin1Char('%');
    qsizetype matches = 0;
    for (auto _ : state) {
        DbRows rows = db().query(
            QStringLiteral("SELECT productId, productName, barCodeNumber, sellingPrice, "
                           "currentStock FROM productDetails WHERE (productName LIKE ? OR "
                           "barCodeNumber LIKE ?) AND (nonStock = ? OR currentStock > ?) "
                           "ORDER BY productName LIMIT ?"),
            {pattern, pattern, 1, 0, 50});
        matches = rows.size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["matches"] = static_cast<double>(matches);
}

// ---- Saving a bill ----

struct HeldStock {
    // Stock is put back per inventory row and not per product, because the top-up writes one
    // figure to all rows of a product that may have held different ones.
    qint64 inventoryId;
    // Kept as QVariant so that a null or the stored number type goes back as it was read.
    QVariant currentStock;
    QVariant editedBy;
    QVariant editedDate;
};

// Fifty stock products with their cheapest link, spread over the catalogue.
InvoiceDraft fiftyLineDraft(const QDateTime& when, std::vector<qint64>& productIds) {
    InvoiceDraft draft;
    draft.kind = InvoiceKind::Sales;
    draft.invoiceDate = DBHelper::formatDateTime(when);
    draft.partyId = g_shop->samples.accountCustomerId;
    draft.userId = 1;
    draft.userName = QStringLiteral("Admin");
    // Stops at 50 lines, or earlier if the samples run out of stock products; the "lines" counter
    // of the benchmark shows how many there really were.
    for (qint64 id : g_shop->samples.productIds) {
        if (draft.lines.size() == 50)
            break;
        const auto row = db().queryFirst(
            QStringLiteral("SELECT * FROM productDetails WHERE productId = ? AND nonStock = ? "
                           "ORDER BY sellingPrice LIMIT ?"),
            {id, 0, 1});
        if (!row)
            continue;
        SavingLine line;
        line.productId = id;
        line.productName = row->value(kProductName).toString();
        line.productSupplierId = row->value(QStringLiteral("productSupplierId"));
        line.quantity = 1;
        line.unitPrice = row->value(QStringLiteral("sellingPrice")).toDouble();
        line.mrp = row->value(QStringLiteral("mrp"));
        line.uom = row->value(QStringLiteral("uom"));
        line.taxId = row->value(QStringLiteral("taxId"));
        const double rate = row->value(QStringLiteral("taxPercentage")).toDouble();
        // The price includes the tax, so the tax is taken out of it and not added on top. At 18
        // percent a price of 118 contains 118 * 18 / 118 = 18. A product without a tax rate reads
        // as 0 and gives no tax.
        line.taxAmount = line.unitPrice * rate / (100.0 + rate);
        line.discountId = row->value(QStringLiteral("discountId"));
        draft.value += line.unitPrice;
        draft.totalTax += line.taxAmount;
        draft.lines.append(line);
        // Tells the caller which products need their stock raised before saving and restored
        // afterwards.
        productIds.push_back(id);
    }
    return draft;
}

// With `relaxed`, commits run with synchronous = NORMAL (no wait for the disk
// on each commit in WAL mode) and the connection's own setting is restored after.
void BM_SaveInvoice50(benchmark::State& state, QDateTime now, bool relaxed) {
    // Set before the draft is saved, so that the invoices are saved under the chosen date. It is
    // put back to the year end on the way out, since the benchmarks that follow share the same
    // clock.
    Clock::setFixed(now);
    // Read before anything is changed, because the setting to return to is otherwise lost. SQLite
    // answers with a number: 1 for NORMAL, 2 for FULL.
    const qint64 synchronous = db().queryFirst(QStringLiteral("PRAGMA synchronous"))
                                   ->value(QStringLiteral("synchronous"))
                                   .toLongLong();
    if (relaxed)
        db().execute(QStringLiteral("PRAGMA synchronous = NORMAL"));
    std::vector<qint64> productIds;
    // Also fills productIds, so it has to come before the stock is raised.
    const InvoiceDraft draft = fiftyLineDraft(now, productIds);

    // Plenty of stock for any number of runs; the figures are put back below.
    std::vector<HeldStock> held;
    {
        // One transaction for all the reads and updates, so the set-up waits for one commit and
        // not for fifty. Each product's figures are noted before its update overwrites them.
        Transaction transaction(db());
        for (qint64 id : productIds) {
            for (const DbRow& r : InventoryOperations(db()).getInventoryByProductId(id))
                held.push_back({r.value(QStringLiteral("inventoryId")).toLongLong(),
                                r.value(kCurrentStock), r.value(QStringLiteral("editedBy")),
                                r.value(QStringLiteral("editedDate"))});
            db().execute(
                QStringLiteral("UPDATE inventory SET currentStock = ? WHERE productId = ?"),
                {1000000.0, id});
        }
        transaction.commit();
    }

    // The numbers given out by saveInvoice, which are the only way to find these invoices again
    // for deletion. The library may call this function several times while it settles on an
    // iteration count, so each call has to clean up after itself.
    QStringList saved;
    for (auto _ : state) {
        // The same draft is saved every time; the number comes back in the result and the draft
        // stays unchanged.
        const Result<QString> outcome = saveInvoice(db(), draft);
        if (!outcome.has_value()) {
            state.SkipWithError(outcome.error().what.toUtf8().constData());
            // Leaves only the loop, not the function, so the clean-up below also runs after a
            // failed save.
            break;
        }
        saved.append(*outcome);
    }
    state.counters["lines"] = static_cast<double>(draft.lines.size());

    // Deleting the invoices and restoring the stock succeed or fail together; a partial clean-up
    // would leave stock figures that no longer agree with the stored sales.
    Transaction transaction(db());
    for (const QString& number : saved) {
        db().execute(QStringLiteral("DELETE FROM salesDetails WHERE salesInvoiceId = ?"), {number});
        db().execute(QStringLiteral("DELETE FROM stockLedger WHERE invoiceNumber = ?"), {number});
        db().execute(QStringLiteral("DELETE FROM salesMasters WHERE salesInvoiceId = ?"), {number});
    }
    // Absolute figures are written back instead of adding up what was sold, so the number of
    // iterations does not matter. The edit stamps return along with the stock.
    for (const HeldStock& h : held)
        db().execute(QStringLiteral("UPDATE inventory SET currentStock = ?, editedBy = ?, "
                                    "editedDate = ? WHERE inventoryId = ?"),
                     {h.currentStock, h.editedBy, h.editedDate, h.inventoryId});
    transaction.commit();
    // Has to follow the commit, as SQLite refuses to change this setting inside a transaction. A
    // former value of 2 or more goes back to FULL, a lower one to NORMAL.
    if (relaxed)
        db().execute(synchronous >= 2 ? QStringLiteral("PRAGMA synchronous = FULL")
                                      : QStringLiteral("PRAGMA synchronous = NORMAL"));
    Clock::setFixed(kYearEnd);
}

void BM_NextSalesInvoiceNumber(benchmark::State& state, QDateTime now) {
    Clock::setFixed(now);
    InvoiceNumberOperations numbers(db());
    // No invoice is saved between the calls, so every iteration looks for a number among the same
    // invoices.
    for (auto _ : state) {
        QString number = numbers.generateSalesInvoiceId();
        benchmark::DoNotOptimize(number);
    }
    Clock::setFixed(kYearEnd);
}

// The number query rewritten for an index on (length(id), id): among counters of
// five or more digits the longest is the highest and equal lengths sort as
// text, so the first row in that order answers; "+" keeps SQLite from
// range-scanning the whole year by the GLOB prefix instead.
void BM_NextNumberCandidate(benchmark::State& state) {
    const QString yearPrefix = QStringLiteral("SINV-2025-");
    for (auto _ : state) {
        // Exactly four digits after the prefix, so text order equals number order and the first
        // row in descending order holds the highest.
        const auto top = db().queryFirst(
            QStringLiteral("SELECT salesInvoiceId FROM salesMasters WHERE salesInvoiceId GLOB ? "
                           "ORDER BY salesInvoiceId DESC LIMIT ?"),
            {QString(yearPrefix + QStringLiteral("[0-9][0-9][0-9][0-9]")), 1});
        // Longer counters need a query of their own, since as text "9999" sorts after "10000". The
        // first pattern asks for five digits without a leading zero and lets anything follow; the
        // second condition then rejects a remainder with a non-digit. The prefix has 10 characters
        // and substr counts from 1, so the counter starts at position 11.
        const auto longer = db().queryFirst(
            QStringLiteral("SELECT salesInvoiceId FROM salesMasters WHERE +salesInvoiceId GLOB ? "
                           "AND substr(salesInvoiceId, ?) NOT GLOB ? ORDER BY "
                           "length(salesInvoiceId) DESC, salesInvoiceId DESC LIMIT ?"),
            {QString(yearPrefix + QStringLiteral("[1-9][0-9][0-9][0-9][0-9]*")),
             yearPrefix.size() + 1, QStringLiteral("*[^0-9]*"), 1});
        benchmark::DoNotOptimize(top);
        benchmark::DoNotOptimize(longer);
    }
}

// ---- Pending invoices and masters ----

// The pending list with the customer joined only to the invoices that remain
// after HAVING, not to every invoice.
void BM_SalesPendingCandidate(benchmark::State& state, std::optional<qint64> customerId) {
    // The payment flag is tested in the join and not in WHERE, so an invoice without payments
    // stays in the result with its whole value pending. An invoice of 500 with payments of 200 and
    // 100 has 200 pending and, being below its total, is marked "Partial".
    QString inner = QStringLiteral(
        "SELECT sm.salesInvoiceId AS invoiceNumber, sm.salesInvoiceDate AS date, sm.customerId, "
        "sm.salesValue AS invoiceTotal, sm.salesValue - COALESCE(SUM(pay.paymentAmount), 0) AS "
        "pending FROM salesMasters sm LEFT JOIN payment pay ON pay.invoiceId = "
        "sm.salesInvoiceId AND pay.flag = ?");
    // Values are bound in the order of the placeholders in the finished statement. The three
    // status words come first because the outer SELECT is written before the inner one, though the
    // inner text is assembled earlier; the payment flag, the optional customer id and the zero for
    // HAVING follow.
    QVariantList values{QStringLiteral("Paid"), QStringLiteral("Partial"),
                        QStringLiteral("Pending"), QStringLiteral("sales")};
    if (customerId) {
        // Text and value are added together and before the HAVING clause, which keeps the
        // placeholders and the values in step whether or not a customer is given.
        inner += QStringLiteral(" WHERE sm.customerId = ?");
        values.append(*customerId);
    }
    inner += QStringLiteral(" GROUP BY sm.salesInvoiceId HAVING pending > ?");
    values.append(0);
    const QString sql =
        QStringLiteral("SELECT x.invoiceNumber, x.date, c.customerName, x.invoiceTotal, "
                       "x.pending, x.pending AS balance, CASE WHEN x.pending = 0 THEN ? WHEN "
                       "x.pending < x.invoiceTotal THEN ? ELSE ? END AS status FROM (") +
        inner +
        QStringLiteral(") x LEFT JOIN customer c ON c.customerId = x.customerId ORDER BY x.date "
                       "DESC");
    qsizetype rows = 0;
    for (auto _ : state) {
        DbRows pending = db().query(sql, values);
        rows = pending.size();
        benchmark::DoNotOptimize(pending);
    }
    state.counters["rows"] = static_cast<double>(rows);
}

void BM_SalesPendingInvoices(benchmark::State& state, std::optional<qint64> customerId) {
    PartialPaymentOperations partials(db());
    qsizetype rows = 0;
    for (auto _ : state) {
        // Without a customer id the list covers all customers, which is how the "All" run differs
        // from the two for a single customer.
        DbRows pending = partials.getSalesPendingInvoices({.partyId = customerId}).value();
        rows = pending.size();
        benchmark::DoNotOptimize(pending);
    }
    state.counters["rows"] = static_cast<double>(rows);
}

void BM_PurchasePendingInvoices(benchmark::State& state) {
    PartialPaymentOperations partials(db());
    qsizetype rows = 0;
    for (auto _ : state) {
        DbRows pending = partials.getPurchasePendingInvoices().value();
        rows = pending.size();
        benchmark::DoNotOptimize(pending);
    }
    state.counters["rows"] = static_cast<double>(rows);
}

// The payment history of the sales invoice with the most payments, as the
// Receivables screen reads it when the invoice is chosen.
void BM_SalesPaymentHistory(benchmark::State& state) {
    const std::optional<DbRow> busiest = db().queryFirst(
        QStringLiteral("SELECT invoiceId FROM payment WHERE flag = 'sales' GROUP BY invoiceId "
                       "ORDER BY COUNT(*) DESC LIMIT 1"));
    // With no sales payments in the shop the number is empty, and the benchmark still runs, for an
    // invoice that does not exist.
    const QString number =
        busiest ? busiest->value(QStringLiteral("invoiceId")).toString() : QString();
    PartialPaymentOperations partials(db());
    qsizetype rows = 0;
    for (auto _ : state) {
        DbRows history = partials.getSalesPaymentHistory(number).value();
        rows = history.size();
        benchmark::DoNotOptimize(history);
    }
    state.counters["rows"] = static_cast<double>(rows);
}

void BM_SalesMasters30Days(benchmark::State& state) {
    SalesOperations sales(db());
    const DateRange range{QStringLiteral("2025-06-01"), QStringLiteral("2025-06-30")};
    qsizetype rows = 0;
    for (auto _ : state) {
        DbRows masters = sales.getSalesMasters(range);
        rows = masters.size();
        benchmark::DoNotOptimize(masters);
    }
    state.counters["rows"] = static_cast<double>(rows);
}

// What the Sales Pending / Purchase Pending list reads when it opens or its
// range changes: the status groups of the range and the first page of each.
void BM_InvoiceList(benchmark::State& state, PaymentSide side, QDate start, QDate end) {
    InvoiceList list(db(), side);
    qsizetype rows = 0;
    for (auto _ : state) {
        // Reset in each iteration, so the counter reports the rows of one opening and not the sum
        // over the run.
        rows = 0;
        const InvoiceGroups groups = list.groups(start, end);
        // One page query per status group shown, on top of the query for the groups, so the cost
        // depends on how many groups the range contains.
        for (const InvoiceGroup& group : groups.shown) {
            DbRows page = list.page(start, end, group.key, std::nullopt);
            rows += page.size();
            benchmark::DoNotOptimize(page);
        }
    }
    state.counters["rows"] = static_cast<double>(rows);
}

// ---- Reports ----

// A catalogue report for June 2025 (month and year, or the whole month as a date
// range) as the reports screen loads it: the count for the pager and the first page.
void BM_Report(benchmark::State& state, const DbRow& report) {
    ReportSession session(db(), SignedInUser{1, QStringLiteral("Admin"), QStringLiteral("admin")});
    session.select(report);
    // Set after the report is chosen and before the first load. Both the date range and the month
    // and year are filled in, so one benchmark serves reports filtered either way.
    session.filters() = {QDate(2025, 6, 1), QDate(2025, 6, 30), 6, 2025};
    for (auto _ : state) {
        session.loadData();
        benchmark::DoNotOptimize(session.rows());
    }
    state.counters["rows"] = static_cast<double>(session.rowCount());
}

// Every row of the same report, as printing reads them.
void BM_ReportAllRows(benchmark::State& state, const ViewQuery& query) {
    ReportDataOperations reports(db());
    qsizetype rows = 0;
    // The query is the same in each iteration, and the full result is built and freed within the
    // timed part.
    for (auto _ : state) {
        DbRows data = reports.getViewData(query).value();
        rows = data.size();
        benchmark::DoNotOptimize(data);
    }
    state.counters["rows"] = static_cast<double>(rows);
}

// A month report's statement without getViewData's date shortening: with the
// former strftime filter on the column, and as a half-open range on it.
void BM_ReportSql(benchmark::State& state, const QString& sql, const QVariantList& values) {
    qsizetype rows = 0;
    for (auto _ : state) {
        // The same function runs both forms of the filter, so a difference between their times
        // comes from the statement and not from how the rows are read.
        DbRows data = db().query(sql, values);
        rows = data.size();
        benchmark::DoNotOptimize(data);
    }
    state.counters["rows"] = static_cast<double>(rows);
}

// ---- The sales counter as built ----

// The counter's catalogue: every question asked of the database.
const SaleableProducts& counterProducts() {
    // Constructed by the first counter benchmark to ask for it, before its timed loop, and then
    // shared by the others.
    static const SaleableProducts products(db());
    return products;
}

// One scan into a bill that already has 49 lines: barcode look-up, live stock
// check, the line added (the screen's table update is not part of this).
void BM_Counter_ScanInto50LineBill(benchmark::State& state) {
    const SaleableProducts& products = counterProducts();
    InventoryOperations inventory(db());
    // The bill asks for live stock through this function. It captures the inventory by reference,
    // so the inventory is declared first and outlives the bill. A product without a stock record
    // counts as having none, unlike in the screen-load benchmark, which keeps such a product.
    BillModel bill(InvoiceKind::Sales, [&inventory](const QVariant& id) -> std::optional<double> {
        const DbRows records = inventory.getInventoryByProductId(id);
        return records.isEmpty() ? 0.0 : records.first().value(kCurrentStock).toDouble();
    });
    // The samples cover the whole catalogue, including products that cannot be sold. Filtering
    // them first lets the look-ups below be dereferenced without a test.
    std::vector<QString> codes;
    for (const QString& code : g_shop->samples.barcodes)
        if (products.byBarcode(code))
            codes.push_back(code);
    for (size_t i = 0; i < 49 && i < codes.size(); ++i)
        bill.add(*products.byBarcode(codes[i]));
    // Codes 0 to 48 are on the bill already, so the timed scans begin with the first code that is
    // not.
    size_t next = 49;
    for (auto _ : state) {
        const QString& code = codes[next++ % codes.size()];
        const std::optional<DbRow> row = products.byBarcode(code);
        benchmark::DoNotOptimize(bill.add(*row));
        // The added line is taken off again with the clock stopped, so the next scan finds a bill
        // of 49 lines and the removal is not counted.
        state.PauseTiming();
        bill.remove(int(bill.lines().size()) - 1);
        state.ResumeTiming();
    }
}

void BM_Counter_Suggestions(benchmark::State& state, const QString& typed) {
    const SaleableProducts& products = counterProducts();
    for (auto _ : state)
        benchmark::DoNotOptimize(products.suggestions(typed).size());
}

// Needs the samples to be picked already, as customer ids and the report catalogue are read here
// and not when a benchmark runs. Benchmarks run in the order they are registered, and the part of
// a name before a slash lets a filter flag select a whole group.
void registerAll() {
    msUnit(
        benchmark::RegisterBenchmark("Counter/ScanInto50LineBill", BM_Counter_ScanInto50LineBill));
    for (const char* typed : {"b", "ba", "bas", "basmati", "8900012"}) {
        const QString text = QString::fromLatin1(typed);
        // The text is captured by value, because the function runs long after this loop and its
        // variables are gone.
        msUnit(benchmark::RegisterBenchmark(
            (std::string("Counter/Suggestions/") + typed).c_str(),
            [text](benchmark::State& s) { BM_Counter_Suggestions(s, text); }));
    }

    msUnit(benchmark::RegisterBenchmark("BarcodeQuery", BM_BarcodeQuery));
    msUnit(benchmark::RegisterBenchmark("BarcodeScanInMemory", BM_BarcodeScanInMemory));
    msUnit(benchmark::RegisterBenchmark("ScanToBill/Query", BM_ScanToBill_Query));
    msUnit(benchmark::RegisterBenchmark("ScanToBill/InMemory", BM_ScanToBill_InMemory));
    msUnit(benchmark::RegisterBenchmark("GetAllProductDetails", BM_GetAllProductDetails));
    msUnit(benchmark::RegisterBenchmark("ScanToBill/HashIndex", BM_ScanToBill_HashIndex));
    msUnit(benchmark::RegisterBenchmark("ProductDetails/SqliteOnly", BM_ProductDetails_SqliteOnly));
    msUnit(benchmark::RegisterBenchmark("ProductDetails/Values", BM_ProductDetails_Values));
    msUnit(benchmark::RegisterBenchmark("SalesScreenLoad", BM_SalesScreenLoad));
    msUnit(benchmark::RegisterBenchmark("GetInventoryByProductId", BM_GetInventoryByProductId));
    // Each text is registered for all three search methods under the same ending, so their figures
    // can be set side by side. The texts go from one letter with many matches to a whole word and
    // the beginning of a barcode.
    for (const char* typed : {"b", "ba", "bas", "basmati", "8900012"}) {
        const QString text = QString::fromLatin1(typed);
        msUnit(benchmark::RegisterBenchmark(
            (std::string("SearchKeystroke/Screen/") + typed).c_str(),
            [text](benchmark::State& s) { BM_SearchKeystroke_Screen(s, text); }));
        msUnit(benchmark::RegisterBenchmark(
            (std::string("SearchKeystroke/Prepared/") + typed).c_str(),
            [text](benchmark::State& s) { BM_SearchKeystroke_Prepared(s, text); }));
        msUnit(benchmark::RegisterBenchmark(
            (std::string("SearchKeystroke/SqlLike/") + typed).c_str(),
            [text](benchmark::State& s) { BM_SearchKeystroke_SqlLike(s, text); }));
    }

    // The same work under both clocks shows whether finding a number depends on how many invoices
    // the current year already has.
    msUnit(benchmark::RegisterBenchmark("NextSalesInvoiceNumber/YearEnd", BM_NextSalesInvoiceNumber,
                                        kYearEnd));
    msUnit(benchmark::RegisterBenchmark("NextSalesInvoiceNumber/NewYear", BM_NextSalesInvoiceNumber,
                                        kNewYear));
    msUnit(benchmark::RegisterBenchmark("NextNumberCandidate/YearEnd", BM_NextNumberCandidate));
    msUnit(
        benchmark::RegisterBenchmark("SaveInvoice50/YearEnd", BM_SaveInvoice50, kYearEnd, false));
    msUnit(
        benchmark::RegisterBenchmark("SaveInvoice50/NewYear", BM_SaveInvoice50, kNewYear, false));
    msUnit(benchmark::RegisterBenchmark("SaveInvoice50/NewYear/SyncNormal", BM_SaveInvoice50,
                                        kNewYear, true));

    msUnit(benchmark::RegisterBenchmark("SalesPendingInvoices/All", BM_SalesPendingInvoices,
                                        std::optional<qint64>()));
    msUnit(benchmark::RegisterBenchmark("SalesPendingInvoices/AccountCustomer",
                                        BM_SalesPendingInvoices,
                                        std::optional<qint64>(g_shop->samples.accountCustomerId)));
    msUnit(benchmark::RegisterBenchmark("SalesPendingInvoices/CashCustomer",
                                        BM_SalesPendingInvoices,
                                        std::optional<qint64>(g_shop->samples.cashCustomerId)));
    msUnit(benchmark::RegisterBenchmark("SalesPendingCandidate/All", BM_SalesPendingCandidate,
                                        std::optional<qint64>()));
    msUnit(benchmark::RegisterBenchmark("SalesPendingCandidate/AccountCustomer",
                                        BM_SalesPendingCandidate,
                                        std::optional<qint64>(g_shop->samples.accountCustomerId)));
    msUnit(benchmark::RegisterBenchmark("SalesMasters30Days", BM_SalesMasters30Days));
    msUnit(benchmark::RegisterBenchmark("InvoiceList/Sales30Days", BM_InvoiceList,
                                        PaymentSide::Sales, QDate(2025, 6, 1), QDate(2025, 6, 30)));
    msUnit(benchmark::RegisterBenchmark("InvoiceList/SalesWholeYear", BM_InvoiceList,
                                        PaymentSide::Sales, QDate(2025, 1, 1),
                                        QDate(2025, 12, 31)));
    msUnit(benchmark::RegisterBenchmark("InvoiceList/Purchases30Days", BM_InvoiceList,
                                        PaymentSide::Purchase, QDate(2025, 6, 1),
                                        QDate(2025, 6, 30)));
    msUnit(benchmark::RegisterBenchmark("PurchasePendingInvoices/All", BM_PurchasePendingInvoices));
    msUnit(benchmark::RegisterBenchmark("SalesPaymentHistory", BM_SalesPaymentHistory));

    const DbRows catalogue = ReportOperations(db()).getAllReports().value();
    // The reports come from the shop's own catalogue, so a report added there is measured without
    // a change here. Each is registered twice: as the screen loads it and with every row.
    for (const DbRow& report : catalogue) {
        ViewQuery q;
        q.viewName = report.value(QStringLiteral("viewName")).toString();
        q.dateParameter = report.value(QStringLiteral("dateParameter")).toString();
        q.parameterField = report.value(QStringLiteral("parameterField")).toString();
        q.parameter = report.value(QStringLiteral("parameter")).toString();
        q.month = 6;
        q.year = 2025;
        q.fromDate = QDate(2025, 6, 1);
        q.toDate = QDate(2025, 6, 30);
        // Both values are filled in by one call, so a percent sign followed by a digit in a report
        // name is not taken for a placeholder. A report without a parameter field gets "(all)" at
        // the end of its name.
        const QString name =
            QStringLiteral("Report/%1 (%2)")
                .arg(report.value(QStringLiteral("reportName")).toString(),
                     q.parameterField.isEmpty() ? QStringLiteral("all") : q.parameterField);
        // The row, like the query below, is copied into the registered benchmark, so both may be
        // local to this loop.
        msUnit(benchmark::RegisterBenchmark(name.toStdString().c_str(), BM_Report, report));
        msUnit(benchmark::RegisterBenchmark(
            QString(name)
                .replace(QStringLiteral("Report/"), QStringLiteral("ReportAllRows/"))
                .toStdString()
                .c_str(),
            BM_ReportAllRows, q));
        // The two hand-written statements filter by month, so they make sense only for reports
        // that take a month and a year.
        if (q.parameterField != QLatin1String("m/y"))
            continue;
        // View and column names cannot be bound as values, so they go into the text as quoted
        // identifiers.
        const QString select = QStringLiteral("SELECT * FROM ") + quoteIdentifier(q.viewName);
        const QString column = quoteIdentifier(q.dateParameter);
        const QString sqlName = QStringLiteral("ReportSql/%1/")
                                    .arg(report.value(QStringLiteral("reportName")).toString());
        // The function has to be worked out for every row, which keeps an ordinary index on the
        // column from narrowing the search. It returns text with a leading zero, hence "06" and
        // not the number 6.
        msUnit(benchmark::RegisterBenchmark(
            QString(sqlName + QStringLiteral("strftime")).toStdString().c_str(), BM_ReportSql,
            QString(select +
                    QStringLiteral(" WHERE strftime('%m', %1) = ? AND strftime('%Y', %1) = ?")
                        .arg(column)),
            QVariantList{QStringLiteral("06"), QStringLiteral("2025")}));
        // The end is exclusive, so a time on the last day still belongs to the month: "2025-06-30
        // 23:59:59" sorts before "2025-07-01" as text. Comparing the bare column leaves an index
        // on it usable.
        msUnit(benchmark::RegisterBenchmark(
            QString(sqlName + QStringLiteral("monthRange")).toStdString().c_str(), BM_ReportSql,
            QString(select + QStringLiteral(" WHERE %1 >= ? AND %1 < ?").arg(column)),
            QVariantList{QStringLiteral("2025-06-01"), QStringLiteral("2025-07-01")}));
    }
}

} // namespace

// The steps depend on each other: the shop folder is chosen before the database is opened, the
// samples are read from the open database, and registration uses the samples.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Takes the library's own flags out of the argument list before anything else is done.
    benchmark::Initialize(&argc, argv);
    if (!useBenchShop())
        return 1;
    Clock::setFixed(kYearEnd);
    auto shop = std::make_unique<Shop>();
    g_shop = shop.get();
    shop->db.initialize();
    // A page cache that holds the catalogue (the connection's default is 2 MB),
    // to measure what a larger one would change.
    if (qEnvironmentVariable("ORVANTA_BENCH_LARGE_CACHE") == QLatin1String("1"))
        shop->db.execute(QStringLiteral("PRAGMA cache_size = -65536"));
    shop->samples = pickSamples(shop->db);

    registerAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Cleared while the shop still exists, so the borrowed pointer does not outlive its owner,
    // which is destroyed on return.
    g_shop = nullptr;
    return 0;
}

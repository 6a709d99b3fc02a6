// The receipt of a 50-line bill on the large shop, as the counter prints it
// after a paid bill: the document read from the data store (on the window's
// thread), then laid out, drawn a band at a time and encoded as ESC/POS
// raster (on the printing thread), for both roll widths.
//   ORVANTA_BENCH_DB_DIR=/tmp/orvanta-bench bench_receipt [benchmark flags]

#include "bench_shop.h"
#include "db/db_helper.h"
#include "documents/receipt_output.h"
#include "platform/clock.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cstdio>

using namespace orvanta;

namespace {

DBHelper* g_db = nullptr;
BillDocumentSource g_bill;

// Fifty of the shop's products with the counter's figures and names in several scripts.
bool loadBill(DBHelper& db) {
    const QString names[] = {QStringLiteral(" मसाला"), QStringLiteral(" ചായ"),
                             QStringLiteral(" தேநீர்"), QString()};
    int i = 0;
    for (const DbRow& row : db.query(QStringLiteral(
             "SELECT p.productId, p.productName, ps.sellingPrice FROM products p JOIN "
             "productSupplier ps ON ps.productId = p.productId WHERE p.productId % 997 = 0 "
             "GROUP BY p.productId ORDER BY p.productId LIMIT 50"))) {
        g_bill.lines.append({row.value(QStringLiteral("productId")),
                             row.value(QStringLiteral("productName")).toString() + names[i % 4],
                             double(i % 4 + 1),
                             row.value(QStringLiteral("sellingPrice")).toDouble(),
                             i % 2 ? 18.0 : 5.0, i % 3 ? 0.0 : 10.0});
        ++i;
    }
    g_bill.partyName = QStringLiteral("Walk-in Customer");
    g_bill.invoiceNumber = QStringLiteral("SINV-2025-0042");
    g_bill.billDate = QDateTime(QDate(2025, 12, 31), QTime(18, 0));
    return g_bill.lines.size() == 50;
}

ReceiptJob jobOf(const InvoiceDocument& document, int widthMm) {
    ReceiptJob job;
    job.document = document;
    job.extras = {QStringLiteral("Meera"),
                  QStringLiteral("Cash"),
                  5000.0,
                  QStringLiteral("Thank you, visit again"),
                  {}};
    job.printer = {QStringLiteral("tcp://127.0.0.1:9100"), widthMm, true, true, true};
    job.kickDrawer = true;
    return job;
}

// Everything the counter does for one receipt up to the bytes it sends.
void BM_Receipt50Lines(benchmark::State& state) {
    const int widthMm = static_cast<int>(state.range(0));
    qint64 bytes = 0;
    for (auto _ : state) {
        const InvoiceDocument document = buildBillDocument(*g_db, InvoiceKind::Sales, g_bill);
        bytes = receiptBytes(jobOf(document, widthMm)).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = double(bytes);
}

// The printing thread's part alone: layout, drawing and encoding.
void BM_ReceiptDrawAndEncode50Lines(benchmark::State& state) {
    const ReceiptJob job = jobOf(buildBillDocument(*g_db, InvoiceKind::Sales, g_bill),
                                 static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(receiptBytes(job).size());
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!useBenchShop())
        return 1;
    Clock::setFixed(QDateTime(QDate(2025, 12, 31), QTime(18, 0, 0)));
    DBHelper db;
    db.initialize();
    g_db = &db;
    if (!loadBill(db)) {
        std::fprintf(stderr, "The shop has too few products for a 50-line bill.\n");
        return 1;
    }
    for (auto* bench : {benchmark::RegisterBenchmark("Receipt/50Lines", BM_Receipt50Lines),
                        benchmark::RegisterBenchmark("Receipt/DrawAndEncode/50Lines",
                                                     BM_ReceiptDrawAndEncode50Lines)})
        bench->Arg(58)->Arg(80)->ArgName("mm")->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_db = nullptr;
    return 0;
}

// Building one invoice PDF of a 50-line bill, as "PDF" and "Print" do.
//   bench_documents [benchmark flags]

#include "db/db_helper.h"
#include "documents/invoice_document.h"
#include "documents/invoice_pdf.h"
#include "platform/console.h"
#include "platform/folders.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>

using namespace orvanta;

namespace {

// Borrowed, not owned: main points it at its own local before the benchmarks run, so the benchmark
// may dereference it unchecked.
DBHelper* g_db = nullptr;

BillDocumentSource fiftyLineBill() {
    BillDocumentSource bill;
    // The remainders vary the lines but repeat identically each run: i = 6 gives 3.0, 124.0, 5.0
    // and 10.0, while i = 7 gives 4.0, 125.0, 18.0 and 0.0.
    for (int i = 1; i <= 50; ++i)
        bill.lines.append({i, QStringLiteral("Item %1 Premium Pack").arg(i), double(i % 4 + 1),
                           118.0 + i, i % 2 ? 18.0 : 5.0, i % 3 ? 0.0 : 10.0});
    bill.partyName = QStringLiteral("Ravi Kumar");
    bill.invoiceNumber = QStringLiteral("SINV-2025-0042");
    bill.billDate = QDateTime(QDate(2025, 3, 15), QTime(10, 30));
    return bill;
}

// The whole action: the document read from the data store, then drawn.
void BM_InvoicePdf50Lines(benchmark::State& state) {
    const BillDocumentSource bill = fiftyLineBill();
    for (auto _ : state) {
        // Rebuilt on every pass so its cost is timed; the bill above is made once, outside the
        // timing.
        const InvoiceDocument document = buildBillDocument(*g_db, InvoiceKind::Sales, bill);
        benchmark::DoNotOptimize(buildInvoicePdf(document).size());
    }
}

} // namespace

int main(int argc, char** argv) {
    // Must precede the QGuiApplication, which picks its platform plugin while being constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    setConsoleSink([](const QString&) {});
    // Declared before db, so it is destroyed after it and the folder outlasts the database object.
    QTemporaryDir documents;
    Folders::setDocumentsOverride(documents.path());
    DBHelper db;
    db.initialize();
    g_db = &db;
    benchmark::RegisterBenchmark("InvoicePdf/50Lines", BM_InvoicePdf50Lines)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

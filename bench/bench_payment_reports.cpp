// The receivables report on the large shop built by generate_shop, through the
// code the screen runs: the summary and the first page of the payment history on
// opening, a customer's payments, the next page when the list is scrolled, a
// search in the history, and the whole screen opened and a customer chosen.
//
//   ORVANTA_BENCH_DB_DIR=/tmp/orvanta-bench bench_payment_reports [benchmark flags]
//
// The screen is drawn offscreen unless QT_QPA_PLATFORM says otherwise.
#include "bench_shop.h"
#include "billing/payment_report.h"
#include "db/db_helper.h"
#include "screens/receivables_reports_page.h"
#include "widgets/row_table.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <cstdio>

using namespace orvanta;

namespace {

// Points at the DBHelper that lives in main, which sets it before the benchmarks run and clears it
// once they are done; the benchmarks dereference it without a check.
DBHelper* g_db = nullptr;
DbRow g_busiest;   // the summary row of the customer with the most invoices
QString g_invoice; // an invoice with part payments, typed into the history search

// Wall-clock time, rather than the process's CPU time, decides how many iterations run and is the
// figure to compare.
void msUnit(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

// The report is built anew in each iteration, so no load starts from rows an earlier one left in
// the object.
void BM_Load(benchmark::State& state) {
    for (auto _ : state) {
        PaymentReport report(*g_db, PaymentSide::Sales);
        benchmark::DoNotOptimize(report.load());
    }
}

// Loading, choosing the customer and setting the search happen before the loop, so only the page
// read is timed. The empty argument to historyPage means no resume row, hence the start of the
// history.
void BM_FirstPage(benchmark::State& state, bool busiest, bool search) {
    PaymentReport report(*g_db, PaymentSide::Sales);
    report.load();
    if (busiest)
        report.selectParty(g_busiest);
    if (search)
        report.setHistorySearch(g_invoice);
    for (auto _ : state) {
        PaymentReport::Page page = report.historyPage({}).value();
        benchmark::DoNotOptimize(page.rows.size());
    }
}

void BM_NextPage(benchmark::State& state) {
    PaymentReport report(*g_db, PaymentSide::Sales);
    report.load();
    // Deep in the list: the tenth page.
    std::optional<DbRow> resume;
    // Each page hands over the row after which the next one starts. The first call gets no row and
    // reads page one; the ninth reads page nine, and its resumeAfter leads to page ten. The timed
    // loop never advances resume, so it reads that same page every time.
    for (int i = 0; i < 9; ++i)
        resume = report.historyPage(resume)->resumeAfter;
    for (auto _ : state) {
        PaymentReport::Page page = report.historyPage(resume).value();
        benchmark::DoNotOptimize(page.rows.size());
    }
}

// The page is a local of the loop body, so its destruction is timed along with building, showing
// and the first round of events.
void BM_OpenScreen(benchmark::State& state) {
    for (auto _ : state) {
        ReceivablesReportsPage page(*g_db, [] {});
        page.resize(1600, 900);
        page.show();
        QApplication::processEvents();
    }
}

void BM_ChooseCustomer(benchmark::State& state) {
    ReceivablesReportsPage page(*g_db, [] {});
    page.resize(1600, 900);
    page.show();
    QApplication::processEvents();
    // The list is picked by its accessible name, so renaming it on the screen breaks this lookup.
    RowTableView* summary = nullptr;
    for (RowTableView* list : page.findChildren<RowTableView*>())
        if (list->accessibleName() == QLatin1String("Customer reports"))
            summary = list;
    int row = 0;
    for (int i = 0; i < summary->model()->rowCount(); ++i)
        if (summary->rowModel()->rowAt(i)->value(QStringLiteral("customerId")) ==
            g_busiest.value(QStringLiteral("customerId")))
            row = i;
    // Scroll first: visualRect answers in viewport coordinates, and the click must land on a row
    // that is in view. If no row matched the customer, row stays 0 and the first one is clicked.
    summary->scrollTo(summary->model()->index(row, 0));
    const QPoint cell = summary->visualRect(summary->model()->index(row, 0)).center();
    for (auto _ : state) {
        QTest::mouseClick(summary->viewport(), Qt::LeftButton, {}, cell);
        QApplication::processEvents();
    }
}

void registerAll() {
    msUnit(benchmark::RegisterBenchmark("PaymentReport/Load (summary)", BM_Load));
    // The two flags after the function are passed on to BM_FirstPage as busiest and search, in
    // that order.
    msUnit(
        benchmark::RegisterBenchmark("PaymentHistory/FirstPage/All", BM_FirstPage, false, false));
    msUnit(benchmark::RegisterBenchmark("PaymentHistory/FirstPage/BusiestCustomer", BM_FirstPage,
                                        true, false));
    msUnit(benchmark::RegisterBenchmark("PaymentHistory/FirstPage/SearchInvoice", BM_FirstPage,
                                        false, true));
    msUnit(benchmark::RegisterBenchmark("PaymentHistory/TenthPage", BM_NextPage));
    msUnit(benchmark::RegisterBenchmark("ReceivablesReports/OpenScreen", BM_OpenScreen));
    msUnit(benchmark::RegisterBenchmark("ReceivablesReports/ChooseCustomer", BM_ChooseCustomer));
}

} // namespace

int main(int argc, char** argv) {
    // Must come before QApplication is constructed, since that is when Qt picks its platform
    // plugin.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!useBenchShop())
        return 1;
    DBHelper db;
    g_db = &db;
    db.initialize();
    PaymentReport report(db, PaymentSide::Sales);
    report.load();
    // g_busiest starts empty and its count reads as 0, so a customer without invoices is never
    // taken. The comparison is strict: with counts 3, 7 and 7 the first 7 stays. Rows without a
    // customer id are passed over, as is customer 1, the walk-in customer, however many invoices
    // it has.
    for (const DbRow& row : report.summaryRows())
        if (row.value(QStringLiteral("totalInvoices")).toLongLong() >
                g_busiest.value(QStringLiteral("totalInvoices")).toLongLong() &&
            !row.value(QStringLiteral("customerId")).isNull() &&
            row.value(QStringLiteral("customerId")).toLongLong() != 1)
            g_busiest = row;
    // More than one payment row for an invoice marks it as paid in parts. Without an ORDER BY the
    // database chooses which one comes back; if there is none, the text is empty.
    g_invoice = db.queryFirst(QStringLiteral("SELECT invoiceId FROM payment WHERE flag = 'sales' "
                                             "GROUP BY invoiceId HAVING COUNT(*) > 1 LIMIT 1"))
                    .value_or(DbRow())
                    .value(QStringLiteral("invoiceId"))
                    .toString();
    std::fprintf(stderr, "busiest customer %s (%lld invoices), searched invoice %s\n",
                 g_busiest.value(QStringLiteral("customerName")).toString().toUtf8().constData(),
                 g_busiest.value(QStringLiteral("totalInvoices")).toLongLong(),
                 g_invoice.toUtf8().constData());

    registerAll();
    // The benchmark functions read g_busiest and g_invoice only when they run, so both must be
    // filled by now.
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_db = nullptr;
    return 0;
}

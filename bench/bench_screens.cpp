// Every menu screen, a saved invoice's window and every report opened in the
// real workspace on the large shop, each beside the Category screen in the same
// run, then the memory with all of them open:
//   ORVANTA_BENCH_DB_DIR=/tmp/orvanta-bench QT_QPA_PLATFORM=offscreen bench_screens
// An opening counts until its window is painted. "xCategory" is the screen's
// median over the Category screen's median, both from the same iterations; the
// program exits 1 naming every screen above 1.5× (or 100 ms) after printing them all.

#include "app/homepage.h"
#include "app/menu_entries.h"
#include "bench_shop.h"
#include "db/db_helper.h"
#include "db/master_data_operations.h"
#include "screens/invoice_detail_page.h"
#include "screens/reports.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace orvanta;

namespace {

constexpr double kMostOverCategory = 1.5;
constexpr double kMostMs = 100.0;

HomePage* g_home = nullptr;
DBHelper* g_db = nullptr;
QString g_invoiceNumber;
std::map<std::string, std::pair<double, double>> g_slow; // name → (ms, × Category)

void settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// Opens with `open`, counts until painted, closes `key` untimed; in ms.
double timeOpening(const QString& key, const std::function<void()>& open) {
    QElapsedTimer timer;
    timer.start();
    open();
    QCoreApplication::processEvents();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    g_home->closePage(key);
    settle();
    return ms;
}

double openCategory() {
    return timeOpening(QStringLiteral("category"),
                       [] { g_home->openEntry(QStringLiteral("category")); });
}

// One opening per iteration with the Category screen's just before it.
void measure(benchmark::State& state, const std::string& name, const QString& key,
             const std::function<void()>& open) {
    std::vector<double> screen;
    std::vector<double> category;
    for (auto _ : state) {
        category.push_back(openCategory());
        const double ms = timeOpening(key, open);
        screen.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
    const double ratio = median(screen) / median(category);
    state.counters["categoryMs"] = median(category);
    state.counters["xCategory"] = ratio;
    if (ratio > kMostOverCategory || median(screen) > kMostMs)
        g_slow[name] = {median(screen), ratio};
}

void BM_MenuScreen(benchmark::State& state, const QString& key) {
    measure(state, key.toStdString(), key, [key] { g_home->openEntry(key); });
    if (!g_home->windows().windows().isEmpty())
        state.SkipWithError("a window stayed open");
}

void openInvoiceWindow() {
    g_home->openWindow(QStringLiteral("sales_details_") + g_invoiceNumber,
                       QStringLiteral("Sales ") + g_invoiceNumber, [](std::function<void()>) {
                           return new InvoiceDetailPage(*g_db, PaymentSide::Sales, g_invoiceNumber,
                                                        QStringLiteral("bench"), 1);
                       });
}

void BM_InvoiceWindow(benchmark::State& state) {
    measure(state, "InvoiceWindow", QStringLiteral("sales_details_") + g_invoiceNumber,
            openInvoiceWindow);
}

// A report chosen in the list of an open REPORTS window, until its first page
// (or its "no data") is painted.
void BM_Report(benchmark::State& state, int listRow, const std::string& name) {
    g_home->openEntry(QStringLiteral("REPORTS"));
    settle();
    auto* page = g_home->findChild<ReportsPage*>();
    auto* list = page->findChild<QListWidget*>(QStringLiteral("reportList"));
    std::vector<double> times;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QListWidgetItem* item = list->item(listRow);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(item).center());
        while (page->isLoadingData())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::processEvents();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        times.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
    g_home->closePage(QStringLiteral("REPORTS"));
    settle();
    if (median(times) > kMostMs)
        g_slow["Report/" + name] = {median(times), 0.0};
}

// Every screen and the invoice window left open together, each painted.
void BM_EverythingOpen(benchmark::State& state) {
    for (auto _ : state) {
        for (const MenuEntry& entry : menuEntries()) {
            g_home->openEntry(entry.key);
            settle();
        }
        openInvoiceWindow();
        settle();
    }
    state.counters["windows"] = double(g_home->windows().windows().size());
    reportPeakMemory(state);
}

void msUnit(benchmark::internal::Benchmark* bench) {
    bench->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(9);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!useBenchShop())
        return 1;
    DBHelper db;
    db.initialize();
    g_db = &db;
    // Screens open only once the shop has its company record.
    if (db.query(QStringLiteral("SELECT companyId FROM company")).isEmpty())
        (void)CompanyOperations(db).insertCompany(
            QStringLiteral("Large Shop"), QStringLiteral("12 MG Road, Kochi"),
            QStringLiteral("9847012345"), QStringLiteral("accounts@example.in"),
            QStringLiteral("32ABCDE1234F1Z5"));
    const DbRows newest = db.query(QStringLiteral(
        "SELECT salesInvoiceId FROM salesMasters ORDER BY salesInvoiceDate DESC LIMIT 1"));
    if (newest.isEmpty()) {
        std::fprintf(stderr, "The shop has no sales invoice.\n");
        return 1;
    }
    g_invoiceNumber = newest.first().value(QStringLiteral("salesInvoiceId")).toString();

    HomePage home(db, SignedInUser{1, QStringLiteral("Admin"), QStringLiteral("admin")});
    home.resize(1366, 768);
    home.show();
    settle();
    g_home = &home;

    for (const MenuEntry& entry : menuEntries())
        msUnit(benchmark::RegisterBenchmark(("Screen/" + entry.key.toStdString()).c_str(),
                                            BM_MenuScreen, entry.key));
    msUnit(benchmark::RegisterBenchmark("Screen/InvoiceWindow", BM_InvoiceWindow));

    // The report list as an administrator sees it: headings are not reports.
    home.openEntry(QStringLiteral("REPORTS"));
    settle();
    auto* list = home.findChild<QListWidget*>(QStringLiteral("reportList"));
    for (int row = 0; list && row < list->count(); ++row) {
        if (!(list->item(row)->flags() & Qt::ItemIsSelectable))
            continue;
        const std::string name = list->item(row)->text().toStdString();
        msUnit(benchmark::RegisterBenchmark(("Report/" + name).c_str(), BM_Report, row, name));
    }
    home.closePage(QStringLiteral("REPORTS"));
    settle();

    benchmark::RegisterBenchmark("EverythingOpen", BM_EverythingOpen)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    for (const auto& [name, figures] : g_slow)
        std::fprintf(stderr, "Over the limit: %s %.1f ms, %.2f× Category\n", name.c_str(),
                     figures.first, figures.second);
    return g_slow.empty() ? 0 : 1;
}

// The sales counter on the large shop, driven through its real controls:
//   ORVANTA_BENCH_DB_DIR=/tmp/orvanta-bench QT_QPA_PLATFORM=offscreen bench_counter
// Paid test bills are written, so point it at a copy of the shop.
// Every benchmark reports the process's peak resident memory so far (peakMB).

#include "bench_shop.h"
#include "billing/party_search.h"
#include "billing/saleable_products.h"
#include "db/db_helper.h"
#include "db/master_data_operations.h"
#include "platform/clock.h"
#include "screens/category.h"
#include "screens/sales_page_simple.h"
#include "widgets/bill_line_table.h"
#include "widgets/bill_totals_panel.h"
#include "widgets/commonwidgets.h"
#include "widgets/payment_dialog.h"
#include "widgets/product_scan_field.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace orvanta;

namespace {

DBHelper* g_db = nullptr;
DBHelper* g_server = nullptr; // the shop copied to a server, when asked for
std::vector<QString> g_codes; // barcodes of saleable products with stock

std::unique_ptr<SalesPageSimple> openCounter(DBHelper& db = *g_db) {
    auto page = std::make_unique<SalesPageSimple>(db, QStringLiteral("bench"), 1);
    page->resize(1400, 800);
    page->show();
    QCoreApplication::processEvents();
    return page;
}

void scan(SalesPageSimple& page, const QString& code, bool paint = true) {
    page.scanField()->setText(code);
    QTest::keyClick(page.scanField(), Qt::Key_Return);
    if (paint) // the line painted
        QCoreApplication::processEvents();
}

// From nothing to a counter on screen with the default customer chosen.
void BM_Counter_Open(benchmark::State& state, DBHelper* db) {
    for (auto _ : state) {
        std::unique_ptr<SalesPageSimple> page = openCounter(*db);
        state.PauseTiming();
        page.reset();
        state.ResumeTiming();
    }
    reportPeakMemory(state);
}

// The first scan on a counter just opened: the barcode found, stock checked,
// the line shown.
void BM_Counter_FirstScan(benchmark::State& state) {
    size_t next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<SalesPageSimple> page = openCounter();
        state.ResumeTiming();
        scan(*page, g_codes[next++ % g_codes.size()]);
        state.PauseTiming();
        if (page->controller().bill().lines().size() != 1)
            state.SkipWithError("the scan added no line");
        page.reset();
        state.ResumeTiming();
    }
    reportPeakMemory(state);
}

// A scan adding the 50th line to a bill, with or without painting the window
// afterwards; the line is deleted again, untimed, through the line table's own
// action.
void BM_Counter_ScanInto50LineBill(benchmark::State& state, bool paint) {
    std::unique_ptr<SalesPageSimple> page = openCounter();
    size_t next = 0;
    while (page->controller().bill().lines().size() < 49 && next < g_codes.size())
        scan(*page, g_codes[next++]);
    BillLineTable* table = page->lineTable();
    auto* deleteLine = table->findChild<QAction*>(QStringLiteral("Delete line"));
    for (auto _ : state) {
        scan(*page, g_codes[next], paint);
        state.PauseTiming();
        next = next + 1 < g_codes.size() ? next + 1 : 49;
        if (page->controller().bill().lines().size() != 50) {
            state.SkipWithError("the scan added no 50th line");
            break;
        }
        table->setCurrentIndex(table->model()->index(49, 0));
        deleteLine->trigger();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    reportPeakMemory(state);
}

// From "Confirm Payment" on a saved three-line bill to the counter cleared and
// ready for the next customer (the payment written included).
void BM_Counter_NextCustomerAfterPaidBill(benchmark::State& state) {
    std::unique_ptr<SalesPageSimple> page = openCounter();
    size_t next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 3; ++i)
            scan(*page, g_codes[next++ % g_codes.size()]);
        QTest::mouseClick(page->totalsPanel()->saveButton(), Qt::LeftButton);
        QTest::mouseClick(page->totalsPanel()->payButton(), Qt::LeftButton);
        auto* dialog = page->findChild<PaymentDialog*>();
        if (!dialog || !dialog->isVisible()) {
            state.SkipWithError("no payment dialog");
            break;
        }
        auto* confirm = dialog->findChild<QPushButton*>(QStringLiteral("confirmPaymentButton"));
        state.ResumeTiming();
        QTest::mouseClick(confirm, Qt::LeftButton);
        state.PauseTiming();
        if (!page->controller().bill().lines().isEmpty())
            state.SkipWithError("the bill was not paid");
        delete dialog;
        state.ResumeTiming();
    }
    reportPeakMemory(state);
}

// What the scan field asks the counter's catalogue for when typing stops (it
// shows 50), and what the product list asks for; the texts run from common to
// matching nothing, which walks the whole catalogue.
void BM_Counter_Suggestions(benchmark::State& state, const QString& text) {
    std::unique_ptr<SalesPageSimple> page = openCounter();
    for (auto _ : state)
        benchmark::DoNotOptimize(page->saleable().suggestions(text, 50));
    state.counters["rows"] = double(page->saleable().suggestions(text, 50).size());
}

void BM_Counter_ProductList(benchmark::State& state, const QString& text) {
    std::unique_ptr<SalesPageSimple> page = openCounter();
    for (auto _ : state)
        benchmark::DoNotOptimize(page->saleable().listed(text, std::nullopt, 200));
    state.counters["rows"] = double(page->saleable().listed(text, std::nullopt, 200).size());
}

// The baseline of a screen's opening in the same run: the Category screen.
void BM_Category_Open(benchmark::State& state) {
    for (auto _ : state) {
        auto page = std::make_unique<CategoryPage>(*g_db, [] {});
        page->resize(1400, 800);
        page->show();
        QCoreApplication::processEvents();
        state.PauseTiming();
        page.reset();
        state.ResumeTiming();
    }
}

// What the customer drop-down alone cost the counter's opening before the party
// was searched: every customer read, a combo box filled with them and drawn.
void BM_Counter_PartyDropDownBefore(benchmark::State& state) {
    for (auto _ : state) {
        QWidget host;
        auto* dropdown = new StandardDropdown(QStringLiteral("Customer"), &host);
        QList<StandardDropdown::Item> items;
        for (const DbRow& row : CustomerOperations(*g_db).getAllCustomer())
            items.append({row.value(QStringLiteral("customerName")).toString(),
                          row.value(QStringLiteral("customerId"))});
        dropdown->setItems(items);
        host.resize(400, 80);
        host.show();
        QCoreApplication::processEvents();
    }
}

// A page of the customer field's list, as typing asks for it.
void BM_Counter_PartySearch(benchmark::State& state, const QString& text) {
    const PartySearch customers(*g_db, PartySearch::Side::Customers);
    for (auto _ : state)
        benchmark::DoNotOptimize(customers.find(text, 50));
    state.counters["rows"] = double(customers.find(text, 50).size());
}

// More customers for the runs registered after it (none are removed: use a copy).
void BM_AddCustomers(benchmark::State& state, int total) {
    for (auto _ : state) {
        const int have = int(g_db->queryFirst(QStringLiteral("SELECT COUNT(*) AS n FROM customer"))
                                 ->value(QStringLiteral("n"))
                                 .toInt());
        g_db->execute(QStringLiteral("BEGIN"));
        for (int i = have; i < total; ++i)
            g_db->execute(QStringLiteral("INSERT INTO customer (customerName) VALUES (?)"),
                          {QStringLiteral("Bench Customer %1").arg(i, 5, 10, QLatin1Char('0'))});
        g_db->execute(QStringLiteral("COMMIT"));
    }
    state.counters["customers"] = total;
}

void msUnit(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!useBenchShop())
        return 1;
    Clock::setFixed(QDateTime(QDate(2025, 12, 31), QTime(18, 0, 0)));
    DBHelper db;
    db.initialize();
    g_db = &db;
    // Saleable products with stock to spare, spread over the catalogue. The
    // first catalogue makes the search indexes a shop made before them lacks.
    QElapsedTimer firstCatalogue;
    firstCatalogue.start();
    const SaleableProducts saleable(db);
    std::fprintf(stderr, "First catalogue (makes a missing index): %lld ms\n",
                 static_cast<long long>(firstCatalogue.elapsed()));
    for (const DbRow& row : db.query(QStringLiteral(
             "SELECT p.barCodeNumber FROM products p JOIN inventory i ON i.productId = "
             "p.productId WHERE p.barCodeNumber <> '' AND i.currentStock >= 100 "
             "AND p.productId % 97 = 0 GROUP BY p.productId ORDER BY p.productId LIMIT 2000")))
        if (saleable.byBarcode(row.value(QStringLiteral("barCodeNumber")).toString()))
            g_codes.push_back(row.value(QStringLiteral("barCodeNumber")).toString());
    if (g_codes.size() < 200) {
        std::fprintf(stderr, "Too few saleable sample products (%zu).\n", g_codes.size());
        return 1;
    }

    // The same shop copied to a server, opened by a till of it in the same run,
    // before the customers below are added to the file alone.
    DBHelper server;
    const BenchServer opened = openBenchServer(server);
    if (opened == BenchServer::Failed)
        return 1;
    if (opened == BenchServer::Opened) {
        g_server = &server;
        msUnit(benchmark::RegisterBenchmark("Counter/Open/File", BM_Counter_Open, g_db));
        msUnit(benchmark::RegisterBenchmark("Counter/Open/Server", BM_Counter_Open, g_server));
    }
    // Opening with the shop's 1,001 customers and again with 10,001, beside the
    // Category screen and what the customer drop-down alone cost before.
    for (int customers : {1001, 10001}) {
        const std::string at = "/Customers:" + std::to_string(customers);
        if (customers > 1001)
            benchmark::RegisterBenchmark(("AddCustomers" + at).c_str(), BM_AddCustomers, customers)
                ->Iterations(1);
        msUnit(benchmark::RegisterBenchmark(("Category/Open" + at).c_str(), BM_Category_Open));
        msUnit(benchmark::RegisterBenchmark(("Counter/Open" + at).c_str(), BM_Counter_Open, g_db));
        msUnit(benchmark::RegisterBenchmark(("Counter/PartyDropDownBefore" + at).c_str(),
                                            BM_Counter_PartyDropDownBefore));
        for (const char* text : {"", "cust", "zzzq"})
            msUnit(benchmark::RegisterBenchmark(
                (std::string("Counter/PartySearch") + at + "/" + text).c_str(),
                BM_Counter_PartySearch, QString::fromLatin1(text)));
    }
    msUnit(benchmark::RegisterBenchmark("Counter/FirstScan", BM_Counter_FirstScan));
    for (bool paint : {true, false})
        msUnit(benchmark::RegisterBenchmark(paint ? "Counter/ScanInto50LineBill"
                                                  : "Counter/ScanInto50LineBill/NoPaint",
                                            BM_Counter_ScanInto50LineBill, paint)
                   ->Iterations(100));
    msUnit(benchmark::RegisterBenchmark("Counter/NextCustomerAfterPaidBill",
                                        BM_Counter_NextCustomerAfterPaidBill)
               ->Iterations(20));
    for (const char* text : {"b", "ba", "zq", "ric", "basmati", "890", "8900001047290", "zzzq"}) {
        msUnit(benchmark::RegisterBenchmark((std::string("Counter/Suggestions/") + text).c_str(),
                                            BM_Counter_Suggestions, QString::fromLatin1(text)));
    }
    for (const char* text : {"", "rice", "zzzq"})
        msUnit(benchmark::RegisterBenchmark((std::string("Counter/ProductList/") + text).c_str(),
                                            BM_Counter_ProductList, QString::fromLatin1(text)));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_db = nullptr;
    return 0;
}

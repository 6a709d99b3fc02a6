// The product screen on the large shop built by generate_shop, measured through
// the screen itself: opening it, a search keystroke once typing pauses, clearing
// the search, scrolling, and the memory the process holds with the screen open.
// The "Before" group repeats what the screen did before it read pages: every
// product line read, lower-cased and sorted by name on opening and per key.
//
//   ORVANTA_BENCH_DB_DIR=/tmp/orvanta-bench bench_product_screen [benchmark flags]
//
// The screen is drawn offscreen unless QT_QPA_PLATFORM says otherwise.

#include "bench_shop.h"
#include "db/db_helper.h"
#include "db/product_list.h"
#include "db/product_operations.h"
#include "screens/products.h"
#include "widgets/row_table.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace orvanta;

namespace {

DBHelper* g_db = nullptr;

void msUnit(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

// Resident memory of this process in MB (Linux).
double residentMegabytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

std::unique_ptr<ProductPage> openScreen() {
    auto page = std::make_unique<ProductPage>(
        *g_db, [] {}, QStringLiteral("Admin"));
    page->resize(1600, 1000);
    page->show();
    QApplication::processEvents();
    return page;
}

// Types into the search field and waits for the debounced search to run; the
// pause itself is not counted.
void typeAndSettle(ProductPage& page, const QString& text) {
    auto* search = page.findChild<QLineEdit*>(QStringLiteral("searchField"));
    auto* debounce = page.findChild<QTimer*>(QStringLiteral("searchDebounce"));
    search->setText(text);
    while (debounce->isActive())
        QApplication::processEvents(QEventLoop::AllEvents, 1);
}

// In the program the sign-in page and the workspace come first: Qt's one-time
// set-up of fonts and styles is paid before any screen opens, so it is paid
// here, on a window of the same controls, before the first open is timed.
void showFirstWindow() {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Orvanta"), &window));
    layout->addWidget(new QLineEdit(&window));
    layout->addWidget(new QComboBox(&window));
    layout->addWidget(new QPushButton(QStringLiteral("Login"), &window));
    layout->addWidget(new QTableView(&window));
    window.show();
    QApplication::processEvents();
}

void BM_Open(benchmark::State& state) {
    for (auto _ : state) {
        auto page = openScreen();
        benchmark::DoNotOptimize(page.get());
        state.PauseTiming();
        page.reset();
        state.ResumeTiming();
    }
}

void BM_Keystroke(benchmark::State& state, const QString& typed) {
    auto page = openScreen();
    auto* debounce = page->findChild<QTimer*>(QStringLiteral("searchDebounce"));
    debounce->setInterval(0);
    int rows = 0;
    for (auto _ : state) {
        typeAndSettle(*page, typed);
        state.PauseTiming();
        rows = page->findChild<RowTableView*>("list")->rowModel()->rowCount();
        typeAndSettle(*page, QString());
        state.ResumeTiming();
    }
    state.counters["first_page_lines"] = rows;
}

// The data store's part of a keystroke: the first page of matches.
void BM_FirstPage(benchmark::State& state, const QString& typed) {
    ProductList list(*g_db);
    for (auto _ : state)
        benchmark::DoNotOptimize(list.page(typed, std::nullopt, 100));
}

void BM_ClearSearch(benchmark::State& state) {
    auto page = openScreen();
    page->findChild<QTimer*>(QStringLiteral("searchDebounce"))->setInterval(0);
    for (auto _ : state) {
        state.PauseTiming();
        typeAndSettle(*page, QStringLiteral("basmati"));
        state.ResumeTiming();
        typeAndSettle(*page, QString());
    }
}

// Scrolling to the end of the first 5,000 lines, page by page as the view asks.
void BM_ScrollFiveThousandLines(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto page = openScreen();
        auto* list = page->findChild<RowTableView*>("list");
        state.ResumeTiming();
        while (list->rowModel()->rowCount() < 5000 &&
               list->rowModel()->canFetchMore(QModelIndex())) {
            list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
            QApplication::processEvents();
        }
        state.PauseTiming();
        page.reset();
        state.ResumeTiming();
    }
}

void BM_Memory(benchmark::State& state) {
    std::unique_ptr<ProductPage> page;
    for (auto _ : state) {
        page = openScreen();
        auto* list = page->findChild<RowTableView*>("list");
        while (list->rowModel()->rowCount() < 5000 && list->rowModel()->canFetchMore(QModelIndex()))
            list->rowModel()->fetchMore(QModelIndex());
    }
    state.counters["process_MB"] = residentMegabytes();
}

// ---- What the screen did before ----

DbRows& allLines() {
    static DbRows lines;
    return lines;
}

void sortByName(DbRows& rows) {
    std::stable_sort(rows.begin(), rows.end(), [](const DbRow& a, const DbRow& b) {
        return a.value(QStringLiteral("productName")).toString().toLower() <
               b.value(QStringLiteral("productName")).toString().toLower();
    });
}

void BM_Before_Open(benchmark::State& state) {
    for (auto _ : state) {
        DbRows rows = ProductDetailsViewOperations(*g_db).getAllProductDetails();
        sortByName(rows);
        benchmark::DoNotOptimize(rows);
        state.PauseTiming();
        allLines() = std::move(rows);
        state.ResumeTiming();
    }
}

void BM_Before_Keystroke(benchmark::State& state, const QString& typed) {
    if (allLines().isEmpty())
        allLines() = ProductDetailsViewOperations(*g_db).getAllProductDetails();
    for (auto _ : state) {
        const QString needle = typed.toLower();
        DbRows shown;
        for (const DbRow& row : std::as_const(allLines()))
            if (row.value(QStringLiteral("productName")).toString().toLower().contains(needle) ||
                row.value(QStringLiteral("description")).toString().toLower().contains(needle))
                shown.append(row);
        sortByName(shown);
        benchmark::DoNotOptimize(shown);
    }
}

void registerAll() {
    // The very first open of the run, before any page of the shop is cached by
    // an earlier open: the first open of the day.
    msUnit(benchmark::RegisterBenchmark("ProductScreen/FirstOpen", BM_Open)->Iterations(1));
    msUnit(benchmark::RegisterBenchmark("ProductScreen/Open", BM_Open));
    for (const char* typed : {"b", "ba", "bas", "basmati", "zqzq"}) {
        const QString text = QString::fromLatin1(typed);
        msUnit(
            benchmark::RegisterBenchmark((std::string("ProductScreen/Keystroke/") + typed).c_str(),
                                         [text](benchmark::State& s) { BM_Keystroke(s, text); }));
    }
    for (const char* typed : {"", "b", "ba", "bas", "basmati", "zqzq", "zq"}) {
        const QString text = QString::fromLatin1(typed);
        msUnit(
            benchmark::RegisterBenchmark((std::string("ProductList/FirstPage/") + typed).c_str(),
                                         [text](benchmark::State& s) { BM_FirstPage(s, text); }));
    }
    msUnit(benchmark::RegisterBenchmark("ProductScreen/ClearSearch", BM_ClearSearch));
    msUnit(
        benchmark::RegisterBenchmark("ProductScreen/Scroll5000Lines", BM_ScrollFiveThousandLines));
    msUnit(benchmark::RegisterBenchmark("ProductScreen/Memory", BM_Memory)->Iterations(1));
    msUnit(benchmark::RegisterBenchmark("Before/Open", BM_Before_Open)->Iterations(3));
    for (const char* typed : {"b", "basmati"}) {
        const QString text = QString::fromLatin1(typed);
        msUnit(benchmark::RegisterBenchmark(
                   (std::string("Before/Keystroke/") + typed).c_str(),
                   [text](benchmark::State& s) { BM_Before_Keystroke(s, text); })
                   ->Iterations(3));
    }
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!useBenchShop())
        return 1;
    DBHelper db;
    g_db = &db;
    // A shop made before the migrations gets them here, once, as at a start
    // before sign-in: not a figure of opening the screen.
    QElapsedTimer once;
    once.start();
    db.initialize();
    std::fprintf(stderr, "database ready (upgraded if it was older) after %lld ms\n",
                 static_cast<long long>(once.elapsed()));

    showFirstWindow();
    registerAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_db = nullptr;
    return 0;
}

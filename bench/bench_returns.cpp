// The Sales Return screen on the large shop, driven through its real controls:
//   ORVANTA_BENCH_DB_DIR=/tmp/returns-run QT_QPA_PLATFORM=offscreen bench_returns
// Nothing is saved, but the first screen makes the invoice field's index on a
// shop made before it, so point it at a copy of the shop.
// Every benchmark reports the process's peak resident memory so far (peakMB).

#include "bench_shop.h"
#include "db/db_helper.h"
#include "platform/clock.h"
#include "screens/sales_return_page_simple.h"
#include "widgets/invoice_picker_field.h"
#include "widgets/product_scan_field.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <string>

using namespace orvanta;

namespace {

DBHelper* g_db = nullptr;

std::unique_ptr<SalesReturnPageSimple> openScreen() {
    auto page = std::make_unique<SalesReturnPageSimple>(*g_db, QStringLiteral("bench"), 1);
    page->resize(1400, 800);
    page->show();
    QCoreApplication::processEvents();
    return page;
}

// A screen with its window active, so the invoice field can take the focus.
std::unique_ptr<SalesReturnPageSimple> openActive() {
    std::unique_ptr<SalesReturnPageSimple> page = openScreen();
    page->activateWindow();
    if (!QTest::qWaitForWindowActive(page.get()))
        std::fprintf(stderr, "The window did not become active.\n");
    // Once shown, the screen puts the focus into the scan field; let it, first.
    if (!QTest::qWaitFor([&] { return page->scanField()->hasFocus(); }, 1000))
        std::fprintf(stderr, "The scan field did not take the focus.\n");
    page->invoiceField()
        ->findChild<QTimer*>(QStringLiteral("invoiceSearchDebounce"))
        ->setInterval(0);
    return page;
}

// From nothing to the screen on view with the walk-in customer chosen.
void BM_Returns_Open(benchmark::State& state) {
    for (auto _ : state) {
        std::unique_ptr<SalesReturnPageSimple> page = openScreen();
        state.PauseTiming();
        page.reset();
        state.ResumeTiming();
    }
    reportPeakMemory(state);
}

// What opening read before the invoice field searched: every product details
// row and the walk-in customer's invoice numbers.
void BM_Returns_Open_Before(benchmark::State& state) {
    for (auto _ : state) {
        const DbRows products = g_db->query(QStringLiteral(
            "SELECT productId, productName, barCodeNumber, sellingPrice, mrp, taxPercentage, "
            "taxId, discountPercentage, discountId, uom, productSupplierId, HSNCode, nonStock "
            "FROM productDetails"));
        const DbRows numbers = g_db->query(
            QStringLiteral("SELECT salesInvoiceId FROM salesMasters WHERE customerId = ? AND "
                           "salesInvoiceId <> '' ORDER BY salesInvoiceId DESC"),
            {1});
        benchmark::DoNotOptimize(products.size() + numbers.size());
    }
    reportPeakMemory(state);
}

// Clicking the empty invoice field: the customer's 50 newest invoices listed.
void BM_Returns_EnterInvoiceField(benchmark::State& state) {
    std::unique_ptr<SalesReturnPageSimple> page = openActive();
    InvoicePickerField* field = page->invoiceField();
    for (auto _ : state) {
        QTest::mouseClick(field, Qt::LeftButton);
        QCoreApplication::processEvents();
        state.PauseTiming();
        if (field->invoiceList()->count() == 0)
            state.SkipWithError("nothing listed");
        page->scanField()->setFocus();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    reportPeakMemory(state);
}

// Typing into the field and the list narrowed (the debounce set to 0).
void BM_Returns_Search(benchmark::State& state, const QString& text) {
    std::unique_ptr<SalesReturnPageSimple> page = openActive();
    InvoicePickerField* field = page->invoiceField();
    auto* debounce = field->findChild<QTimer*>(QStringLiteral("invoiceSearchDebounce"));
    field->setFocus();
    QCoreApplication::processEvents();
    int shown = 0;
    for (auto _ : state) {
        field->selectAll();
        QTest::keyClicks(field, text);
        while (debounce->isActive())
            QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        shown = field->invoiceList()->count();
        if (!field->invoiceList()->isVisible())
            state.SkipWithError("nothing listed");
    }
    state.counters["listed"] = shown;
    reportPeakMemory(state);
}

// The next page of the walk-in customer's invoices, "Show more invoices" clicked.
void BM_Returns_ShowMore(benchmark::State& state) {
    std::unique_ptr<SalesReturnPageSimple> page = openActive();
    InvoicePickerField* field = page->invoiceField();
    QListWidget* list = field->invoiceList();
    for (auto _ : state) {
        state.PauseTiming();
        page->scanField()->setFocus();
        QTest::mouseClick(field, Qt::LeftButton);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        QListWidgetItem* more = list->item(list->count() - 1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(more).center());
        QCoreApplication::processEvents();
    }
    state.counters["listed"] = list->count();
    reportPeakMemory(state);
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
    {
        // The first screen makes the invoice field's index a shop made before it lacks.
        QElapsedTimer first;
        first.start();
        openScreen();
        std::fprintf(stderr, "First screen (makes a missing index): %lld ms\n",
                     static_cast<long long>(first.elapsed()));
    }
    const auto walkIn = db.queryFirst(
        QStringLiteral("SELECT count(*) AS n FROM salesMasters WHERE customerId = 1"));
    std::fprintf(stderr, "Walk-in customer's invoices: %lld\n",
                 walkIn ? walkIn->value(QStringLiteral("n")).toLongLong() : 0LL);

    msUnit(benchmark::RegisterBenchmark("Returns/Open", BM_Returns_Open));
    msUnit(benchmark::RegisterBenchmark("Returns/Open/Before", BM_Returns_Open_Before));
    msUnit(benchmark::RegisterBenchmark("Returns/EnterInvoiceField", BM_Returns_EnterInvoiceField));
    msUnit(benchmark::RegisterBenchmark("Returns/ShowMore", BM_Returns_ShowMore));
    // A number's tail, a day, a month, an amount, and text matching nothing.
    for (const char* text : {"0042", "2025-06-15", "2025-06", "118.00", "zzzq"})
        msUnit(benchmark::RegisterBenchmark((std::string("Returns/Search/") + text).c_str(),
                                            BM_Returns_Search, QString::fromLatin1(text)));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_db = nullptr;
    return 0;
}

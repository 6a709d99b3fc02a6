// A year of the large shop's GST returns, read and written as the screen and
// the command line do it (GstReturns): the four quarters of 2025, and its
// twelve months, each read and exported as GSTR-1 and GSTR-3B into a scratch
// folder. The process's peak memory is reported beside the times.
#include "bench_shop.h"

#include "db/db_helper.h"
#include "gst/gst_returns.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <string>

using namespace orvanta;

namespace {

DBHelper* g_db = nullptr;

void exportPeriod(const GstPeriod& period, const QString& folder, benchmark::State& state) {
    Result<GstReturns> returns = GstReturns::prepare(*g_db, period);
    if (!returns) {
        static std::string message; // the benchmark keeps the pointer
        message = returns.error().message().toStdString();
        state.SkipWithError(message.c_str());
        return;
    }
    if (!returns->exportGstr1(folder) || !returns->exportGstr3b(folder))
        state.SkipWithError("the returns could not be written");
    benchmark::DoNotOptimize(returns->problems().size());
}

void BM_YearByQuarters(benchmark::State& state) {
    QTemporaryDir folder;
    for (auto _ : state)
        for (int quarter = 1; quarter <= 4; ++quarter)
            exportPeriod(GstPeriod::quarter(2025, quarter), folder.path(), state);
    reportPeakMemory(state);
}

void BM_YearByMonths(benchmark::State& state) {
    QTemporaryDir folder;
    for (auto _ : state)
        for (int month = 1; month <= 12; ++month)
            exportPeriod(GstPeriod::month(2025, month), folder.path(), state);
    reportPeakMemory(state);
}

void BM_BusiestMonthReadOnly(benchmark::State& state) {
    for (auto _ : state) {
        Result<GstReturns> returns = GstReturns::prepare(*g_db, GstPeriod::month(2025, 12));
        benchmark::DoNotOptimize(returns.has_value());
    }
    reportPeakMemory(state);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!useBenchShop())
        return 1;
    DBHelper db;
    g_db = &db;
    db.initialize();
    for (auto* b :
         {benchmark::RegisterBenchmark("GstReturns/Year/FourQuarters", BM_YearByQuarters),
          benchmark::RegisterBenchmark("GstReturns/Year/TwelveMonths", BM_YearByMonths),
          benchmark::RegisterBenchmark("GstReturns/December/Read", BM_BusiestMonthReadOnly)})
        b->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_db = nullptr;
    return 0;
}

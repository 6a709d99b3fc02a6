// The first start of a day on the large shop built by generate_shop: how long
// until the login window shows, how long the day's page check and backup then
// take behind it, and the longest the window's event loop was held up
// meanwhile. The "Before" group runs the check and the backup before the
// window, as start-up did before they moved off the window's thread.
// "BackupNow" measures the administrator's copy the same way.
//
//   ORVANTA_BENCH_DB_DIR=/tmp/orvanta-bench QT_QPA_PLATFORM=offscreen
//       bench_first_start --benchmark_repetitions=3
//
// Each run removes the day's backup it wrote, so every run is a first start.
// The window is drawn offscreen unless QT_QPA_PLATFORM says otherwise.

#include "app/backup_actions.h"
#include "app/orvanta_app.h"
#include "app/startup_notices.h"
#include "bench_shop.h"
#include "db/backup_writer.h"
#include "db/database_file.h"
#include "db/db_helper.h"
#include "db/statement.h"
#include "platform/clock.h"
#include "widgets/background_task.h"
#include "widgets/message_dialog.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <memory>

using namespace orvanta;

namespace {

QString g_path;

void removeTodaysBackup() {
    QFile::remove(database_file::dailyBackupPath(g_path, Clock::now().date()));
}

double msSince(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

// Runs the window's event loop until the task ends, with a tick every 10 ms:
// the longest gap between ticks is the longest the window could not answer.
double longestPauseUntilFinished(BackgroundTask* task) {
    QElapsedTimer sinceTick;
    sinceTick.start();
    double pause = 0;
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        pause = std::max(pause, msSince(sinceTick));
        sinceTick.restart();
    });
    ticks.start(10);
    QEventLoop loop;
    QObject::connect(task, &BackgroundTask::finished, &loop, &QEventLoop::quit);
    if (!task->isFinished())
        loop.exec();
    return std::max(pause, msSince(sinceTick));
}

// Start-up as main runs it: open, show the login window, the upkeep behind it.
void BM_FirstStartOfDay(benchmark::State& state) {
    double shown = 0, behind = 0, longestPause = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        auto db = std::make_unique<DBHelper>();
        db->initialize();
        auto window = std::make_unique<OrvantaApp>(*db);
        window->show();
        BackgroundTask* upkeep = StartupNotices::startDailyUpkeep(window.get(), *db);
        if (!QTest::qWaitForWindowExposed(window.get()))
            state.SkipWithError("the window was not shown");
        const double windowAt = msSince(clock);

        const double pause = longestPauseUntilFinished(upkeep);
        const double doneAt = msSince(clock);
        if (window->isHidden())
            state.SkipWithError("the page check failed");
        state.SetIterationTime(windowAt / 1000.0);
        shown += windowAt;
        behind += doneAt - windowAt;
        longestPause = std::max(longestPause, pause);

        state.PauseTiming();
        window.reset();
        db.reset();
        removeTodaysBackup();
        state.ResumeTiming();
    }
    const double runs = double(state.iterations());
    state.counters["window_ms"] = shown / runs;
    state.counters["upkeep_behind_ms"] = behind / runs;
    state.counters["longest_pause_ms"] = longestPause;
}

// The same work in the order start-up used before: the window waits for both.
void BM_FirstStartOfDayBefore(benchmark::State& state) {
    double shown = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        auto db = std::make_unique<DBHelper>();
        db->initialize();
        {
            SqliteConnection check(g_path);
            database_file::checkUsable(check.handle(), g_path, database_file::Depth::EveryPage);
        }
        BackupWriter(g_path).dailyBackup();
        auto window = std::make_unique<OrvantaApp>(*db);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            state.SkipWithError("the window was not shown");
        const double windowAt = msSince(clock);
        state.SetIterationTime(windowAt / 1000.0);
        shown += windowAt;

        state.PauseTiming();
        window.reset();
        db.reset();
        removeTodaysBackup();
        state.ResumeTiming();
    }
    state.counters["window_ms"] = shown / double(state.iterations());
}

// "Backup now" of the large shop into a folder on the same disk: how long the
// click holds the window, the copy behind it and the longest pause meanwhile.
void BM_BackupNow(benchmark::State& state) {
    DBHelper db;
    db.initialize();
    QWidget window;
    window.show();
    QTemporaryDir target(QFileInfo(g_path).dir().filePath(QStringLiteral("backup-now-XXXXXX")));
    BackupActions::setFolderPicker([&](QWidget*) { return target.path(); });
    double behind = 0, longestPause = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        BackgroundTask* task = BackupActions::backupNow(&window, db);
        const double returnedAt = msSince(clock);
        longestPause = std::max(longestPause, longestPauseUntilFinished(task));
        behind += msSince(clock) - returnedAt;
        state.SetIterationTime(returnedAt / 1000.0);

        state.PauseTiming();
        if (QDir(target.path()).entryList(QDir::Files).size() != 1)
            state.SkipWithError("no backup written");
        for (MessageDialog* message : window.findChildren<MessageDialog*>())
            delete message;
        for (const QString& file : QDir(target.path()).entryList(QDir::Files))
            QFile::remove(QDir(target.path()).filePath(file));
        state.ResumeTiming();
    }
    BackupActions::setFolderPicker({});
    state.counters["copy_behind_ms"] = behind / double(state.iterations());
    state.counters["longest_pause_ms"] = longestPause;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const std::optional<QString> folder = useBenchShop();
    if (!folder)
        return 1;
    g_path = QDir(*folder).filePath(QStringLiteral("BillingDB.db"));
    if (BackupWriter(g_path).dailyBackupExists()) {
        std::fprintf(stderr,
                     "The shop has a backup of today already; remove it to measure a "
                     "first start:\n%s\n",
                     qPrintable(database_file::dailyBackupPath(g_path, Clock::now().date())));
        return 1;
    }
    for (auto* b :
         {benchmark::RegisterBenchmark("FirstStartOfDay/Now", BM_FirstStartOfDay),
          benchmark::RegisterBenchmark("FirstStartOfDay/Before", BM_FirstStartOfDayBefore),
          benchmark::RegisterBenchmark("BackupNow", BM_BackupNow)})
        b->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

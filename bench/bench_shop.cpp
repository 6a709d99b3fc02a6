/*
 * Finds the shop a benchmark runs on from environment variables: a local folder, and a server
 * database if one is named. useBenchShop changes settings of the whole process, so it has to
 * succeed before a DBHelper is opened. openBenchServer builds on benchServer and turns an
 * exception into a result, which lets the caller tell a server nobody asked for from one that
 * failed.
 */
#include "bench_shop.h"

#include "db/db_error.h"
#include "db/db_helper.h"
#include "platform/console.h"
#include "platform/folders.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace orvanta {

std::optional<QString> benchShopFolder() {
    const QString folder =
        QDir(qEnvironmentVariable("ORVANTA_BENCH_DB_DIR", QStringLiteral("/tmp/orvanta-bench")))
            .absolutePath();
    // Only the file's presence is checked; whether it is a usable shop shows when it is opened.
    if (QFileInfo::exists(QDir(folder).filePath(QStringLiteral("BillingDB.db"))))
        return folder;
    std::fprintf(stderr,
                 "No BillingDB.db in %s.\nBuild one first: generate_shop %s\n"
                 "or point ORVANTA_BENCH_DB_DIR at a folder that holds one.\n",
                 folder.toUtf8().constData(), folder.toUtf8().constData());
    return std::nullopt;
}

std::optional<QString> useBenchShop() {
    const std::optional<QString> folder = benchShopFolder();
    if (folder) {
        setConsoleSink([](const QString&) {});
        Folders::setDocumentsOverride(*folder);
    }
    return folder;
}

std::optional<DatabaseSettings> benchServer() {
    const QString host = qEnvironmentVariable("ORVANTA_BENCH_PG_SOCKET");
    const QString database = qEnvironmentVariable("ORVANTA_BENCH_PG_DATABASE");
    // Both variables are needed; with one alone the server counts as not asked for.
    if (host.isEmpty() || database.isEmpty())
        return std::nullopt;
    DatabaseSettings settings;
    settings.backend = DatabaseSettings::Backend::Server;
    settings.server.host = host;
    settings.server.database = database;
    settings.server.user =
        qEnvironmentVariable("ORVANTA_BENCH_PG_USER", QStringLiteral("postgres"));
    settings.till = 1;
    return settings;
}

BenchServer openBenchServer(DBHelper& server) {
    const std::optional<DatabaseSettings> settings = benchServer();
    if (!settings)
        return BenchServer::NotAsked;
    try {
        server.openServer(*settings);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "The server copy could not be opened: %s\n",
                     errorText(e).toUtf8().constData());
        return BenchServer::Failed;
    }
    return BenchServer::Opened;
}

void reportPeakMemory(benchmark::State& state) {
    // Linux gives ru_maxrss in kilobytes, so 204800 becomes 200 MB. It is a high-water mark and
    // does not fall when memory is freed.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peakMB"] = double(usage.ru_maxrss) / 1024.0;
}

} // namespace orvanta

#pragma once

#include "db/database_settings.h"

#include <QString>

#include <optional>

namespace benchmark {
class State;
}

namespace orvanta {

// The folder of the large shop the benchmarks read (ORVANTA_BENCH_DB_DIR, by
// default /tmp/orvanta-bench), or none after telling how to build one.
std::optional<QString> benchShopFolder();

// Finds the large shop as above and makes it the program's documents folder,
// with the console lines silenced so they do not bury the figures.
std::optional<QString> useBenchShop();

// The same shop copied to a PostgreSQL database (orvanta --copy-to-server), for
// the benchmarks that put the two side by side: ORVANTA_BENCH_PG_SOCKET (the
// server's socket folder or host) and ORVANTA_BENCH_PG_DATABASE, signed in as
// ORVANTA_BENCH_PG_USER (postgres by default) as till 1. None when unset.
std::optional<DatabaseSettings> benchServer();

class DBHelper;
// Opens `server` as a till of the shop's server copy when benchServer() names
// one; a failure is printed.
enum class BenchServer { NotAsked, Opened, Failed };
BenchServer openBenchServer(DBHelper& server);

// The process's peak resident memory so far, as the counter "peakMB".
void reportPeakMemory(benchmark::State& state);

} // namespace orvanta

#pragma once

#include <QString>

#include <optional>

namespace orvanta {

// The folder of the large shop the benchmarks read (ORVANTA_BENCH_DB_DIR, by
// default /tmp/orvanta-bench), or none after telling how to build one.
std::optional<QString> benchShopFolder();

} // namespace orvanta

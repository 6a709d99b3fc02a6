#pragma once

#include <libpq-fe.h>

namespace orvanta::PgTypes {

// Type numbers from the server's catalogue (pg_type), stable across versions;
// 0 leaves a bound value's type for the server to infer.
constexpr Oid kUnknown = 0;
constexpr Oid kBool = 16;
constexpr Oid kBytea = 17;
constexpr Oid kInt8 = 20;
constexpr Oid kInt2 = 21;
constexpr Oid kInt4 = 23;
constexpr Oid kOid = 26;
constexpr Oid kFloat4 = 700;
constexpr Oid kFloat8 = 701;
constexpr Oid kNumeric = 1700;

} // namespace orvanta::PgTypes

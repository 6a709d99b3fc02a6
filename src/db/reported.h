#pragma once

#include "db/db_error.h"
#include "db/failure.h"
#include "platform/console.h"

#include <type_traits>

namespace orvanta {

namespace detail {
template <typename T> struct ResultValue { using type = T; };
template <typename T> struct ResultValue<Result<T>> { using type = T; };
} // namespace detail

// What an operation answers, as a Result: its own Result when it refuses by a
// rule, or its plain value.
template <typename Operation>
using ReportedResult = Result<typename detail::ResultValue<std::invoke_result_t<Operation>>::type>;

namespace detail {
template <typename Operation> ReportedResult<Operation> run(Operation& operation) {
    if constexpr (std::is_void_v<std::invoke_result_t<Operation>>) {
        operation();
        return {};
    } else {
        return operation();
    }
}
} // namespace detail

// Runs one operation at the data layer's edge. What it throws is printed after
// the operation's console line (the console keeps SQLite's detail) and comes back
// as a Failure: for a write, in the words a failed save shows; for a read, after
// `doing` ("The payments could not be read").
template <typename Operation>
ReportedResult<Operation> reported(const QString& failureLine, Operation&& operation) {
    try {
        return detail::run(operation);
    } catch (const std::exception& e) {
        console(failureLine + errorText(e));
        return std::unexpected(Failure::ofSave(e));
    }
}

template <typename Operation>
ReportedResult<Operation> reported(const QString& failureLine, const QString& doing,
                                   Operation&& operation) {
    try {
        return detail::run(operation);
    } catch (const std::exception& e) {
        console(failureLine + errorText(e));
        return std::unexpected(Failure::from(e, doing));
    }
}

} // namespace orvanta

#pragma once

#include "db/db_error.h"
#include "db/write_result.h"
#include "platform/console.h"

namespace orvanta {

// Runs an operation under the failure convention: on any error, print the
// operation's failure line followed by the error and answer `failure`.
template <typename Result, typename Operation>
Result attempt(const QString& failureLine, Result failure, Operation&& operation) {
    try {
        return operation();
    } catch (const std::exception& e) {
        console(failureLine + errorText(e));
        return failure;
    }
}

// The common case: writes and checks that answer false on failure.
template <typename Operation> bool attempt(const QString& failureLine, Operation&& operation) {
    return attempt<bool>(failureLine, false, std::forward<Operation>(operation));
}

// A write a screen reports: the operation answers whether it wrote (false for
// its own rule's refusal); an error prints the failure line and comes back in
// the shop's words.
template <typename Operation>
WriteResult attemptWrite(const QString& failureLine, Operation&& operation) {
    try {
        return operation() ? WriteResult::written() : WriteResult::refused();
    } catch (const std::exception& e) {
        console(failureLine + errorText(e));
        return WriteResult::failed(failureInWords(e));
    }
}

} // namespace orvanta

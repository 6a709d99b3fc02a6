#pragma once

#include <QString>

#include <exception>
#include <expected>
#include <type_traits>

namespace orvanta {

// How a failure leaves the data layer: what failed, in the shop's words, for the
// screen the user acts on; the cause, for the console; and its kind, for
// callers that act on it. Exceptions stay inside the data layer and are turned
// into a Failure at its boundary (`capture`).
struct Failure {
    enum class Kind {
        Busy,        // another window holds the database past the wait
        Unusable,    // the database is damaged or not the program's
        Refused,     // a rule of the shop's, or the program's own error
        NotFound,    // what was asked for is not there
        Io,          // the disk could not be read or written
        Unreachable, // the database server cannot be reached
        Denied,      // the database server turned the user or password down
    };

    Kind kind = Kind::Refused;
    QString what;
    QString cause;
    // The database server's error code, so a caller can retry a serialization
    // failure; empty for SQLite's failures.
    QString sqlState = {};

    // `doing` says what was being done ("The categories could not be read");
    // the shop's words for the store's trouble follow it.
    static Failure from(const std::exception& e, const QString& doing);
    // A failed save: what the shop is told a save could not do ("The disk is
    // full: nothing was saved. …").
    static Failure ofSave(const std::exception& e);
    // A rule turned the request down, in the words shown.
    static Failure refused(const QString& words) { return {Kind::Refused, words, words}; }
    // A rule of the operation's own turned the write down; the screen that asked
    // words it (renaming the walk-in customer reads "Operation failed").
    static Failure unworded(const QString& cause) { return {Kind::Refused, {}, cause}; }
    // The record asked for is not there (any more).
    static Failure notFound(const QString& what) { return {Kind::NotFound, what, what}; }
    bool isUnworded() const { return kind == Kind::Refused && what.isEmpty(); }
    // What the screen shows.
    QString message() const { return what; }
};

template <typename T> using Result = std::expected<T, Failure>;

// Runs a call into the data layer; what it throws comes back as a Failure.
template <typename Operation>
auto capture(const QString& doing, Operation&& operation)
    -> Result<std::invoke_result_t<Operation>> {
    using Value = std::invoke_result_t<Operation>;
    try {
        if constexpr (std::is_void_v<Value>) {
            operation();
            return {};
        } else {
            return operation();
        }
    } catch (const std::exception& e) {
        return std::unexpected(Failure::from(e, doing));
    }
}

} // namespace orvanta

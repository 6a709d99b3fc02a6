#pragma once

#include <QString>

#include <stdexcept>

namespace orvanta {

// Every failure of the data store, SQLite's or a business rule's, travels as a
// DbError whose text is what the console line and the screen show.
class DbError : public std::runtime_error {
public:
    // What the store itself ran into; Refusal covers rules and the program's own
    // errors, Database any SQLite failure the shop cannot act on, Unreachable
    // a database server that could not be reached or was lost on the way.
    enum class Cause {
        Refusal,
        Database,
        Busy,
        DiskFull,
        ReadOnly,
        DiskError,
        Damaged,
        Unreachable
    };

    explicit DbError(const QString& message, Cause cause = Cause::Refusal,
                     const QString& sqlState = QString())
        : std::runtime_error(message.toStdString()), m_message(message), m_cause(cause),
          m_sqlState(sqlState) {}
    const QString& message() const { return m_message; }
    Cause cause() const { return m_cause; }
    // A database server's five-character error code ("40001"); empty for SQLite
    // and the program's own errors.
    const QString& sqlState() const { return m_sqlState; }

private:
    QString m_message;
    Cause m_cause;
    QString m_sqlState;
};

// The text of any exception, for console lines and messages.
QString errorText(const std::exception& e);

// What a failed save tells the shop when the store could not write (busy, disk
// full, read-only, damaged): what happened, that nothing was saved, what to do.
// Empty for any other error.
QString storeFailureInWords(const std::exception& e);
// The same, or for any other error "Exception: " and its text.
QString failureInWords(const std::exception& e);

} // namespace orvanta

#pragma once

#include <QString>

namespace orvanta {

// The answer of a write that screens report: written (and committed), refused
// by a rule the operation checks itself, or failed with the failure in the
// shop's words.
class WriteResult {
public:
    static WriteResult written() { return WriteResult(true, {}); }
    static WriteResult refused() { return WriteResult(false, {}); }
    static WriteResult failed(const QString& words) { return WriteResult(false, words); }

    explicit operator bool() const { return m_written; }
    // Empty when written or refused.
    const QString& failure() const { return m_failure; }

private:
    WriteResult(bool written, QString failure)
        : m_written(written), m_failure(std::move(failure)) {}

    bool m_written;
    QString m_failure;
};

} // namespace orvanta

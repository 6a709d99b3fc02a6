#pragma once

#include "db/db_row.h"

#include <functional>
#include <memory>

struct pg_result;
typedef struct pg_result PGresult;

namespace orvanta {

// A server's answer to one statement, cleared when it goes out of scope.
class PgResult {
public:
    explicit PgResult(PGresult* result) : m_result(result) {}
    PGresult* handle() const { return m_result.get(); }
    explicit operator bool() const { return m_result != nullptr; }

    // The rows in the form SQLite's give them: integers and booleans as qint64,
    // floating and numeric values as double, bytea as QByteArray, null as an
    // invalid QVariant and every other type as its text. A later column of the
    // same name replaces the earlier value.
    DbRows rows() const;
    // The same, each column named as `spelt` answers for the server's name.
    DbRows rows(const std::function<QString(const QString&)>& spelt) const;
    // Rows a write changed.
    qint64 changedRows() const;
    // What the server says it did: "INSERT 0 1", "COMMIT", "ROLLBACK".
    QString commandTag() const;

private:
    struct Clear {
        void operator()(PGresult* result) const;
    };
    std::unique_ptr<PGresult, Clear> m_result;
};

} // namespace orvanta

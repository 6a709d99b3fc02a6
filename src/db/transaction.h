#pragma once

#include "db/db_error.h"
#include "db/pg/sql_state.h"

#include <QString>

#include <type_traits>

namespace orvanta {

class DBHelper;

// A write transaction taken on entry (SQLite's "BEGIN IMMEDIATE TRANSACTION",
// the server's "BEGIN"); "COMMIT" by commit(); "ROLLBACK" when left without a
// commit, on an early return or while an exception unwinds. Refuses
// (DbError, kRestoredElsewhere) once another window has restored a backup into
// the file.
class Transaction {
public:
    explicit Transaction(DBHelper& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

    // Runs `write` in a transaction and commits. On the server, a transaction
    // that failed only because another till's was in the way (a serialization
    // failure or deadlock) is run again from its start, a few times: each
    // attempt is all or nothing.
    template <typename Write> static auto run(DBHelper& db, Write&& write) -> decltype(write());

    static constexpr int kAttempts = 5;
    static const QString kRestoredElsewhere;

private:
    void rollback() noexcept;

    DBHelper& m_db;
    bool m_open = true;
};

template <typename Write> auto Transaction::run(DBHelper& db, Write&& write) -> decltype(write()) {
    for (int attempt = 1;; ++attempt) {
        try {
            Transaction transaction(db);
            if constexpr (std::is_void_v<decltype(write())>) {
                write();
                transaction.commit();
                return;
            } else {
                auto written = write();
                transaction.commit();
                return written;
            }
        } catch (const DbError& e) {
            if (attempt >= kAttempts || !SqlState::isRetryable(e.sqlState()))
                throw;
        }
    }
}

} // namespace orvanta

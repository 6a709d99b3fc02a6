#include "db/transaction.h"

#include "db/db_error.h"
#include "db/db_helper.h"

namespace orvanta {

const QString Transaction::kRestoredElsewhere =
    QStringLiteral("The data was restored from a backup in another window. Nothing was "
                   "saved: please sign in again.");

Transaction::Transaction(DBHelper& db) : m_db(db) {
    // IMMEDIATE takes the write lock at once, so a second window waits its turn
    // here (busy timeout) instead of failing half-way when it first writes.
    m_db.execute(QStringLiteral("BEGIN IMMEDIATE TRANSACTION"));
    // Data restored by another window is not what this window's screens show:
    // nothing is written into it until the user has signed in again.
    bool restored = false;
    try {
        restored = m_db.restoredElsewhere();
    } catch (...) {
        rollback();
        throw;
    }
    if (restored) {
        rollback();
        throw DbError(kRestoredElsewhere);
    }
}

void Transaction::rollback() noexcept {
    m_open = false;
    try {
        m_db.execute(QStringLiteral("ROLLBACK"));
    } catch (...) {
        // A failed rollback leaves SQLite to undo the transaction itself.
    }
}

Transaction::~Transaction() {
    if (m_open)
        rollback();
}

void Transaction::commit() {
    m_db.execute(QStringLiteral("COMMIT"));
    m_open = false;
}

} // namespace orvanta

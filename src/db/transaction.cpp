#include "db/transaction.h"

#include "db/db_helper.h"

namespace orvanta {

Transaction::Transaction(DBHelper& db) : m_db(db) {
    // IMMEDIATE takes the write lock at once, so a second window waits its turn
    // here (busy timeout) instead of failing half-way when it first writes.
    m_db.execute(QStringLiteral("BEGIN IMMEDIATE TRANSACTION"));
}

Transaction::~Transaction() {
    if (!m_open)
        return;
    try {
        m_db.execute(QStringLiteral("ROLLBACK"));
    } catch (...) {
        // A failed rollback leaves SQLite to undo the transaction itself.
    }
}

void Transaction::commit() {
    m_db.execute(QStringLiteral("COMMIT"));
    m_open = false;
}

} // namespace orvanta

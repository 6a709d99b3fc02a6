#include "db/transaction.h"

#include "db/db_helper.h"

namespace orvanta {

Transaction::Transaction(DBHelper& db) : m_db(db) {
    m_db.execute(QStringLiteral("BEGIN TRANSACTION"));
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

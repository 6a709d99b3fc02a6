#include "db/transaction.h"

#include "db/db_error.h"
#include "db/db_helper.h"

namespace orvanta {

const QString Transaction::kRestoredElsewhere =
    QStringLiteral("The data was restored from a backup in another window. Nothing was "
                   "saved: please sign in again.");

Transaction::Transaction(DBHelper& db) : m_db(db) {
    m_db.store().begin();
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
        m_db.store().rollback();
    } catch (...) {
        // A failed rollback leaves the database to undo the transaction itself.
    }
}

Transaction::~Transaction() {
    if (m_open)
        rollback();
}

void Transaction::commit() {
    m_db.store().commit();
    m_open = false;
}

} // namespace orvanta

#pragma once

#include <QString>

namespace orvanta {

class DBHelper;

// "BEGIN IMMEDIATE TRANSACTION" on entry; "COMMIT" by commit(); "ROLLBACK" when left
// without a commit, on an early return or while an exception unwinds. Refuses
// (DbError, kRestoredElsewhere) once another window has restored a backup into
// the file.
class Transaction {
public:
    explicit Transaction(DBHelper& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

    static const QString kRestoredElsewhere;

private:
    void rollback() noexcept;

    DBHelper& m_db;
    bool m_open = true;
};

} // namespace orvanta

#pragma once

namespace orvanta {

class PgConnection;

// "BEGIN" on entry; "COMMIT" by commit(); "ROLLBACK" when left without a
// commit, on an early return or while an exception unwinds. A commit the server
// turns into a rollback (a statement of the transaction had failed) throws.
class PgTransaction {
public:
    enum class Isolation { ReadCommitted, RepeatableRead, Serializable };

    explicit PgTransaction(PgConnection& connection,
                           Isolation isolation = Isolation::ReadCommitted);
    ~PgTransaction();
    PgTransaction(const PgTransaction&) = delete;
    PgTransaction& operator=(const PgTransaction&) = delete;

    void commit();

private:
    void rollback() noexcept;

    PgConnection& m_connection;
    bool m_open = true;
};

} // namespace orvanta

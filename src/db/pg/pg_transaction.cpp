#include "db/pg/pg_transaction.h"

#include "db/db_error.h"
#include "db/pg/pg_connection.h"
#include "db/pg/pg_result.h"

namespace orvanta {

namespace {
QString beginText(PgTransaction::Isolation isolation) {
    switch (isolation) {
    case PgTransaction::Isolation::RepeatableRead:
        return QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ");
    case PgTransaction::Isolation::Serializable:
        return QStringLiteral("BEGIN ISOLATION LEVEL SERIALIZABLE");
    case PgTransaction::Isolation::ReadCommitted:
        break;
    }
    return QStringLiteral("BEGIN");
}
} // namespace

PgTransaction::PgTransaction(PgConnection& connection, Isolation isolation)
    : m_connection(connection) {
    m_connection.execute(beginText(isolation));
}

PgTransaction::~PgTransaction() {
    if (m_open)
        rollback();
}

void PgTransaction::commit() {
    // Whatever COMMIT answers, the transaction is over.
    m_open = false;
    const PgResult result = m_connection.run(QStringLiteral("COMMIT"), {});
    // After a failed statement the server ends the transaction with a rollback
    // and answers COMMIT without an error, only its tag saying so.
    if (result.commandTag() != QLatin1String("COMMIT"))
        throw DbError(QStringLiteral("The transaction was rolled back: one of its statements had "
                                     "failed"));
}

void PgTransaction::rollback() noexcept {
    m_open = false;
    try {
        m_connection.execute(QStringLiteral("ROLLBACK"));
    } catch (...) {
        // A lost connection has rolled the transaction back on the server.
    }
}

} // namespace orvanta

/*
 * Converts a statement's placeholders once, on construction, then checks the number of values
 * before each run and leaves binding and server errors to PgConnection::run().
 */
#include "db/pg/pg_statement.h"

#include "db/db_error.h"
#include "db/pg/pg_connection.h"
#include "db/pg/pg_placeholders.h"
#include "db/pg/pg_result.h"

namespace orvanta {

PgStatement::PgStatement(PgConnection& connection, const QString& sql) : m_connection(connection) {
    PgPlaceholders::Converted converted = PgPlaceholders::convert(sql);
    // The spellings are not kept, so rows come back under the server's names.
    m_sql = std::move(converted.sql);
    m_parameterCount = converted.count;
}

void PgStatement::checkCount(const QVariantList& values) const {
    // A wrong count is caught before anything is sent.
    if (values.size() != m_parameterCount)
        throw DbError(QStringLiteral("Statement expects %1 values, %2 given")
                          .arg(m_parameterCount)
                          .arg(values.size()));
}

DbRows PgStatement::readAll(const QVariantList& values) {
    checkCount(values);
    return m_connection.run(m_sql, values).rows();
}

qint64 PgStatement::execute(const QVariantList& values) {
    checkCount(values);
    return m_connection.run(m_sql, values).changedRows();
}

} // namespace orvanta

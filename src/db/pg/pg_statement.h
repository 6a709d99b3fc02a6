#pragma once

#include "db/db_row.h"

#include <QString>
#include <QVariantList>

namespace orvanta {

class PgConnection;

// A statement for the server written with "?" placeholders, as the program's
// statements are; the "$n" form is worked out once. Every run binds its values:
// null as NULL, integers and booleans as bigint, floating values as double
// precision at full precision, QByteArray as bytea, anything else as text
// whose type the server takes from where it is used.
class PgStatement {
public:
    PgStatement(PgConnection& connection, const QString& sql);

    // All rows of a query with the given values.
    DbRows readAll(const QVariantList& values = {});
    // Runs a write with the given values; the rows it changed.
    qint64 execute(const QVariantList& values = {});

    const QString& serverSql() const { return m_sql; }

private:
    void checkCount(const QVariantList& values) const;

    PgConnection& m_connection;
    QString m_sql;
    int m_parameterCount = 0;
};

} // namespace orvanta

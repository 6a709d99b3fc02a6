#include "db/pg/server_schema.h"

#include "db/pg/pg_connection.h"

namespace orvanta {

Result<void> ServerSchema::create(PgConnection&) {
    const QString words = QStringLiteral("The server schema is not built yet");
    return std::unexpected(Failure{Failure::Kind::Unusable, words, words});
}

int ServerSchema::version(PgConnection& connection) {
    const DbRows rows = connection.query(
        QStringLiteral("SELECT to_regclass('serverschema') IS NOT NULL AS present"));
    if (rows.isEmpty() || !rows.first().value(QStringLiteral("present")).toLongLong())
        return 0;
    return int(connection.query(QStringLiteral("SELECT version FROM serverSchema"))
                   .value(0)
                   .value(QStringLiteral("version"))
                   .toLongLong());
}

QHash<QString, QString> ServerSchema::spellings() {
    return {};
}

} // namespace orvanta

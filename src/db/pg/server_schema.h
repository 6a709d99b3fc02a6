#pragma once

#include "db/failure.h"

#include <QHash>
#include <QString>

namespace orvanta {

class PgConnection;

// The shop's schema on its server database: assets/db/server_schema.sql, the
// tables, views, indexes and kept figures of a shop file brought up to the
// latest migration step, written for PostgreSQL. Its one-row table
// serverSchema holds that step's number.
class ServerSchema {
public:
    // Sets up an empty database in one transaction, under a lock, so two tills
    // starting together make it once: the second finds it made. A database that
    // already holds the schema (any version) is left as it is and answers
    // success; telling versions apart is the caller's. One holding tables or
    // views of another program is refused (Unusable) and left untouched.
    static Result<void> create(PgConnection& connection);

    // The migration step the database's schema corresponds to; 0 when it has
    // none. Errors propagate.
    static int version(PgConnection& connection);

    // The schema's names as the script spells them, by their lower-cased form
    // (the server's): rows read from the server are named so.
    static const QHash<QString, QString>& spellings();
};

} // namespace orvanta

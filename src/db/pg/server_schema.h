#pragma once

#include "db/failure.h"

#include <QHash>
#include <QString>

namespace orvanta {

class PgConnection;

// The shop's schema on the server (placeholder until the server script lands).
class ServerSchema {
public:
    static Result<void> create(PgConnection& connection);
    // The migration step the server's schema holds; 0 for an empty database.
    static int version(PgConnection& connection);
    // Lower-cased name → the schema's spelling.
    static QHash<QString, QString> spellings();
};

} // namespace orvanta

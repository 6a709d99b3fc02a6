#pragma once

#include "db/failure.h"
#include "db/pg/pg_connection_options.h"

#include <QString>

namespace orvanta {

// Which database this till works on, from the settings file: `database/url`
// absent or "sqlite:" is the documents folder's BillingDB.db; a
// "postgresql://USER@HOST:PORT/DBNAME" is the shop's server, signed in to with
// the password in the file `database/passwordFile` names (its owner's alone);
// `database/till` numbers this till, 1 to 99.
struct DatabaseSettings {
    enum class Backend { Sqlite, Server };

    Backend backend = Backend::Sqlite;
    QString sqliteFile;
    // With the password read from its file; never printed.
    PgConnectionOptions server;
    int till = 1;

    // A setting that cannot be used fails with words naming it and saying what
    // to write instead.
    static Result<DatabaseSettings> read();
    // The server a "postgresql://USER@HOST:PORT/DBNAME" names, with the password
    // from the file the settings' `database/passwordFile` names.
    static Result<PgConnectionOptions> serverAt(const QString& url);

    static constexpr int kLastTill = 99;
};

} // namespace orvanta

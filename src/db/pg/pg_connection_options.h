#pragma once

#include <QString>

namespace orvanta {

// Where the shop's database server is and who signs in to it. The password is
// held in memory only and never printed.
struct PgConnectionOptions {
    // A host name or address, or a folder holding the server's Unix socket.
    QString host;
    int port = 5432;
    QString user;
    QString database;
    QString password;
    // A till gives up on a server it cannot reach instead of freezing.
    int connectTimeoutSeconds = 5;
    int statementTimeoutMs = 10000;

    // The host and port as the shop's words name them; a socket folder alone.
    QString address() const {
        return host.startsWith(QLatin1Char('/')) ? host
                                                 : host + QLatin1Char(':') + QString::number(port);
    }
};

} // namespace orvanta

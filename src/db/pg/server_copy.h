#pragma once

#include "db/failure.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace orvanta {

class PgConnection;

// What a copy of a shop's file into its server database did.
struct CopyReport {
    struct Table {
        QString name; // as the file names it
        qint64 rows = 0;
    };
    // In the file's order.
    QList<Table> tables;
    // Tables of the file the server database does not have: left out.
    QStringList skipped;
    // Figures the server sums again from the copied lines.
    QStringList summed;

    qint64 rows() const;
};

// Copies every row of a shop's SQLite file into an empty server database that
// holds the shop's schema already (the same table and column names, in any
// case). The tables and columns come from the file's catalogue; SQLite's own
// tables and full-text tables are not the shop's data. Everything happens in
// one server transaction: the rows in batches of multi-row inserts, then each
// table's row count and the totals of its money and quantity columns are
// compared on both sides, the key sequences set past the highest copied key,
// and only then is it committed. Any failure or difference leaves the server
// database as it was.
class ServerCopy {
public:
    // Rows per insert; fewer when a table has so many columns that the
    // statement would pass the server's limit of bound values.
    static constexpr int kRowsPerInsert = 1000;

    ServerCopy(QString sqliteFile, PgConnection& server);

    Result<CopyReport> run();

private:
    QString m_file;
    PgConnection& m_server;
};

} // namespace orvanta

/*
 * Runs the command-line copy of the shop's database file into a server database. The steps go from
 * cheap to lasting: read the address, find the file, connect, create the schema if the database is
 * empty, then copy. The first step that fails writes its message to `err` and ends the run with
 * kFailed, so nothing on the server is touched before the address and the file have been checked.
 * On success the report goes to `out`.
 */
#include "db/pg/copy_to_server_command.h"

#include "db/database_settings.h"
#include "db/pg/pg_connection.h"
#include "db/pg/server_copy.h"
#include "db/pg/server_schema.h"
#include "platform/folders.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace orvanta {

namespace {

const QString kOption = QStringLiteral("--copy-to-server");

// The URL after the option, as "--copy-to-server URL" or "--copy-to-server=URL".
QString urlIn(const QStringList& arguments) {
    // The first occurrence of the option wins. When it is the last argument, value(i + 1) gives an
    // empty string, which run answers with the usage line.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == kOption)
            return arguments.value(i + 1);
        if (argument.startsWith(kOption + QLatin1Char('=')))
            return argument.mid(kOption.size() + 1);
    }
    return QString();
}

} // namespace

// True even when the address is missing, so that run can explain what to write. The two spellings
// accepted here must stay the same as in urlIn.
bool CopyToServerCommand::asked(const QStringList& arguments) {
    return std::any_of(arguments.begin(), arguments.end(), [](const QString& argument) {
        return argument == kOption || argument.startsWith(kOption + QLatin1Char('='));
    });
}

int CopyToServerCommand::run(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    const QString url = urlIn(arguments);
    // Text starting with "--" is the next option, taken up because the address was left out.
    if (url.isEmpty() || url.startsWith(QLatin1String("--"))) {
        err << "Write the server database's address after " << kOption
            << ": orvanta --copy-to-server postgresql://USER@HOST:PORT/DBNAME\n";
        return kFailed;
    }
    const QString file = Folders::databaseFile();
    if (!QFileInfo::exists(file)) {
        err << "There is no shop database at " << QDir::toNativeSeparators(file) << "\n";
        return kFailed;
    }
    const Result<PgConnectionOptions> server = DatabaseSettings::serverAt(url);
    if (!server) {
        err << server.error().message() << "\n";
        return kFailed;
    }
    const Result<std::unique_ptr<PgConnection>> connection = PgConnection::open(*server);
    if (!connection) {
        err << connection.error().message() << "\n";
        return kFailed;
    }
    // A new, empty database gets the shop's schema first; one that has tables
    // is copied into as it is, where they match.
    const Result<bool> empty =
        capture(QStringLiteral("The server database could not be read"), [&] {
            // One row is enough to know that the database is not empty. Tables in schemas other
            // than the current one don't count.
            return (*connection)
                ->query(QStringLiteral("SELECT 1 FROM information_schema.tables WHERE table_schema "
                                       "= current_schema() LIMIT 1"))
                .isEmpty();
        });
    if (!empty) {
        err << empty.error().message() << "\n";
        return kFailed;
    }
    // After a copy that failed later on, a new run finds these tables and goes straight to
    // copying.
    if (*empty) {
        if (const Result<void> made = ServerSchema::create(**connection); !made) {
            err << made.error().message() << "\n";
            return kFailed;
        }
    }
    const Result<CopyReport> report = ServerCopy(file, **connection).run();
    if (!report) {
        err << report.error().message() << "\n";
        return kFailed;
    }
    for (const CopyReport::Table& table : report->tables)
        out << table.name << ": " << table.rows << (table.rows == 1 ? " row" : " rows") << "\n";
    for (const QString& table : report->skipped)
        out << table << ": not in the server database, left out\n";
    for (const QString& table : report->summed)
        out << table << ": summed again by the server from the copied lines\n";
    out << "Copied " << report->rows() << " rows into " << server->database << " on "
        << server->address() << "\n";
    return kCopied;
}

} // namespace orvanta

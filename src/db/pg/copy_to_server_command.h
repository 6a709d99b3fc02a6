#pragma once

#include <QStringList>
#include <QTextStream>

namespace orvanta {

// Moving a shop to its server database, without a window:
//   orvanta --copy-to-server postgresql://USER@HOST:PORT/DBNAME
// copies the documents folder's BillingDB.db into that empty database (see
// ServerCopy), signed in with the password in the file the settings'
// `database/passwordFile` names. Prints a line a table and what was copied, or
// why nothing was.
class CopyToServerCommand {
public:
    static constexpr int kCopied = 0;
    static constexpr int kFailed = 1;

    static bool asked(const QStringList& arguments);
    static int run(const QStringList& arguments, QTextStream& out, QTextStream& err);
};

} // namespace orvanta

#pragma once

#include <QHash>
#include <QString>

namespace orvanta {

// The program writes its statements with SQLite's "?" placeholders; the server
// numbers them. A "?" inside a quoted text, a quoted name or a comment is text.
// LIKE keeps SQLite's meaning, case-insensitive, as ILIKE. The server folds
// unquoted names to lower case; how the statement spelt them is kept, so its
// rows can be read by the names the program wrote.
class PgPlaceholders {
public:
    struct Converted {
        QString sql;
        int count = 0;
        // Lower-cased name → as written, for the names written in mixed case.
        QHash<QString, QString> spellings;
    };

    static Converted convert(const QString& sql);
};

} // namespace orvanta

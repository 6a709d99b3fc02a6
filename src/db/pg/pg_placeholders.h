#pragma once

#include <QString>

namespace orvanta {

// The program writes its statements with SQLite's "?" placeholders; the server
// numbers them. A "?" inside a quoted text, a quoted name or a comment is text.
class PgPlaceholders {
public:
    struct Converted {
        QString sql;
        int count = 0;
    };

    static Converted convert(const QString& sql);
};

} // namespace orvanta

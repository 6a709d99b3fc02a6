/*
 * Rewrites a statement in the program's form into the server's, in one pass from left to right.
 * The scan recognises quoted parts, comments and dollar quotes and copies them whole, so that what
 * looks like a placeholder or a keyword inside them is left alone. Outside them it numbers the
 * placeholders, turns LIKE into ILIKE and notes names in mixed case. A part left unclosed is
 * copied to the end of the text.
 */
#include "db/pg/pg_placeholders.h"

namespace orvanta {

namespace {

bool isTagCharacter(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// The length of a dollar quote's opening tag ("$$" or "$body$") at `at`, or 0.
qsizetype dollarTagLength(const QString& sql, qsizetype at) {
    // "$1" is a parameter, and "a$b" part of a name, not a quote.
    if (at > 0 && isTagCharacter(sql.at(at - 1)))
        return 0;
    // For "$$" the scan stops at once and the length is 2; for "$body$" at the start of a text
    // `end` goes from 1 to 5 and the length is 6.
    qsizetype end = at + 1;
    if (end < sql.size() && sql.at(end).isDigit())
        return 0;
    while (end < sql.size() && isTagCharacter(sql.at(end)))
        ++end;
    return end < sql.size() && sql.at(end) == QLatin1Char('$') ? end - at + 1 : 0;
}

} // namespace

PgPlaceholders::Converted PgPlaceholders::convert(const QString& sql) {
    Converted converted;
    converted.sql.reserve(sql.size() + 16);
    qsizetype i = 0;
    const qsizetype n = sql.size();
    // Copies through the end of a quoted part whose closing character is `close`;
    // a doubled closing character stays inside it.
    auto copyQuoted = [&](QChar close) {
        // The opening character is copied first, or the loop would take it for the closing one.
        converted.sql += sql.at(i++);
        while (i < n) {
            const QChar c = sql.at(i++);
            converted.sql += c;
            if (c == close) {
                if (i < n && sql.at(i) == close) {
                    converted.sql += sql.at(i++);
                    continue;
                }
                return;
            }
        }
    };
    while (i < n) {
        const QChar c = sql.at(i);
        const QChar next = i + 1 < n ? sql.at(i + 1) : QChar();
        // Tested before plain quotes and words: taken as a word, the E would leave its text to
        // copyQuoted(), which would end it at the quote in "\'".
        if ((c == QLatin1Char('E') || c == QLatin1Char('e')) && next == QLatin1Char('\'') &&
            (i == 0 || !isTagCharacter(sql.at(i - 1)))) {
            // E'…' takes backslash escapes: "\'" does not close it.
            converted.sql += c;
            converted.sql += next;
            i += 2;
            while (i < n) {
                const QChar d = sql.at(i++);
                converted.sql += d;
                if (d == QLatin1Char('\\') && i < n) {
                    converted.sql += sql.at(i++);
                } else if (d == QLatin1Char('\'')) {
                    if (i < n && sql.at(i) == QLatin1Char('\'')) {
                        converted.sql += sql.at(i++);
                        continue;
                    }
                    break;
                }
            }
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            copyQuoted(c);
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            const qsizetype end = sql.indexOf(QLatin1Char('\n'), i);
            const qsizetype stop = end < 0 ? n : end;
            converted.sql += QStringView(sql).mid(i, stop - i);
            i = stop;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            // The server's block comments nest.
            int depth = 0;
            do {
                if (sql.mid(i, 2) == QLatin1String("/*")) {
                    ++depth;
                    converted.sql += QLatin1String("/*");
                    i += 2;
                } else if (sql.mid(i, 2) == QLatin1String("*/")) {
                    --depth;
                    converted.sql += QLatin1String("*/");
                    i += 2;
                } else {
                    converted.sql += sql.at(i++);
                }
            } while (depth > 0 && i < n);
        } else if (c == QLatin1Char('$') && dollarTagLength(sql, i) > 0) {
            const QString tag = sql.mid(i, dollarTagLength(sql, i));
            // The search starts behind the opening tag, which would otherwise match itself.
            const qsizetype close = sql.indexOf(tag, i + tag.size());
            const qsizetype stop = close < 0 ? n : close + tag.size();
            converted.sql += QStringView(sql).mid(i, stop - i);
            i = stop;
        } else if (c == QLatin1Char('?')) {
            // Numbers start at 1 and follow the order of the text, which is the order the values
            // must be given in.
            converted.sql += QLatin1Char('$') + QString::number(++converted.count);
            ++i;
        } else if ((c.isLetter() || c == QLatin1Char('_')) &&
                   (i == 0 || !isTagCharacter(sql.at(i - 1)))) {
            // The whole word is taken, so "Unlike" is not mistaken for LIKE. "SELECT BillNo FROM
            // Bills" notes billno as BillNo and bills as Bills; of two mixed-case spellings of one
            // name the later stays.
            qsizetype end = i + 1;
            while (end < n && isTagCharacter(sql.at(end)))
                ++end;
            const QString word = sql.mid(i, end - i);
            const QString lower = word.toLower();
            if (lower == QLatin1String("like"))
                converted.sql += QLatin1String("ILIKE");
            else
                converted.sql += word;
            // Keywords are written in capitals; names in mixed case.
            if (lower != word && word.toUpper() != word)
                converted.spellings.insert(lower, word);
            i = end;
        } else {
            converted.sql += c;
            ++i;
        }
    }
    return converted;
}

} // namespace orvanta

/*
 * Sets up the shop's schema on a PostgreSQL database from an SQL script kept as an asset, and
 * tells which step of it a database holds. Setting up cuts the script into single statements and
 * runs them in one transaction, once a lock is held and two checks, in this order, find no schema
 * and no other tables or views. The same script also supplies the names in their written spelling.
 */
#include "db/pg/server_schema.h"

#include "db/pg/pg_placeholders.h"

#include "db/pg/pg_connection.h"
#include "db/pg/pg_transaction.h"
#include "platform/folders.h"

#include <QStringList>

#include <algorithm>

namespace orvanta {

namespace {

const QString kScriptAsset = QStringLiteral("assets/db/server_schema.sql");

// The advisory lock the tills' first connections take while one of them sets
// the database up ("Orvanta" in ASCII).
constexpr qint64 kSetUpLock = 0x4f7276616e7461;

bool isNameCharacter(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// The script's statements, its comments left out. A ';' ends a statement only
// outside quoted text, quoted names, dollar-quoted bodies and comments. The
// server runs one statement per call when values may be bound.
QStringList statementsOf(const QString& script) {
    QStringList statements;
    QString current;
    const qsizetype n = script.size();
    qsizetype i = 0;
    auto finish = [&] {
        const QString statement = current.trimmed();
        if (!statement.isEmpty())
            statements.append(statement);
        current.clear();
    };
    while (i < n) {
        const QChar c = script.at(i);
        const QChar next = i + 1 < n ? script.at(i + 1) : QChar();
        if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            const qsizetype end = script.indexOf(QLatin1Char('\n'), i);
            // Stops on the line break, not past it: the next round copies it, so the words before
            // the comment and on the next line stay apart.
            i = end < 0 ? n : end;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            int depth = 0;
            do {
                if (QStringView(script).mid(i, 2) == QLatin1String("/*")) {
                    ++depth;
                    i += 2;
                } else if (QStringView(script).mid(i, 2) == QLatin1String("*/")) {
                    --depth;
                    i += 2;
                } else {
                    ++i;
                }
            } while (depth > 0 && i < n);
            current += QLatin1Char(' ');
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A doubled closing quote stays inside.
            qsizetype end = i + 1;
            while (end < n) {
                if (script.at(end) == c) {
                    if (end + 1 < n && script.at(end + 1) == c) {
                        end += 2;
                        continue;
                    }
                    break;
                }
                ++end;
            }
            // Takes in the closing quote; when there is none, end is already n and the cut stays
            // within the script.
            const qsizetype stop = std::min(end + 1, n);
            current += QStringView(script).mid(i, stop - i);
            i = stop;
        } else if (c == QLatin1Char('$') && (i == 0 || !isNameCharacter(script.at(i - 1)))) {
            // For "$body$" at position 0, tagEnd stops at 5 and the tag is all six characters;
            // "$$" is a tag of two. A digit cannot start a tag, so in "$1" the '$' is copied
            // alone.
            qsizetype tagEnd = i + 1;
            while (tagEnd < n && isNameCharacter(script.at(tagEnd)) &&
                   !(tagEnd == i + 1 && script.at(tagEnd).isDigit()))
                ++tagEnd;
            if (tagEnd < n && script.at(tagEnd) == QLatin1Char('$')) {
                const QString tag = script.mid(i, tagEnd - i + 1);
                const qsizetype close = script.indexOf(tag, tagEnd + 1);
                const qsizetype stop = close < 0 ? n : close + tag.size();
                current += QStringView(script).mid(i, stop - i);
                i = stop;
            } else {
                current += c;
                ++i;
            }
        } else if (c == QLatin1Char(';')) {
            finish();
            ++i;
        } else {
            current += c;
            ++i;
        }
    }
    finish();
    return statements;
}

// Tables or views of someone else's in the schema the program would use.
bool holdsOtherObjects(PgConnection& connection) {
    return !connection
                .query(QStringLiteral(
                    "SELECT 1 FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace s ON "
                    "s.oid = c.relnamespace WHERE s.nspname = current_schema() AND c.relkind "
                    "IN ('r', 'p', 'v', 'm', 'f') LIMIT 1"))
                .isEmpty();
}

} // namespace

Result<void> ServerSchema::create(PgConnection& connection) {
    // The outer Result carries a failure that capture reports, the inner one the callback's own
    // answer, such as the refusal.
    const Result<Result<void>> made = capture(
        QStringLiteral("The shop's database could not be set up on the server"),
        [&]() -> Result<void> {
            const QString script = QString::fromUtf8(Assets::load(kScriptAsset));
            PgTransaction transaction(connection);
            // PostgreSQL holds this lock until the transaction ends, so a till that waited here
            // makes the checks below after the other has finished.
            connection.query(QStringLiteral("SELECT pg_advisory_xact_lock(?)"), {kSetUpLock});
            if (version(connection) > 0)
                return {};
            // Asked only after version() gave 0, since the shop's own tables would count here too.
            if (holdsOtherObjects(connection)) {
                const QString words = QStringLiteral(
                    "The server database holds another program's tables, so Orvanta left it "
                    "as it is. Give Orvanta an empty database of its own in database/url.");
                return std::unexpected(Failure{Failure::Kind::Unusable, words, words});
            }
            for (const QString& statement : statementsOf(script))
                connection.execute(statement);
            // Reached only when each statement has run; both earlier returns leave without
            // committing.
            transaction.commit();
            return {};
        });
    if (!made)
        return std::unexpected(made.error());
    return *made;
}

const QHash<QString, QString>& ServerSchema::spellings() {
    // Built on the first call and kept from then on, so the returned reference stays valid for
    // later callers.
    static const QHash<QString, QString> spelt =
        PgPlaceholders::convert(QString::fromUtf8(Assets::load(kScriptAsset))).spellings;
    return spelt;
}

int ServerSchema::version(PgConnection& connection) {
    // to_regclass gives null for an absent table, where selecting from it would raise an error and
    // abort the transaction create() is in.
    const DbRows present = connection.query(
        QStringLiteral("SELECT to_regclass('serverschema') IS NOT NULL AS present"));
    if (present.isEmpty() || present.first().value(QStringLiteral("present")).toLongLong() == 0)
        return 0;
    const DbRows rows =
        connection.query(QStringLiteral("SELECT max(version) AS version FROM serverSchema"));
    // max() over an empty table still gives one row, holding null, which toInt() turns into 0.
    return rows.isEmpty() ? 0 : rows.first().value(QStringLiteral("version")).toInt();
}

} // namespace orvanta

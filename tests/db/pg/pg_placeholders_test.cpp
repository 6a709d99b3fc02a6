/*
 * Checks, without a running server, how statements written with question marks are turned into
 * PostgreSQL's numbered form, and which server versions are accepted. Each table of cases goes
 * through one loop that prints the statement or version beside a failed check, so the case can be
 * told. A conversion yields three things, all tested here: the rewritten text, the number of
 * placeholders and a map of mixed-case names.
 */
#include "db/pg/pg_connection.h"
#include "db/pg/pg_placeholders.h"

#include <gtest/gtest.h>

using namespace orvanta;

TEST(PgPlaceholders, NumbersEveryPlaceholderOutsideQuotesAndComments) {
    struct Case {
        const char* sql;
        const char* expected;
        int count;
    };
    // Numbers run from 1 in the order the placeholders stand: "? -- why?\n, ?" gives $1 and $2,
    // and the question mark in the comment takes none. A nested block comment ends only at its
    // outer close, a dollar quote only at its own tag, and an unclosed quote runs to the end of
    // the text.
    const Case cases[] = {
        {"SELECT 1", "SELECT 1", 0},
        {"SELECT ?", "SELECT $1", 1},
        {"INSERT INTO t VALUES (?,?, ?)", "INSERT INTO t VALUES ($1,$2, $3)", 3},
        {"SELECT '?' , ?", "SELECT '?' , $1", 1},
        {"SELECT 'it''s ?', ?", "SELECT 'it''s ?', $1", 1},
        {"SELECT '', ?", "SELECT '', $1", 1},
        {"SELECT \"a?\" FROM t WHERE x = ?", "SELECT \"a?\" FROM t WHERE x = $1", 1},
        {"SELECT \"a\"\"?\" , ?", "SELECT \"a\"\"?\" , $1", 1},
        {"SELECT ? -- why?\n, ?", "SELECT $1 -- why?\n, $2", 2},
        {"SELECT ? -- last?", "SELECT $1 -- last?", 1},
        {"SELECT /* a? /* b? */ c? */ ?", "SELECT /* a? /* b? */ c? */ $1", 1},
        {"SELECT 5-?", "SELECT 5-$1", 1},
        {"SELECT E'\\'?', ?", "SELECT E'\\'?', $1", 1},
        {"SELECT e'a''?\\\\', ?", "SELECT e'a''?\\\\', $1", 1},
        {"SELECT name'?', ?", "SELECT name'?', $1", 1},
        {"DO $$ BEGIN PERFORM '?'; END $$; SELECT ?", "DO $$ BEGIN PERFORM '?'; END $$; SELECT $1",
         1},
        {"SELECT $body$ ? $x$ ? $body$, ?", "SELECT $body$ ? $x$ ? $body$, $1", 1},
        {"SELECT 'unclosed ?", "SELECT 'unclosed ?", 0},
        {"SELECT 'ज़ीरो ?', ?", "SELECT 'ज़ीरो ?', $1", 1},
        // SQLite's LIKE ignores case; the server's ILIKE does the same.
        {"SELECT a FROM t WHERE a LIKE ? AND b like 'LIKE'",
         "SELECT a FROM t WHERE a ILIKE $1 AND b ILIKE 'LIKE'", 1},
        {"SELECT likes, unlike, a NOT LIKE ?", "SELECT likes, unlike, a NOT ILIKE $1", 1},
    };
    for (const Case& c : cases) {
        const PgPlaceholders::Converted converted =
            PgPlaceholders::convert(QString::fromUtf8(c.sql));
        // Text and count are checked apart, as a count that is off would not show in the text.
        EXPECT_EQ(converted.sql, QString::fromUtf8(c.expected)) << c.sql;
        EXPECT_EQ(converted.count, c.count) << c.sql;
    }
}

TEST(PgServerVersion, RefusesServersOlderThanThirteenNamingTheVersionFound) {
    struct Case {
        int version;
        bool accepted;
        const char* named; // the version text the refusal names
    };
    // From PostgreSQL 10 on the number is major * 10000 + minor, so 130013 is 13.13; before that
    // it had three parts, so 90624 is 9.6.24. 120017 and 130000 stand on either side of the limit.
    const Case cases[] = {
        {90624, false, "9.6.24"}, {120017, false, "12.17"}, {130000, true, "13.0"},
        {130013, true, "13.13"},  {150004, true, "15.4"},   {170000, true, "17.0"},
        {0, false, "unknown"},
    };
    for (const Case& c : cases) {
        const Result<void> checked = PgConnection::checkServerVersion(c.version);
        EXPECT_EQ(bool(checked), c.accepted) << c.version;
        if (c.version > 0) {
            EXPECT_EQ(PgConnection::versionText(c.version), QString::fromLatin1(c.named));
        }
        if (!checked) {
            EXPECT_EQ(checked.error().kind, Failure::Kind::Unusable);
            // The semicolon ends the version in the words looked for, so a text cut short, such as
            // 12.1 for 12.17, does not pass.
            EXPECT_TRUE(checked.error().what.contains(
                QStringLiteral("PostgreSQL %1;").arg(QString::fromLatin1(c.named))))
                << checked.error().what.toStdString();
            EXPECT_TRUE(checked.error().what.contains(QLatin1String("PostgreSQL 13 or newer")));
        }
    }
}

TEST(PgPlaceholders, KeepsHowMixedCaseNamesWereSpelt) {
    const PgPlaceholders::Converted converted = PgPlaceholders::convert(QStringLiteral(
        "SELECT salesInvoiceId, SUM(x) AS totalPaid, plain, \"Quoted\" FROM salesMasters "
        "WHERE note = 'NotAName'"));
    // The keys are lower case because the server folds unquoted names that way; the values give
    // back the statement's spelling.
    EXPECT_EQ(converted.spellings.value(QStringLiteral("salesinvoiceid")),
              QStringLiteral("salesInvoiceId"));
    EXPECT_EQ(converted.spellings.value(QStringLiteral("totalpaid")), QStringLiteral("totalPaid"));
    EXPECT_EQ(converted.spellings.value(QStringLiteral("salesmasters")),
              QStringLiteral("salesMasters"));
    // A name without capitals loses nothing by folding, text in single quotes is no name, and the
    // server keeps a double-quoted name as written, so none of them has an entry.
    EXPECT_FALSE(converted.spellings.contains(QStringLiteral("plain")));
    EXPECT_FALSE(converted.spellings.contains(QStringLiteral("notaname")));
    EXPECT_FALSE(converted.spellings.contains(QStringLiteral("quoted")));
}

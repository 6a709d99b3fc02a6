/*
 * Runs the PostgreSQL connection against a real test server and checks that it behaves as the
 * SQLite side does: the same value types, the same "?" placeholders and rollback when a
 * transaction is left. It also covers how server errors, timeouts, lost connections, conflicts and
 * refused sign-ins are reported. Most tests open one connection and work in temporary tables,
 * which belong to that session and vanish with it. Tests about two sessions open two connections.
 * Errors are read either from a caught DbError or from the Failure that capture() and open()
 * return.
 */
#include "db/db_error.h"
#include "db/pg/pg_connection.h"
#include "db/pg/pg_statement.h"
#include "db/pg/pg_transaction.h"
#include "db/pg/sql_state.h"
#include "support/pg_test_server.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cmath>
#include <limits>

using namespace orvanta;

namespace {

class PgConnectionTest : public orvanta::test::PgServerTest {
protected:
    // A table both connections of a test see, its name this process's own.
    static QString sharedTable() {
        // Temporary tables are private to a session, so two connections need a real table. The
        // process id keeps test processes running side by side from dropping each other's.
        return QStringLiteral("shared_%1").arg(QCoreApplication::applicationPid());
    }
};

TEST_F(PgConnectionTest, EachBoundValueComesBackAsSqliteWouldGiveIt) {
    const std::unique_ptr<PgConnection> db = connect();
    // The pointer is null when no connection was made, so the test must stop here before using it.
    ASSERT_TRUE(db);
    // All 256 byte values include zero, the quote and the backslash, which would break a transfer
    // as plain, unescaped text.
    QByteArray everyByte;
    for (int i = 0; i < 256; ++i)
        everyByte.append(char(i));
    // The values sit where a conversion would lose something: -9007199254740993 is one beyond 2^53
    // and has no exact double, 0.1 + 0.2 needs 17 digits to come back the same, and an empty text
    // must stay text and not turn into NULL.
    const QVariant cases[] = {
        QVariant(),
        QVariant(qint64(-9007199254740993)),
        QVariant(std::numeric_limits<qint64>::max()),
        QVariant(0.1 + 0.2),
        QVariant(1.0 / 3.0),
        QVariant(-1e-300),
        QVariant(-std::numeric_limits<double>::infinity()),
        QVariant(QString::fromUtf8("₹ 1,250 — नमस्ते ✓ 'quoted' ?")),
        QVariant(QString()),
        QVariant(everyByte),
    };
    for (const QVariant& value : cases) {
        const DbRows rows = db->query(QStringLiteral("SELECT ? AS v"), {value});
        ASSERT_EQ(rows.size(), 1);
        const QVariant read = rows.first().value(QStringLiteral("v"));
        // The type is compared separately because QVariant can call an integer and a double equal.
        EXPECT_EQ(read.typeId(), value.typeId()) << value.toString().toStdString();
        EXPECT_EQ(read, value) << value.toString().toStdString();
    }
    // Integers of any width and booleans bind as integers, as SQLite stores them.
    const DbRows small = db->query(QStringLiteral("SELECT ? AS i, ? AS b, ? AS f"),
                                   {QVariant(42), QVariant(true), QVariant(2.5f)});
    // The int, the bool and the float were widened: 42 and true come back as 64-bit integers, and
    // 2.5 is exact in a float, so nothing is lost on the way to double.
    EXPECT_EQ(small.first().value("i"), QVariant(qint64(42)));
    EXPECT_EQ(small.first().value("b"), QVariant(qint64(1)));
    EXPECT_EQ(small.first().value("f"), QVariant(2.5));

    // Stored and read back through a table's typed columns.
    db->execute(QStringLiteral("CREATE TEMP TABLE item (id bigint, price double precision, "
                               "amount numeric(12,2), name text, picture bytea, added date)"));
    // execute() answers the number of rows affected. The amount is bound as a double and the date
    // as text, and both have to be accepted by the typed columns.
    EXPECT_EQ(db->execute(QStringLiteral("INSERT INTO item VALUES (?, ?, ?, ?, ?, ?)"),
                          {7, 0.1 + 0.2, 1234.56, QStringLiteral("ब्रेड"), everyByte,
                           QStringLiteral("2025-03-15")}),
              1);
    EXPECT_EQ(db->execute(QStringLiteral("INSERT INTO item VALUES (?, ?, ?, ?, ?, ?)"),
                          {8, QVariant(), QVariant(), QVariant(), QVariant(), QVariant()}),
              1);
    const DbRows stored = db->query(QStringLiteral("SELECT * FROM item ORDER BY id"));
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[0].value("id"), QVariant(qint64(7)));
    EXPECT_EQ(stored[0].value("price"), QVariant(0.1 + 0.2));
    // A numeric column comes back as a double and, further down, a date as ISO text.
    EXPECT_EQ(stored[0].value("amount"), QVariant(1234.56));
    EXPECT_EQ(stored[0].value("name"), QVariant(QStringLiteral("ब्रेड")));
    EXPECT_EQ(stored[0].value("picture"), QVariant(everyByte));
    EXPECT_EQ(stored[0].value("added"), QVariant(QStringLiteral("2025-03-15")));
    for (const QString& column : stored[1].columns()) {
        // The id is the one column of the second row that was given a value.
        if (column != QLatin1String("id")) {
            EXPECT_TRUE(stored[1].value(column).isNull()) << column.toStdString();
        }
    }
}

TEST_F(PgConnectionTest, ColumnTypesReadAsSqliteStorageClasses) {
    const std::unique_ptr<PgConnection> db = connect();
    ASSERT_TRUE(db);
    // One column per server type: every integer width and boolean should arrive as a 64-bit
    // integer, and float and numeric as double.
    const DbRows rows = db->query(QStringLiteral(
        "SELECT 1::int2 AS a, 2::int4 AS b, 3::int8 AS c, true AS d, false AS e, "
        "1.5::float4 AS f, 'Infinity'::float8 AS g, 'NaN'::numeric AS h, 'x'::varchar AS i, "
        "NULL::int AS j, 1 AS k, 2 AS k"));
    ASSERT_EQ(rows.size(), 1);
    const DbRow& row = rows.first();
    EXPECT_EQ(row.value("a"), QVariant(qint64(1)));
    EXPECT_EQ(row.value("b"), QVariant(qint64(2)));
    EXPECT_EQ(row.value("c"), QVariant(qint64(3)));
    EXPECT_EQ(row.value("d"), QVariant(qint64(1)));
    EXPECT_EQ(row.value("e"), QVariant(qint64(0)));
    EXPECT_EQ(row.value("f"), QVariant(1.5));
    EXPECT_EQ(row.value("g"), QVariant(std::numeric_limits<double>::infinity()));
    // NaN is not equal to itself, so comparing values would fail even for a correct result.
    EXPECT_TRUE(std::isnan(row.value("h").toDouble()));
    EXPECT_EQ(row.value("i"), QVariant(QStringLiteral("x")));
    // A NULL comes back as an invalid QVariant although the column is typed int; it is not a typed
    // null.
    EXPECT_FALSE(row.value("j").isValid());
    EXPECT_EQ(row.columns(), QStringList({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k"}))
        << "a repeated name keeps one column";
    EXPECT_EQ(row.value("k"), QVariant(qint64(2))) << "the later value wins";
}

TEST_F(PgConnectionTest, AQuestionMarkInQuotesOrCommentsStaysText) {
    const std::unique_ptr<PgConnection> db = connect();
    ASSERT_TRUE(db);
    // Five question marks stand in this text but only the one before "AS v" is a placeholder. The
    // doubled quote does not end its literal, and the line break ends the last comment. Counting
    // any other mark would ask for more values than the one given.
    const DbRows rows = db->query(
        QStringLiteral("SELECT '?' AS mark, 'it''s ?' AS text, ? AS v /* or ? */ -- why?\n"),
        {QStringLiteral("bound")});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().value("mark"), QVariant(QStringLiteral("?")));
    EXPECT_EQ(rows.first().value("text"), QVariant(QStringLiteral("it's ?")));
    EXPECT_EQ(rows.first().value("v"), QVariant(QStringLiteral("bound")));

    // A text that looks like SQL is only ever a value.
    PgStatement statement(*db, QStringLiteral("SELECT ? AS v"));
    // The server numbers its parameters, so each "?" outside quotes and comments has to be
    // rewritten as $1, $2 and so on.
    EXPECT_EQ(statement.serverSql(), QStringLiteral("SELECT $1 AS v"));
    const QString hostile = QStringLiteral("'); DROP TABLE x; --");
    EXPECT_EQ(statement.readAll({hostile}).first().value("v"), QVariant(hostile));
    EXPECT_THROW(statement.readAll({}), DbError) << "one value is expected";
}

TEST_F(PgConnectionTest, AFailingStatementCarriesTheServersCode) {
    const std::unique_ptr<PgConnection> db = connect();
    ASSERT_TRUE(db);
    // capture() turns the DbError thrown inside the lambda into a Failure whose text begins with
    // the words given here.
    const auto missing = capture(QStringLiteral("The list could not be read"), [&] {
        return db->query(QStringLiteral("SELECT * FROM nothing"));
    });
    ASSERT_FALSE(missing);
    // 42P01 is PostgreSQL's code for an undefined table.
    EXPECT_EQ(missing.error().sqlState, QStringLiteral("42P01"));
    EXPECT_EQ(missing.error().kind, Failure::Kind::Unusable);
    EXPECT_TRUE(missing.error().what.startsWith(QLatin1String("The list could not be read: ")));
    EXPECT_TRUE(missing.error().cause.contains(QLatin1String("nothing")));

    db->execute(QStringLiteral("CREATE TEMP TABLE code (c text PRIMARY KEY)"));
    db->execute(QStringLiteral("INSERT INTO code VALUES (?)"), {QStringLiteral("A")});
    try {
        db->execute(QStringLiteral("INSERT INTO code VALUES (?)"), {QStringLiteral("A")});
        ADD_FAILURE() << "a duplicate key was stored";
    } catch (const DbError& e) {
        // 23505 is a unique violation. Running the same insert again would fail again, so it does
        // not count as retryable.
        EXPECT_EQ(e.sqlState(), QStringLiteral("23505"));
        EXPECT_FALSE(SqlState::isRetryable(e.sqlState()));
    }
    // The connection stays usable after a failure outside a transaction.
    EXPECT_EQ(db->query(QStringLiteral("SELECT count(*) AS n FROM code")).first().value("n"),
              QVariant(qint64(1)));
}

TEST_F(PgConnectionTest, RepeatedStatementsAreKeptPreparedAndFollowTheSchema) {
    const std::unique_ptr<PgConnection> db = connect();
    ASSERT_TRUE(db);
    db->execute(QStringLiteral("CREATE TEMP TABLE line (n int, price float8)"));
    for (int n = 1; n <= 3; ++n)
        db->execute(QStringLiteral("INSERT INTO line VALUES (?, ?)"), {n, n * 1.5});
    // pg_prepared_statements shows the statements of this session. The pattern matches texts that
    // begin with the insert, so this query does not count itself.
    const auto kept = [&] {
        return db
            ->query(QStringLiteral("SELECT count(*) AS n FROM pg_prepared_statements "
                                   "WHERE statement LIKE 'INSERT INTO line%'"))
            .first()
            .value("n");
    };
    EXPECT_EQ(kept(), QVariant(qint64(1)));
    // The same text with a value of another type is a statement of its own.
    db->execute(QStringLiteral("INSERT INTO line VALUES (?, ?)"), {4, QString("6")});
    // The price was a double before and is text now, so the value types are part of what tells
    // kept statements apart.
    EXPECT_EQ(kept(), QVariant(qint64(2)));

    const QString everything = QStringLiteral("SELECT * FROM line WHERE n = ?");
    EXPECT_EQ(db->query(everything, {2}).first().value("price"), QVariant(3.0));
    // A kept query planned before a column was added reads the new column.
    db->execute(QStringLiteral("ALTER TABLE line ADD COLUMN note text DEFAULT 'x'"));
    // PostgreSQL refuses to run a prepared statement whose result columns have changed, and the
    // new column changes what "*" stands for. The statement must be prepared again without the
    // caller noticing.
    const DbRows after = db->query(everything, {2});
    ASSERT_EQ(after.size(), 1);
    EXPECT_EQ(after.first().value("note"), QVariant(QStringLiteral("x")));
    // 1.5 + 3.0 + 4.5 from the loop and the 6 sent as text add up to 15.
    EXPECT_EQ(db->query(QStringLiteral("SELECT sum(price) AS s FROM line")).first().value("s"),
              QVariant(15.0));
}

TEST_F(PgConnectionTest, AStatementPastItsTimeOutIsCancelled) {
    PgConnectionOptions options = this->options();
    // A tenth of a second against a sleep of ten seconds: the server must cut the query off long
    // before it would end by itself.
    options.statementTimeoutMs = 100;
    const std::unique_ptr<PgConnection> db = connect(options);
    ASSERT_TRUE(db);
    const auto slept = capture(QStringLiteral("Waiting"),
                               [&] { return db->query(QStringLiteral("SELECT pg_sleep(10)")); });
    ASSERT_FALSE(slept);
    EXPECT_EQ(slept.error().sqlState, SqlState::kQueryCanceled);
}

TEST_F(PgConnectionTest, AConnectionTheServerEndedIsReportedAsLost) {
    const std::unique_ptr<PgConnection> till = connect();
    const std::unique_ptr<PgConnection> administrator = connect();
    ASSERT_TRUE(till && administrator);
    // The process id has to be read by the connection that is about to be ended, since it names
    // that session's own server process.
    const QVariant pid =
        till->query(QStringLiteral("SELECT pg_backend_pid() AS p")).first().value("p");
    // pg_terminate_backend takes an int, while the value read above is 64-bit, hence the cast.
    administrator->query(QStringLiteral("SELECT pg_terminate_backend(?::int)"), {pid});
    QString state;
    try {
        // Beginning, statement and commit all sit inside the try, because the loss may show at
        // whichever of them first talks to the server. The transaction is then destroyed on a
        // connection that no longer works, and this must not throw.
        PgTransaction transaction(*till);
        till->execute(QStringLiteral("SELECT 1"));
        transaction.commit();
    } catch (const DbError& e) {
        state = e.sqlState();
    }
    EXPECT_TRUE(SqlState::isConnectionLoss(state)) << state.toStdString();
    // A lost connection is kept apart from a retryable failure: running the transaction again on
    // the same connection cannot help.
    EXPECT_FALSE(SqlState::isRetryable(state));
    // A later statement fails the same way rather than hanging or crashing.
    EXPECT_THROW(till->query(QStringLiteral("SELECT 1")), DbError);
}

TEST_F(PgConnectionTest, ATransactionLeftWithoutCommitLeavesNothing) {
    const std::unique_ptr<PgConnection> db = connect();
    ASSERT_TRUE(db);
    db->execute(QStringLiteral("CREATE TEMP TABLE bill (n int PRIMARY KEY)"));
    auto count = [&] {
        return db->query(QStringLiteral("SELECT count(*) AS n FROM bill")).first().value("n");
    };
    {
        // The inner block ends the transaction before the rows are counted; inside it the
        // connection would still see its own insert.
        PgTransaction transaction(*db);
        db->execute(QStringLiteral("INSERT INTO bill VALUES (?)"), {1});
    }
    EXPECT_EQ(count(), QVariant(qint64(0))) << "left without commit";
    try {
        PgTransaction transaction(*db);
        // Key 1 can be inserted again only because the first transaction was undone; otherwise the
        // primary key would refuse it.
        db->execute(QStringLiteral("INSERT INTO bill VALUES (?)"), {1});
        throw DbError(QStringLiteral("a rule refused the bill"));
    } catch (const DbError&) {
    }
    EXPECT_EQ(count(), QVariant(qint64(0))) << "unwound by an exception";
    {
        // A failed statement the caller went past: the commit must not claim success.
        PgTransaction transaction(*db);
        db->execute(QStringLiteral("INSERT INTO bill VALUES (?)"), {2});
        EXPECT_THROW(db->execute(QStringLiteral("INSERT INTO bill VALUES (?)"), {2}), DbError);
        // After an error PostgreSQL treats the whole transaction as failed and answers COMMIT by
        // rolling back, without raising an error. commit() has to notice this and throw, or the
        // caller would believe the bill was stored.
        EXPECT_THROW(transaction.commit(), DbError);
    }
    EXPECT_EQ(count(), QVariant(qint64(0))) << "a transaction with a failed statement";
    {
        PgTransaction transaction(*db);
        db->execute(QStringLiteral("INSERT INTO bill VALUES (?)"), {3});
        transaction.commit();
    }
    EXPECT_EQ(count(), QVariant(qint64(1)));
}

TEST_F(PgConnectionTest, TwoTransactionsThatConflictReportARetryableFailure) {
    const std::unique_ptr<PgConnection> first = connect();
    const std::unique_ptr<PgConnection> second = connect();
    ASSERT_TRUE(first && second);
    const QString table = sharedTable();
    // Process ids are reused, so a table left by an interrupted earlier run may bear the same
    // name.
    first->execute(QStringLiteral("DROP TABLE IF EXISTS \"%1\"").arg(table));
    first->execute(QStringLiteral("CREATE TABLE \"%1\" (till int)").arg(table));
    const QString countSql = QStringLiteral("SELECT count(*) AS n FROM \"%1\"").arg(table);
    const QString insertSql = QStringLiteral("INSERT INTO \"%1\" VALUES (?)").arg(table);
    QString state;
    {
        // Each reads what the other writes: under SERIALIZABLE one of them must fail.
        PgTransaction a(*first, PgTransaction::Isolation::Serializable);
        // Both transactions must be open at once; run one after the other they would not conflict.
        PgTransaction b(*second, PgTransaction::Isolation::Serializable);
        // The snapshot is taken by the first query, so both counts have to come before either
        // insert. Each then sees an empty table that the other goes on to change, and no serial
        // order allows that.
        first->query(countSql);
        second->query(countSql);
        first->execute(insertSql, {1});
        second->execute(insertSql, {2});
        // The first commit goes through and stands outside the try, so an error here fails the
        // test. The second is the one that must be refused.
        a.commit();
        try {
            b.commit();
        } catch (const DbError& e) {
            state = e.sqlState();
            EXPECT_EQ(e.cause(), DbError::Cause::Busy);
        }
    }
    // Dropping needs an exclusive lock and would wait for an open transaction, so it comes after
    // the block. It also precedes the checks on the state.
    first->execute(QStringLiteral("DROP TABLE \"%1\"").arg(table));
    EXPECT_EQ(state, SqlState::kSerializationFailure);
    EXPECT_TRUE(SqlState::isRetryable(state));
}

TEST_F(PgConnectionTest, EachSignInProblemIsToldApart) {
    QTemporaryDir empty;
    PgConnectionOptions wrongPassword = passwordOptions(QStringLiteral("not-the-password"));
    PgConnectionOptions noPassword = passwordOptions(QString());
    PgConnectionOptions noDatabase = options();
    noDatabase.database = QStringLiteral("no_such_shop");
    PgConnectionOptions noSocket = options();
    // A host that is a directory path makes the client look for a Unix socket there, and this
    // folder has none.
    noSocket.host = empty.path();
    PgConnectionOptions noServer = options();
    noServer.host = QStringLiteral("127.0.0.1");
    // Nothing is expected to listen on port 1, so the connection is refused at once.
    noServer.port = 1;
    // One sign-in that must fail, with the kind of failure expected and the role, database or
    // address that the message has to mention.
    struct Case {
        const char* name;
        PgConnectionOptions options;
        Failure::Kind kind;
        QString named; // what the words must name
    };
    const Case cases[] = {
        {"wrong password", wrongPassword, Failure::Kind::Denied,
         QStringLiteral(ORVANTA_PG_TEST_ROLE)},
        {"no password", noPassword, Failure::Kind::Denied, QStringLiteral(ORVANTA_PG_TEST_ROLE)},
        {"missing database", noDatabase, Failure::Kind::NotFound, QStringLiteral("no_such_shop")},
        {"no server on the socket", noSocket, Failure::Kind::Unreachable, empty.path()},
        {"nothing listening", noServer, Failure::Kind::Unreachable, QStringLiteral("127.0.0.1:1")},
    };
    for (const Case& c : cases) {
        // open() reports a failed sign-in in its Result, with a kind for the program to act on and
        // words for the user.
        const Result<std::unique_ptr<PgConnection>> opened = PgConnection::open(c.options);
        ASSERT_FALSE(opened) << c.name;
        EXPECT_EQ(opened.error().kind, c.kind)
            << c.name << ": " << opened.error().cause.toStdString();
        EXPECT_TRUE(opened.error().what.contains(c.named)) << opened.error().what.toStdString();
        // Neither the message nor the server's cause may repeat the password that was tried.
        EXPECT_FALSE(opened.error().what.contains(QLatin1String("not-the-password")));
        EXPECT_FALSE(opened.error().cause.contains(QLatin1String("not-the-password")));
        if (c.kind == Failure::Kind::Unreachable) {
            EXPECT_TRUE(opened.error().what.startsWith(
                QLatin1String("Cannot reach the shop's database server")));
        }
    }

    // The same role gets in with its real password, which shows that the refusals above were due
    // to the password and not to the role.
    const std::unique_ptr<PgConnection> signedIn = connect(passwordOptions(rolePassword()));
    ASSERT_TRUE(signedIn);
    EXPECT_EQ(signedIn->query(QStringLiteral("SELECT current_user AS u")).first().value("u"),
              QVariant(QStringLiteral(ORVANTA_PG_TEST_ROLE)));
    EXPECT_GE(signedIn->serverVersion(), PgConnection::kOldestServerVersion);
}

} // namespace

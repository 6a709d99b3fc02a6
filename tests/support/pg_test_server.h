#pragma once

#include "db/pg/pg_connection.h"
#include "db/pg/pg_connection_options.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace orvanta::test {

// The test run's own PostgreSQL server (scripts/pg_test_server.sh, started by
// the ctest fixture), found through ORVANTA_PG_SOCKET. Without it the tests
// fail, unless ORVANTA_NO_POSTGRES=1 leaves them out.
class PgServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariable("ORVANTA_NO_POSTGRES") == QLatin1String("1"))
            GTEST_SKIP() << "ORVANTA_NO_POSTGRES=1";
        m_socket = qEnvironmentVariable("ORVANTA_PG_SOCKET");
        ASSERT_FALSE(m_socket.isEmpty())
            << "No test server: run the tests through ctest, which starts one, or set "
               "ORVANTA_PG_SOCKET to a server's socket folder";
    }

    // The superuser, trusted on the socket.
    PgConnectionOptions options() const {
        PgConnectionOptions options;
        options.host = m_socket;
        options.user = QStringLiteral("postgres");
        options.database = QStringLiteral(ORVANTA_PG_TEST_DATABASE);
        return options;
    }
    // The role that must give its password.
    PgConnectionOptions passwordOptions(const QString& password) const {
        PgConnectionOptions options = this->options();
        options.user = QStringLiteral(ORVANTA_PG_TEST_ROLE);
        options.password = password;
        return options;
    }
    static QString rolePassword() { return QStringLiteral(ORVANTA_PG_TEST_PASSWORD); }

    // A new, empty database of this test's own (as a shop's first connection
    // finds it), dropped when the test ends.
    PgConnectionOptions freshDatabase() {
        static int made = 0;
        const QString name =
            QStringLiteral("shop_%1_%2").arg(QCoreApplication::applicationPid()).arg(++made);
        auto admin = PgConnection::open(options());
        if (!admin) {
            ADD_FAILURE() << admin.error().cause.toStdString();
            return options();
        }
        (*admin)->execute(QStringLiteral("DROP DATABASE IF EXISTS ") + name);
        (*admin)->execute(QStringLiteral("CREATE DATABASE ") + name);
        m_databases.append(name);
        PgConnectionOptions fresh = options();
        fresh.database = name;
        return fresh;
    }

    void TearDown() override {
        if (m_databases.isEmpty())
            return;
        auto admin = PgConnection::open(options());
        if (!admin)
            return;
        for (const QString& name : std::as_const(m_databases))
            (*admin)->execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
    }

    QString m_socket;
    QStringList m_databases;
};

} // namespace orvanta::test

#pragma once

#include "db/pg/pg_connection.h"
#include "db/pg/pg_connection_options.h"

#include <QCoreApplication>
#include <QStringList>

#include <gtest/gtest.h>

namespace orvanta::test {

// Empty databases made on a server for one test, dropped when it ends.
class FreshDatabases {
public:
    explicit FreshDatabases(PgConnectionOptions admin) : m_admin(std::move(admin)) {}
    ~FreshDatabases() {
        if (m_names.isEmpty())
            return;
        auto admin = PgConnection::open(m_admin);
        if (!admin)
            return;
        for (const QString& name : std::as_const(m_names))
            (*admin)->execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
    }
    FreshDatabases(const FreshDatabases&) = delete;
    FreshDatabases& operator=(const FreshDatabases&) = delete;

    // A new, empty database (as a shop's first connection finds it).
    PgConnectionOptions make() {
        static int made = 0;
        const QString name =
            QStringLiteral("shop_%1_%2").arg(QCoreApplication::applicationPid()).arg(++made);
        auto admin = PgConnection::open(m_admin);
        if (!admin) {
            ADD_FAILURE() << admin.error().cause.toStdString();
            return m_admin;
        }
        (*admin)->execute(QStringLiteral("DROP DATABASE IF EXISTS ") + name);
        (*admin)->execute(QStringLiteral("CREATE DATABASE ") + name);
        m_names.append(name);
        PgConnectionOptions fresh = m_admin;
        fresh.database = name;
        return fresh;
    }

private:
    PgConnectionOptions m_admin;
    QStringList m_names;
};

// The test run's own PostgreSQL server (scripts/pg_test_server.sh, started by
// the ctest fixture), found through ORVANTA_PG_SOCKET.
struct PgTestServer {
    static bool leftOut() {
        return qEnvironmentVariable("ORVANTA_NO_POSTGRES") == QLatin1String("1");
    }
    static QString socket() { return qEnvironmentVariable("ORVANTA_PG_SOCKET"); }
    static constexpr const char* kNoServer =
        "No test server: run the tests through ctest, which starts one, or set "
        "ORVANTA_PG_SOCKET to a server's socket folder";
    // The superuser, trusted on the socket.
    static PgConnectionOptions options(const QString& socket = PgTestServer::socket()) {
        PgConnectionOptions options;
        options.host = socket;
        options.user = QStringLiteral("postgres");
        options.database = QStringLiteral(ORVANTA_PG_TEST_DATABASE);
        return options;
    }
};

// Without the server the tests fail, unless ORVANTA_NO_POSTGRES=1 leaves them out.
class PgServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (PgTestServer::leftOut())
            GTEST_SKIP() << "ORVANTA_NO_POSTGRES=1";
        m_socket = PgTestServer::socket();
        ASSERT_FALSE(m_socket.isEmpty()) << PgTestServer::kNoServer;
    }

    PgConnectionOptions options() const { return PgTestServer::options(m_socket); }
    // The role that must give its password.
    PgConnectionOptions passwordOptions(const QString& password) const {
        PgConnectionOptions options = this->options();
        options.user = QStringLiteral(ORVANTA_PG_TEST_ROLE);
        options.password = password;
        return options;
    }
    static QString rolePassword() { return QStringLiteral(ORVANTA_PG_TEST_PASSWORD); }

    // A connection signed in with `options`; null, with the failure reported, when refused.
    std::unique_ptr<PgConnection> connect(const PgConnectionOptions& options) {
        Result<std::unique_ptr<PgConnection>> opened = PgConnection::open(options);
        if (!opened) {
            ADD_FAILURE() << opened.error().what.toStdString() << " / "
                          << opened.error().cause.toStdString();
            return nullptr;
        }
        return std::move(*opened);
    }
    std::unique_ptr<PgConnection> connect() { return connect(options()); }

    // A new, empty database of this test's own, dropped when the test ends.
    PgConnectionOptions freshDatabase() {
        if (!m_databases)
            m_databases = std::make_unique<FreshDatabases>(options());
        return m_databases->make();
    }

    QString m_socket;
    std::unique_ptr<FreshDatabases> m_databases;
};

} // namespace orvanta::test

// Starts the real program in a real X window (Xvfb) with a scratch home folder,
// signs in through real key events and checks what it left in the database.
#include "db/db_error.h"
#include "db/db_helper.h"
#include "db/statement.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

QString run(const QString& program, const QStringList& args, const QProcessEnvironment& env) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, args);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The first column of the first row, or nothing while the program holds the file.
std::optional<QVariant> firstValue(const QString& database, const QString& sql) {
    try {
        SqliteConnection connection(database);
        Statement statement(connection.handle(), sql);
        statement.bind({});
        if (statement.step())
            return statement.column(0);
    } catch (const DbError&) {
    }
    return std::nullopt;
}

template <typename Predicate> bool waitFor(Predicate predicate, int timeoutMs = 20000) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        if (predicate())
            return true;
        QThread::msleep(100);
    }
    return false;
}

class SmokeTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable("Xvfb").isEmpty() ||
            QStandardPaths::findExecutable("xdotool").isEmpty())
            GTEST_FAIL() << "Xvfb and xdotool are needed (scripts/setup.sh installs them)";
        // Xvfb picks a free display and writes its number to stdout.
        m_xvfb.start("Xvfb",
                     {"-displayfd", "1", "-screen", "0", "1366x768x24", "-nolisten", "tcp"});
        ASSERT_TRUE(m_xvfb.waitForStarted());
        ASSERT_TRUE(waitFor([&] {
            m_xvfb.waitForReadyRead(100);
            return m_xvfb.canReadLine();
        }));
        m_display = ":" + QString::fromUtf8(m_xvfb.readLine()).trimmed();

        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert("DISPLAY", m_display);
        m_env.insert("HOME", m_home.path());
        m_env.insert("QT_QPA_PLATFORM", "xcb");
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "ORVANTA_DOCUMENTS_DIR"})
            m_env.remove(name);
        ASSERT_TRUE(waitFor([&] {
            return run("xdotool", {"getdisplaygeometry"}, m_env).contains(' ');
        })) << "Xvfb did not come up";
    }
    void TearDown() override {
        m_app.kill();
        m_app.waitForFinished();
        m_xvfb.kill();
        m_xvfb.waitForFinished();
    }
    QString windowId() const {
        return run("xdotool", {"search", "--name", "^Velmora v1\\.0$"}, m_env).section('\n', 0, 0);
    }
    void xdotool(const QStringList& args) { run("xdotool", args, m_env); }

    QTemporaryDir m_home;
    QString m_display;
    QProcess m_xvfb;
    QProcess m_app;
    QProcessEnvironment m_env;
};

TEST_F(SmokeTest, FirstStartSignsInAndAsksForTheCompanyFirst) {
    m_app.setProcessEnvironment(m_env);
    m_app.start(ORVANTA_BINARY, {});
    ASSERT_TRUE(m_app.waitForStarted());

    QString window;
    ASSERT_TRUE(waitFor([&] { return !(window = windowId()).isEmpty(); }))
        << "no window titled Velmora v1.0; output: " << m_app.readAll().toStdString();

    const QString database = QDir(m_home.path()).filePath("Documents/BillingDB.db");
    ASSERT_TRUE(QFile::exists(database));
    {
        SqliteConnection connection(database);
        Statement admin(
            connection.handle(),
            "SELECT password FROM users WHERE userType = 'admin' AND userName = 'Admin'");
        admin.bind({});
        ASSERT_TRUE(admin.step());
        EXPECT_EQ(admin.column(0).toString(), DBHelper::hashPassword("470865"));
    }

    // Type like a person: the name, Enter to the password, Tab to Login, Space.
    xdotool({"windowfocus", "--sync", window});
    QThread::msleep(500);
    xdotool({"type", "--delay", "30", "Admin"});
    xdotool({"key", "Return"});
    xdotool({"type", "--delay", "30", "470865"});
    xdotool({"key", "Tab", "space"});

    ASSERT_TRUE(waitFor([&] {
        const auto stamp =
            firstValue(database, "SELECT lastLoggedIn FROM users WHERE userName = 'Admin'");
        return stamp && !stamp->isNull();
    })) << "the administrator was not signed in";

    // Without a company the company window opens by itself with the name field
    // focused; F2 saves it.
    QThread::msleep(800);
    xdotool({"type", "--delay", "30", "Anand Stores"});
    xdotool({"key", "F2"});
    EXPECT_TRUE(waitFor([&] {
        const auto name = firstValue(database, "SELECT companyName FROM company");
        return name && name->toString() == "Anand Stores";
    })) << "the company was not saved from the window that opened by itself";
}

} // namespace

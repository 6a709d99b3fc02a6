#include "db/database_settings.h"
#include "platform/folders.h"
#include "platform/settings.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using namespace orvanta;

namespace {

class DatabaseSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_documents.isValid());
        Folders::setDocumentsOverride(m_documents.path());
    }
    void TearDown() override { Folders::setDocumentsOverride(QString()); }

    // Writes the settings file afresh: absent values are left out.
    void writeSettings(const char* url, const char* passwordFile, const char* till) {
        QFile::remove(Settings::filePath());
        QSettings settings(Settings::filePath(), QSettings::IniFormat);
        if (url)
            settings.setValue("database/url", QString::fromUtf8(url));
        if (passwordFile)
            settings.setValue("database/passwordFile", QString::fromUtf8(passwordFile));
        if (till)
            settings.setValue("database/till", QString::fromUtf8(till));
    }
    QString writeFile(const QString& name, const QByteArray& bytes,
                      QFile::Permissions permissions) {
        const QString path = QDir(m_documents.path()).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        file.setPermissions(permissions);
        return path;
    }

    QTemporaryDir m_documents;
};

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;

TEST_F(DatabaseSettingsTest, AbsentOrSqliteUrlMeansTheDocumentsFoldersFile) {
    struct Case {
        const char* url;
        const char* till;
        int expectedTill;
    };
    const Case cases[] = {
        {nullptr, nullptr, 1},
        {"", nullptr, 1},
        {"sqlite:", nullptr, 1},
        {" SQLite: ", "7", 7},
    };
    for (const Case& c : cases) {
        writeSettings(c.url, nullptr, c.till);
        const Result<DatabaseSettings> read = DatabaseSettings::read();
        ASSERT_TRUE(read) << (c.url ? c.url : "absent") << ": " << read.error().what.toStdString();
        EXPECT_EQ(read->backend, DatabaseSettings::Backend::Sqlite);
        EXPECT_EQ(read->sqliteFile, QDir(m_documents.path()).filePath("BillingDB.db"));
        EXPECT_EQ(read->till, c.expectedTill);
    }
}

TEST_F(DatabaseSettingsTest, AServerUrlIsReadWithItsPasswordFromAnOwnerOnlyFile) {
    writeFile("db.pass", "s3cret pass\n", kOwnerOnly);
    struct Case {
        const char* url;
        const char* host;
        int port;
        const char* user;
        const char* database;
    };
    const Case cases[] = {
        {"postgresql://till@shop-server:5433/orvanta", "shop-server", 5433, "till", "orvanta"},
        {"postgresql://till@192.168.1.10/shop", "192.168.1.10", 5432, "till", "shop"},
        {"PostgreSQL://till@[::1]:6000/shop", "::1", 6000, "till", "shop"},
        {"postgresql://ram%40shop@%2Fvar%2Frun%2Fpostgresql/my%20shop", "/var/run/postgresql", 5432,
         "ram@shop", "my shop"},
    };
    for (const Case& c : cases) {
        writeSettings(c.url, "db.pass", "2");
        const Result<DatabaseSettings> read = DatabaseSettings::read();
        ASSERT_TRUE(read) << c.url << ": " << read.error().what.toStdString();
        EXPECT_EQ(read->backend, DatabaseSettings::Backend::Server);
        EXPECT_EQ(read->server.host, QString::fromUtf8(c.host)) << c.url;
        EXPECT_EQ(read->server.port, c.port) << c.url;
        EXPECT_EQ(read->server.user, QString::fromUtf8(c.user)) << c.url;
        EXPECT_EQ(read->server.database, QString::fromUtf8(c.database)) << c.url;
        EXPECT_EQ(read->server.password, QStringLiteral("s3cret pass")) << "the line end trimmed";
        EXPECT_EQ(read->till, 2);
    }
    // A password file by its full path, written with Windows line ends.
    const QString full = writeFile("full.pass", "other\r\n", kOwnerOnly);
    writeSettings("postgresql://till@server/shop", full.toUtf8().constData(), "99");
    const Result<DatabaseSettings> read = DatabaseSettings::read();
    ASSERT_TRUE(read) << read.error().what.toStdString();
    EXPECT_EQ(read->server.password, QStringLiteral("other"));
    EXPECT_EQ(read->till, 99);
}

TEST_F(DatabaseSettingsTest, ASettingThatCannotBeUsedSaysWhichAndWhatToDo) {
    writeFile("good.pass", "s3cret\n", kOwnerOnly);
    writeFile("shared.pass", "s3cret\n", kOwnerOnly | QFile::ReadGroup);
    writeFile("world.pass", "s3cret\n", kOwnerOnly | QFile::ReadOther);
    writeFile("empty.pass", "\n", kOwnerOnly);
    QDir(m_documents.path()).mkdir("folder.pass");
    const char* server = "postgresql://till@server:5432/shop";
    struct Case {
        const char* url;
        const char* passwordFile;
        const char* till;
        const char* says; // the words must contain this
    };
    const Case cases[] = {
        {"mysql://till@server/shop", "good.pass", "1", "database/url \"mysql://till@server/shop\""},
        {"sqlite:/tmp/other.db", nullptr, nullptr, "leave it out or write sqlite:"},
        {"mysql://till:s3cret@server/shop", "good.pass", "1", "\"mysql://till:…@server/shop\""},
        {"postgresql://server/shop", "good.pass", "1", "postgresql://USER@HOST:PORT/DBNAME"},
        {"postgresql://till@server", "good.pass", "1", "is not a server address"},
        {"postgresql://till@server:99999/shop", "good.pass", "1", "is not a server address"},
        {"postgresql://till@server:port/shop", "good.pass", "1", "is not a server address"},
        {"postgresql://till@server/shop?sslmode=disable", "good.pass", "1", "not a server address"},
        {"postgresql://till@/shop", "good.pass", "1", "is not a server address"},
        {"postgresql://till:s3cret@server/shop", "good.pass", "1", "must not hold a password"},
        {server, "good.pass", nullptr, "has no database/till"},
        {server, "good.pass", "0", "database/till \"0\" is not a till number"},
        {server, "good.pass", "100", "from 1 to 99"},
        {server, "good.pass", "two", "database/till \"two\""},
        {"sqlite:", nullptr, "-1", "database/till \"-1\""},
        {server, nullptr, "1", "has no database/passwordFile"},
        {server, "missing.pass", "1", "does not exist"},
        {server, "shared.pass", "1", "can be read by other users: make it readable by its owner"},
        {server, "world.pass", "1", "chmod 600"},
        {server, "folder.pass", "1", "cannot be read"},
        {server, "empty.pass", "1", "is empty"},
    };
    for (const Case& c : cases) {
        writeSettings(c.url, c.passwordFile, c.till);
        const Result<DatabaseSettings> read = DatabaseSettings::read();
        ASSERT_FALSE(read) << c.url << " " << (c.passwordFile ? c.passwordFile : "-");
        EXPECT_TRUE(read.error().what.contains(QString::fromUtf8(c.says)))
            << c.says << "\n  got: " << read.error().what.toStdString();
        EXPECT_FALSE(read.error().what.contains(QLatin1String("s3cret")))
            << "a password is never repeated: " << read.error().what.toStdString();
    }
}

} // namespace

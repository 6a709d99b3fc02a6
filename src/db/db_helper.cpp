#include "db/db_helper.h"

#include "db/db_error.h"
#include "db/paid_amounts.h"
#include "db/statement.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/folders.h"
#include "platform/settings.h"

#include <sqlite3.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace orvanta {

namespace {
const QString kTemplateAsset = QStringLiteral("assets/db/BillingDB.db");
const QString kDatabaseFile = QStringLiteral("BillingDB.db");

const QString kInsertUser = QStringLiteral(
    "INSERT INTO users ( userName, contactNumber, userType, createdDate, lastLoggedIn, "
    "createdBy, password, state, location, profileImage, aadhaarNumber, status ) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

void copyTemplateTo(const QString& path) {
    const QByteArray bytes = Assets::load(kTemplateAsset);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw DbError(QStringLiteral("Unable to write %1: %2").arg(path, file.errorString()));
}
} // namespace

bool isBlank(const QVariant& value) {
    return value.isNull() || value.toString().isEmpty();
}

DBHelper::DBHelper() = default;
DBHelper::~DBHelper() = default;

DBHelper& DBHelper::instance() {
    static DBHelper* helper = new DBHelper(); // never destroyed: lives for the whole run
    return *helper;
}

void DBHelper::initialize() {
    try {
        console(QStringLiteral("Opening database..."));
        m_path = QDir(Folders::documents()).filePath(kDatabaseFile);
        console(QStringLiteral("Database path: ") + m_path);
        if (!QFileInfo::exists(m_path)) {
            console(QStringLiteral("Database not found, copying from assets..."));
            copyTemplateTo(m_path);
            console(QStringLiteral("Database copied from assets."));
        }
        m_connection.reset();
        m_connection = std::make_unique<SqliteConnection>(m_path);
    } catch (const std::exception& e) {
        console(QStringLiteral("Database initialization error: ") + errorText(e));
        throw DbError(errorText(e));
    }
    // Like the admin seeding: a file that cannot take it still starts, and its
    // operations report their own failures.
    try {
        ensurePaidAmounts(*this);
    } catch (const std::exception& e) {
        console(QStringLiteral("Error preparing paid amounts: ") + errorText(e));
    }
    _initializeAdminUser();
}

sqlite3* DBHelper::connection() const {
    if (!m_connection)
        throw DbError(QStringLiteral("Database connection is not set"));
    return m_connection->handle();
}

QString DBHelper::hashPassword(const QString& password) {
    return QString::fromLatin1(
        QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QString DBHelper::_formatDateTime(const QDateTime& dateTime) {
    return dateTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString DBHelper::nowText() {
    return _formatDateTime(Clock::now());
}

DbRows DBHelper::query(const QString& sql, const QVariantList& values) const {
    Statement statement(connection(), sql);
    return statement.readAll(values);
}

std::optional<DbRow> DBHelper::queryFirst(const QString& sql, const QVariantList& values) const {
    Statement statement(connection(), sql);
    statement.bind(values);
    if (!statement.step())
        return std::nullopt;
    return statement.row();
}

bool DBHelper::exists(const QString& sql, const QVariantList& values) const {
    Statement statement(connection(), sql);
    statement.bind(values);
    return statement.step();
}

void DBHelper::execute(const QString& sql, const QVariantList& values) const {
    Statement statement(connection(), sql);
    statement.execute(values);
}

qint64 DBHelper::insert(const QString& sql, const QVariantList& values) const {
    Statement statement(connection(), sql);
    statement.execute(values);
    return sqlite3_last_insert_rowid(connection());
}

int DBHelper::executeCountingChanges(const QString& sql, const QVariantList& values) const {
    Statement statement(connection(), sql);
    statement.execute(values);
    return sqlite3_changes(connection());
}

void DBHelper::_initializeAdminUser() {
    try {
        if (exists(QStringLiteral("SELECT 1 FROM users WHERE userType = ? LIMIT 1"),
                   {QStringLiteral("admin")})) {
            console(QStringLiteral("Admin user already exists"));
            return;
        }
        console(QStringLiteral("No admin user found, creating default admin..."));
        execute(kInsertUser,
                {QStringLiteral("Admin"), QStringLiteral("9874563210"), QStringLiteral("admin"),
                 nowText(), QVariant(), QStringLiteral("system"),
                 hashPassword(Settings::initialAdminPassword()), QStringLiteral("Kerala"),
                 QStringLiteral("Kochi"), QVariant(), QVariant(), QStringLiteral("active")});
        console(QStringLiteral("Default admin user created successfully"));
    } catch (const std::exception& e) {
        console(QStringLiteral("Error initializing admin user: ") + errorText(e));
    }
}

std::optional<DbRow> DBHelper::login(const QString& nameOrContact, const QString& password) {
    try {
        const auto user = queryFirst(
            QStringLiteral("SELECT * FROM users WHERE (userName = ? OR contactNumber = ?) "
                           "AND password = ? AND status = ?"),
            {nameOrContact, nameOrContact, hashPassword(password), QStringLiteral("active")});
        if (!user)
            return std::nullopt;
        execute(QStringLiteral("UPDATE users SET lastLoggedIn = ? WHERE userId = ?"),
                {nowText(), user->value(QStringLiteral("userId"))});
        return user;
    } catch (const std::exception& e) {
        console(QStringLiteral("Login error: ") + errorText(e));
        return std::nullopt;
    }
}

bool DBHelper::changePasswordByUserId(const QString& currentPassword, const QString& newPassword,
                                      qint64 userId) {
    if (!exists(QStringLiteral("SELECT * FROM users WHERE userId = ? AND password = ?"),
                {userId, hashPassword(currentPassword)}))
        return false;
    execute(QStringLiteral("UPDATE users SET password = ? WHERE userId = ?"),
            {hashPassword(newPassword), userId});
    return true;
}

qint64 DBHelper::insertUser(const NewUser& user) {
    try {
        if (!isBlank(user.contactNumber) &&
            exists(QStringLiteral("SELECT userId FROM users WHERE contactNumber = ?"),
                   {user.contactNumber}))
            throw DbError(QStringLiteral("Contact number already exists"));
        if (!isBlank(user.aadhaarNumber) &&
            exists(QStringLiteral("SELECT userId FROM users WHERE aadhaarNumber = ?"),
                   {user.aadhaarNumber}))
            throw DbError(QStringLiteral("Aadhaar number already exists"));
        return insert(kInsertUser,
                      {user.userName, user.contactNumber, user.userType, nowText(), QVariant(),
                       user.createdBy, hashPassword(user.password), user.state, user.location,
                       user.profileImage, user.aadhaarNumber, user.status});
    } catch (const std::exception& e) {
        console(QStringLiteral("Insert user failed: ") + errorText(e));
        throw DbError(errorText(e));
    }
}

std::optional<DbRow> DBHelper::getAdminUser() {
    try {
        return queryFirst(QStringLiteral("SELECT * FROM users WHERE userType = ? AND userName = ?"),
                          {QStringLiteral("admin"), QStringLiteral("Admin")});
    } catch (const std::exception& e) {
        console(QStringLiteral("Get admin user failed: ") + errorText(e));
        return std::nullopt;
    }
}

} // namespace orvanta

/*
 * Opens the shop's data, as an SQLite file or on a PostgreSQL server, and passes statements to
 * whichever store is open. initialize reads the settings, opens the store, runs the migrations,
 * notes the restore generation and sees to an administrator, in that order, as the later steps
 * need the open and upgraded store. openWorkingCopy opens a given file without those steps. While
 * no store is set, statements throw DbError. The user methods at the end, login among them, build
 * on the same query and execute calls.
 */
#include "db/db_helper.h"

#include "db/database_file.h"
#include "db/database_settings.h"
#include "db/db_error.h"
#include "db/migrations.h"
#include "db/password_hash.h"
#include "db/pg/pg_connection.h"
#include "db/pg/pg_store.h"
#include "db/pg/server_schema.h"
#include "db/sqlite_store.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/file_systems.h"
#include "platform/folders.h"
#include "platform/settings.h"

#include <sqlite3.h>

#include <QDir>
#include <QFileInfo>

namespace orvanta {

namespace {
const QString kTemplateAsset = QStringLiteral("assets/db/BillingDB.db");

// The twelve values are bound by position, so initializeAdminUser and insertUser must both keep to
// this column order.
const QString kInsertUser = QStringLiteral(
    "INSERT INTO users ( userName, contactNumber, userType, createdDate, lastLoggedIn, "
    "createdBy, password, state, location, profileImage, aadhaarNumber, status ) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

const QString kNetworkWarning = QStringLiteral(
    "The database %1 is in a network folder. Only one computer may use this file: two "
    "computers working on one shared database file can damage it. Orvanta keeps the "
    "rollback journal here, which is the safer choice for such a folder.");

// The database, its journals and the settings file are the shop's alone.
void restrictShopFiles(const QString& path) {
    // The empty suffix is the database itself; -wal and -shm belong to the write-ahead journal and
    // -journal to the rollback journal, so both journal modes are covered.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        FileSystems::restrictToOwner(path + QLatin1String(suffix));
    FileSystems::restrictToOwner(Settings::filePath());
}
} // namespace

// Null and the empty string are blank; a text of spaces is not, as nothing is trimmed.
bool isBlank(const QVariant& value) {
    return value.isNull() || value.toString().isEmpty();
}

DBHelper::DBHelper() = default;
DBHelper::~DBHelper() = default;

DBHelper& DBHelper::instance() {
    static DBHelper* helper = new DBHelper(); // never destroyed: lives for the whole run
    return *helper;
}

// Failures differ by step. Refused settings and a file that cannot be used are thrown, as
// ServerProblem, DatabaseProblem or DbError, and end the start. Failed migrations of a file and a
// failed admin seeding are only written to the console.
void DBHelper::initialize(const Migrations::Starting& upgrading) {
    const Result<DatabaseSettings> settings = DatabaseSettings::read();
    if (!settings) {
        console(QStringLiteral("Database settings refused: ") + settings.error().cause);
        throw ServerProblem(settings.error());
    }
    if (settings->backend == DatabaseSettings::Backend::Server) {
        openServer(*settings, upgrading);
        return;
    }
    // A database file counts as till 1 whatever number the settings hold; openServer is where the
    // configured number is taken over.
    m_till = 1;
    bool created = false;
    try {
        console(QStringLiteral("Opening database..."));
        m_path = Folders::databaseFile();
        console(QStringLiteral("Database path: ") + m_path);
        // Noted before the copy is made, since afterwards the file exists either way. The
        // migrations below use it to stay quiet for a new shop.
        created = !QFileInfo::exists(m_path);
        if (created) {
            console(QStringLiteral("Database not found, copying from assets..."));
            database_file::copyTemplate(Assets::load(kTemplateAsset), m_path);
            console(QStringLiteral("Database copied from assets."));
        }
        // Closes the previous store before the file is opened anew. A failure from here on leaves
        // no store, and statements throw until one is opened.
        m_store.reset();
        auto connection = std::make_unique<SqliteConnection>(m_path);
        // Set before the first read, so that a lock held by another window is waited for, up to
        // this many milliseconds, instead of failing at once.
        sqlite3_busy_timeout(connection->handle(), m_busyTimeoutMs);
        // Every page is read later, off the window's thread, on the first
        // start of each day (DailyUpkeep): on a large shop it takes seconds.
        database_file::checkUsable(connection->handle(), m_path, database_file::Depth::Structure);
        // Journal files take the database file's mode, so tighten it first.
        restrictShopFiles(m_path);
        configureJournal(connection->handle());
        // Repeated because switching the journal mode may just have created journal files.
        restrictShopFiles(m_path);
        // The store is set only now, after the checks, so no statement of the program reaches a
        // file that failed them.
        m_store = std::make_unique<SqliteStore>(std::move(connection));
        m_knownGeneration.reset();
    } catch (const DatabaseProblem& e) {
        // This handler has to come first: a DatabaseProblem is also a DbError, and the general
        // handler below would keep its text but lose its kind and advice.
        console(QStringLiteral("Database initialization error: ") + e.message());
        throw;
    } catch (const std::exception& e) {
        console(QStringLiteral("Database initialization error: ") + errorText(e));
        throw DbError(errorText(e));
    }
    // Like the admin seeding: a file that cannot take it (read-only, a full
    // disk) still starts, and its operations report their own failures.
    try {
        // A new shop's few changes take no time worth a word.
        const Migrations::Starting told = [&upgrading](const Migrations::Step& step) {
            console(QStringLiteral("Upgrading the database: ") + step.description);
            if (upgrading)
                upgrading(step);
        };
        Migrations::run(*this, created ? Migrations::Starting() : told);
    } catch (const std::exception& e) {
        console(QStringLiteral("Error upgrading the database: ") + errorText(e));
    }
    readRestoreGeneration();
    initializeAdminUser();
}

void DBHelper::openServer(const DatabaseSettings& settings, const Migrations::Starting& upgrading) {
    const PgConnectionOptions& server = settings.server;
    console(QStringLiteral("Opening the shop's database server: %1, database %2, till %3")
                .arg(server.address(), server.database)
                .arg(settings.till));
    m_store.reset();
    Result<std::unique_ptr<PgConnection>> opened = PgConnection::open(server);
    if (!opened) {
        console(QStringLiteral("Database server not opened: ") + opened.error().cause);
        throw ServerProblem(opened.error());
    }
    m_store = std::make_unique<PgStore>(std::move(*opened), server, ServerSchema::spellings());
    // Holds an address instead of a file path here, put together without the password.
    m_path =
        QStringLiteral("postgresql://%1@%2/%3").arg(server.user, server.address(), server.database);
    m_till = settings.till;
    m_networkWarning.clear();
    m_knownGeneration.reset();
    // An unusable server database is no shop to sign in to: nothing else runs.
    try {
        Migrations::run(*this, upgrading);
    } catch (const ServerProblem& e) {
        // Without the reset, statements could go on reaching a database whose set-up stopped
        // halfway.
        m_store.reset();
        console(QStringLiteral("Database server not usable: ") + e.failure().cause);
        throw;
    } catch (const std::exception& e) {
        m_store.reset();
        console(QStringLiteral("Error setting up the database server: ") + errorText(e));
        throw ServerProblem(Failure::from(e, QStringLiteral("The shop's database on the server "
                                                            "could not be set up")));
    }
    readRestoreGeneration();
    initializeAdminUser();
}

// Opens the file without the usability checks, journal settings, migrations and admin seeding of
// initialize. Calling upgradeSchema afterwards brings the copy up to date.
void DBHelper::openWorkingCopy(const QString& path) {
    m_store = std::make_unique<SqliteStore>(std::make_unique<SqliteConnection>(path));
    m_till = 1;
    m_path = path;
    m_networkWarning.clear();
    m_knownGeneration.reset();
}

// A failed migration reaches the caller here, while initialize only logs it for a file.
void DBHelper::upgradeSchema() {
    Migrations::run(*this);
    m_knownGeneration = restoreGeneration();
}

void DBHelper::readRestoreGeneration() {
    try {
        m_knownGeneration = restoreGeneration();
    } catch (const std::exception&) {
        // A file not brought up to date cannot be told restored: no check.
        m_knownGeneration.reset();
    }
}

QByteArray DBHelper::templateDatabase() {
    return Assets::load(kTemplateAsset);
}

// An empty table counts as generation 0, whereas a missing table throws; readRestoreGeneration
// turns that into "no generation known".
qint64 DBHelper::restoreGeneration() const {
    const std::optional<DbRow> row =
        queryFirst(QStringLiteral("SELECT generation FROM restoreGeneration LIMIT 1"));
    return row ? row->value(QStringLiteral("generation")).toLongLong() : 0;
}

// With 3 noted at the start and 4 stored now, this answers true until acknowledgeRestore notes the
// 4. Without a noted generation there is nothing to compare, and the answer is false with no query
// made.
bool DBHelper::restoredElsewhere() const {
    return m_knownGeneration && restoreGeneration() != *m_knownGeneration;
}

void DBHelper::acknowledgeRestore() {
    m_knownGeneration = restoreGeneration();
}

// Write-ahead journal with full sync on a local disk: a commit costs one sync
// and readers never block the writer. Its shared memory works only on one
// computer, so a network folder keeps the rollback journal.
void DBHelper::configureJournal(sqlite3* db) {
    m_networkWarning.clear();
    const bool network = FileSystems::isNetworkFolder(QFileInfo(m_path).absolutePath());
    try {
        // WAL mode is recorded in the database file itself, so a file that was moved to a network
        // folder has to be switched back explicitly.
        Statement journal(db, network ? QStringLiteral("PRAGMA journal_mode = DELETE")
                                      : QStringLiteral("PRAGMA journal_mode = WAL"));
        journal.readAll();
    } catch (const DbError& e) {
        // Another window may hold the file in the other mode; it still works.
        console(QStringLiteral("Journal mode not changed: ") + e.message());
    }
    // This setting belongs to the connection and is not stored in the file, so it is made at each
    // start. It stands outside the try block: a failure here stops the start.
    Statement sync(db, QStringLiteral("PRAGMA synchronous = FULL"));
    sync.execute();
    if (network) {
        m_networkWarning = kNetworkWarning.arg(QDir::toNativeSeparators(m_path));
        console(QStringLiteral("Database is in a network folder: only one computer may use it"));
    }
}

DataStore& DBHelper::store() const {
    if (!m_store)
        throw DbError(QStringLiteral("Database connection is not set"));
    return *m_store;
}

bool DBHelper::onServer() const {
    return m_store && m_store->backend() == DataStore::Backend::Postgres;
}

std::optional<PgConnectionOptions> DBHelper::server() const {
    if (const auto* server = dynamic_cast<const PgStore*>(m_store.get()))
        return server->options();
    return std::nullopt;
}

// The handle belongs to the store and becomes invalid once initialize or openWorkingCopy replaces
// that store. On a server the caller gets a DbError, not a null pointer.
sqlite3* DBHelper::connection() const {
    const auto* file = dynamic_cast<const SqliteStore*>(&store());
    if (!file)
        throw DbError(QStringLiteral("The shop's database server has no database file"));
    return file->handle();
}

QString DBHelper::hashPassword(const QString& password) {
    return PasswordHash::hash(password);
}

bool DBHelper::verifyPassword(const QString& password, const QString& stored) {
    return PasswordHash::verify(password, stored);
}

QString DBHelper::formatDateTime(const QDateTime& dateTime) {
    return dateTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString DBHelper::nowText() {
    return formatDateTime(Clock::now());
}

DbRows DBHelper::query(const QString& sql, const QVariantList& values) const {
    return store().query(sql, values);
}

std::optional<DbRow> DBHelper::queryFirst(const QString& sql, const QVariantList& values) const {
    return store().queryFirst(sql, values);
}

void DBHelper::forEachRow(const QString& sql, const QVariantList& values,
                          const DataStore::RowVisitor& row) const {
    store().forEachRow(sql, values, row);
}

bool DBHelper::exists(const QString& sql, const QVariantList& values) const {
    return store().queryFirst(sql, values).has_value();
}

void DBHelper::execute(const QString& sql, const QVariantList& values) const {
    store().execute(sql, values);
}

qint64 DBHelper::insert(const QString& sql, const QVariantList& values) const {
    return store().insert(sql, values);
}

int DBHelper::executeCountingChanges(const QString& sql, const QVariantList& values) const {
    return int(store().execute(sql, values));
}

void DBHelper::initializeAdminUser() {
    try {
        // Any user of type admin counts, whatever the name or status, so an inactive administrator
        // also prevents the seeding.
        if (exists(QStringLiteral("SELECT 1 FROM users WHERE userType = ? LIMIT 1"),
                   {QStringLiteral("admin")})) {
            console(QStringLiteral("Admin user already exists"));
            return;
        }
        console(QStringLiteral("No admin user found, creating default admin..."));
        // Hashed before the transaction begins, so that other writers do not wait for it.
        const QString hash = hashPassword(Settings::initialAdminPassword());
        // Two first starts at once: the second waits for the first's write
        // lock and then finds its administrator.
        Transaction transaction(*this);
        if (exists(QStringLiteral("SELECT 1 FROM users WHERE userType = ? LIMIT 1"),
                   {QStringLiteral("admin")})) {
            console(QStringLiteral("Admin user already exists"));
            return;
        }
        execute(kInsertUser,
                {QStringLiteral("Admin"), QStringLiteral("9874563210"), QStringLiteral("admin"),
                 nowText(), QVariant(), QStringLiteral("system"), hash, QStringLiteral("Kerala"),
                 QStringLiteral("Kochi"), QVariant(), QVariant(), QStringLiteral("active")});
        transaction.commit();
        console(QStringLiteral("Default admin user created successfully"));
    } catch (const std::exception& e) {
        console(QStringLiteral("Error initializing admin user: ") + errorText(e));
    }
}

std::optional<DbRow> DBHelper::login(const QString& nameOrContact, const QString& password) {
    try {
        // Salted hashes cannot be compared in SQL: the candidates are checked in
        // table order and the first whose password matches signs in.
        const DbRows candidates =
            query(QStringLiteral("SELECT * FROM users WHERE (userName = ? OR contactNumber = ?) "
                                 "AND status = ?"),
                  {nameOrContact, nameOrContact, QStringLiteral("active")});
        // One user's name may equal another's contact number, so several rows can match; the
        // password decides between them.
        for (const DbRow& user : candidates) {
            const QString stored = user.value(QStringLiteral("password")).toString();
            if (!verifyPassword(password, stored))
                continue;
            const QVariant userId = user.value(QStringLiteral("userId"));
            execute(QStringLiteral("UPDATE users SET lastLoggedIn = ? WHERE userId = ?"),
                    {nowText(), userId});
            // A new hash can only be made with the plain password at hand, so an outdated one is
            // replaced at sign-in.
            if (PasswordHash::needsUpgrade(stored))
                execute(QStringLiteral("UPDATE users SET password = ? WHERE userId = ?"),
                        {hashPassword(password), userId});
            // The row was read before the updates, so its lastLoggedIn is still the earlier value
            // and its password may be the replaced hash.
            return user;
        }
        return std::nullopt;
    } catch (const std::exception& e) {
        console(QStringLiteral("Login error: ") + errorText(e));
        // To the caller a store failure looks the same as a wrong password; the console line tells
        // them apart.
        return std::nullopt;
    }
}

bool DBHelper::changePasswordByUserId(const QString& currentPassword, const QString& newPassword,
                                      qint64 userId) {
    const auto user =
        queryFirst(QStringLiteral("SELECT password FROM users WHERE userId = ?"), {userId});
    // An unknown user and a wrong current password both give false, while a store failure is
    // thrown.
    if (!user ||
        !verifyPassword(currentPassword, user->value(QStringLiteral("password")).toString()))
        return false;
    execute(QStringLiteral("UPDATE users SET password = ? WHERE userId = ?"),
            {hashPassword(newPassword), userId});
    return true;
}

qint64 DBHelper::insertUser(const NewUser& user) {
    try {
        // A blank number skips the comparison, so users without one do not clash with each other
        // here; aadhaarNumber below is treated the same way.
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
        if (dynamic_cast<const DbError*>(&e))
            throw; // keeps what the store ran into
        throw DbError(errorText(e));
    }
}

std::optional<DbRow> DBHelper::getAdminUser() {
    try {
        // Narrower than the test in initializeAdminUser, which asks for the type alone: if the
        // administrator goes by another name, this finds nobody.
        return queryFirst(QStringLiteral("SELECT * FROM users WHERE userType = ? AND userName = ?"),
                          {QStringLiteral("admin"), QStringLiteral("Admin")});
    } catch (const std::exception& e) {
        console(QStringLiteral("Get admin user failed: ") + errorText(e));
        return std::nullopt;
    }
}

} // namespace orvanta

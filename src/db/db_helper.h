#pragma once

#include "db/data_store.h"
#include "db/db_error.h"
#include "db/db_row.h"
#include "db/failure.h"
#include "db/migrations.h"
#include "db/pg/pg_connection_options.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

struct sqlite3;

namespace orvanta {

struct DatabaseSettings;

// The shop's database server could not be used at start: its Failure says
// which (settings, unreachable, sign-in, no such database, another program's
// data, too old a server) and what to do.
class ServerProblem : public DbError {
public:
    explicit ServerProblem(Failure failure)
        : DbError(failure.cause, DbError::Cause::Unreachable, failure.sqlState),
          m_failure(std::move(failure)) {}
    const Failure& failure() const { return m_failure; }

private:
    Failure m_failure;
};

// Values of a new users row.
struct NewUser {
    QVariant aadhaarNumber;
    QVariant contactNumber;
    QVariant createdBy;
    QVariant location;
    QString password;
    QVariant profileImage;
    QVariant state;
    QVariant status;
    QVariant userName;
    QVariant userType;
};

// The one way to the shop's data: the documents folder's SQLite file (found or
// created from the template) or, when the settings name one, the shop's
// PostgreSQL server. Holds the store and runs statements with bound values.
class DBHelper {
public:
    DBHelper();
    ~DBHelper();
    DBHelper(const DBHelper&) = delete;
    DBHelper& operator=(const DBHelper&) = delete;

    // The program's instance, living for the whole run.
    static DBHelper& instance();

    // Finds or copies the database file, opens it, runs the migrations it lacks
    // (`upgrading` is told of each on an existing shop's file; a failure is a
    // console line and the file is used as it is) and makes sure an
    // administrator exists. Throws DbError when the file cannot be prepared.
    // A file that cannot be used (not a database, damaged where its structure
    // is read, lacking tables, read-only, or not creatable) throws
    // DatabaseProblem and is left as it was. Every page is checked by
    // DailyUpkeep, on the first start of each day. A server that cannot be
    // used throws ServerProblem, nothing written.
    void initialize(const Migrations::Starting& upgrading = {});
    // Opens the shop's server as `settings` name it (what initialize does when
    // the settings file names a server).
    void openServer(const DatabaseSettings& settings, const Migrations::Starting& upgrading = {});
    QString databasePath() const { return m_path; }
    // The warning to show once at start when the file is in a network folder,
    // or an empty text.
    QString networkWarning() const { return m_networkWarning; }
    // How long a statement waits for another window's write before it fails
    // with the "busy" message; applies to the next initialize().
    void setBusyTimeout(int milliseconds) { m_busyTimeoutMs = milliseconds; }
    static constexpr int kDefaultBusyTimeoutMs = 5000;

    // Throws DbError while no connection is open.
    DataStore& store() const;
    bool onServer() const;
    // Where the server is and who signs in (the password in memory only);
    // none on a SQLite file.
    std::optional<PgConnectionOptions> server() const;
    // This till's number (database/till); the one till of a SQLite shop is 1.
    int till() const { return m_till; }
    // The SQLite file's handle, for what only a file has (backups, page
    // checks); throws DbError while none is open or on the server.
    sqlite3* connection() const;

    // Opens a private copy of a database as it is: no template, no checks, no
    // journal change. Restores bring a backup up to date this way.
    void openWorkingCopy(const QString& path);
    // Runs the migrations a file lacks (as initialize() does); here a failure
    // propagates.
    void upgradeSchema();
    // The empty shop every new database starts from.
    static QByteArray templateDatabase();

    // A restore writes the next generation into the file (`restoreGeneration`),
    // so every other connection to it can tell its data was
    // replaced. Whether that happened since this helper opened the file or
    // last acknowledged it:
    bool restoredElsewhere() const;
    void acknowledgeRestore();
    qint64 restoreGeneration() const;

    // A new salted Argon2id hash for storing (see PasswordHash).
    static QString hashPassword(const QString& password);
    // Whether the password matches a stored hash, new or old form.
    static bool verifyPassword(const QString& password, const QString& stored);
    static QString formatDateTime(const QDateTime& dateTime);
    // The current local time in the stored form.
    static QString nowText();

    DbRows query(const QString& sql, const QVariantList& values = {}) const;
    std::optional<DbRow> queryFirst(const QString& sql, const QVariantList& values = {}) const;
    // Hands each row to `row` in order until it answers false.
    void forEachRow(const QString& sql, const QVariantList& values,
                    const DataStore::RowVisitor& row) const;
    // Whether "SELECT 1 ... LIMIT 1" finds a row.
    bool exists(const QString& sql, const QVariantList& values = {}) const;
    void execute(const QString& sql, const QVariantList& values = {}) const;
    // The row id of the connection's last insert, read right after it.
    qint64 insert(const QString& sql, const QVariantList& values) const;
    // Rows changed by a write run with the given values.
    int executeCountingChanges(const QString& sql, const QVariantList& values) const;

    void initializeAdminUser();
    std::optional<DbRow> login(const QString& nameOrContact, const QString& password);
    // False when the current password is wrong; database errors propagate.
    bool changePasswordByUserId(const QString& currentPassword, const QString& newPassword,
                                qint64 userId);
    // The new userId; every failure propagates as DbError.
    qint64 insertUser(const NewUser& user);
    std::optional<DbRow> getAdminUser();

private:
    void configureJournal(sqlite3* db);
    void readRestoreGeneration();

    std::unique_ptr<DataStore> m_store;
    QString m_path;
    int m_till = 1;
    QString m_networkWarning;
    int m_busyTimeoutMs = kDefaultBusyTimeoutMs;
    // None while the file cannot tell (not yet brought up to date).
    std::optional<qint64> m_knownGeneration;
};

// A text is "empty" for the uniqueness rules when null or "".
bool isBlank(const QVariant& value);

} // namespace orvanta

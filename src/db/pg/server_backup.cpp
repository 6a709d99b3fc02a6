/*
 * Runs pg_dump as a child process and turns its outcome into a file path or a Failure. Both kinds
 * of backup clear left-overs in the folder, pick a target name and hand it to write(), which
 * blocks the caller until pg_dump ends or the timeout passes. write() finds the program, dumps
 * into a temporary file beside the target and gives it the final name only after a clean exit. The
 * daily backup also skips a day already covered and prunes old files once the new one is in place.
 */
#include "db/pg/server_backup.h"

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/file_systems.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QVersionNumber>

namespace orvanta {

namespace {

// Both the daily file name and the pruning pattern are built from this, so they must stay in step.
// A "backup now" name has its date straight after "BillingDB ", so it never matches the daily
// pattern and pruning leaves it alone.
const QString kDailyPrefix = QStringLiteral("BillingDB daily ");
const QString kExtension = QStringLiteral(".dump");

// The second text is the sentence to show, the third the technical detail. Without a cause the
// sentence serves as both, so the detail is never empty.
Failure notWritten(Failure::Kind kind, const QString& reason, const QString& cause = {}) {
    const QString what = QStringLiteral("The backup could not be written: ") + reason;
    return {kind, what, cause.isEmpty() ? what : cause};
}

// A value in a libpq connection string: quoted, with quotes and backslashes
// escaped, so a database's name is only ever a name.
QString connectionValue(const QString& value) {
    QString escaped = value;
    // Backslashes go first: done second, this would double the ones put before quotes. The name
    // a'b becomes 'a\'b'.
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

// Whole minutes are named as minutes, anything else as seconds rounded up: 120000 gives "2
// minutes", 90000 "90 seconds" and 1500 "2 seconds".
QString duration(int ms) {
    if (ms >= 60000 && ms % 60000 == 0)
        return ms == 60000 ? QStringLiteral("1 minute")
                           : QStringLiteral("%1 minutes").arg(ms / 60000);
    return QStringLiteral("%1 seconds").arg((ms + 999) / 1000);
}

// pg_dump's own reason, as in "pg_dump: error: connection to server … failed:
// FATAL:  database "x" does not exist", without its program prefix.
QString reasonIn(const QString& report) {
    static const QString kPrefix = QStringLiteral("pg_dump: error: ");
    const QStringList lines = report.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines)
        if (line.startsWith(kPrefix))
            return line.mid(kPrefix.size()).simplified();
    return lines.isEmpty() ? QString() : lines.first().simplified();
}

} // namespace

ServerBackup::ServerBackup(PgConnectionOptions server) : m_server(std::move(server)) {}

// PATH wins even when a newer version lies in the versions folder.
QString ServerBackup::findProgram(const QString& name, const QString& versionsFolder) {
    const QString onPath = QStandardPaths::findExecutable(name);
    if (!onPath.isEmpty())
        return onPath;
    QString newest;
    QVersionNumber newestVersion;
    const QDir versions(versionsFolder);
    for (const QString& folder : versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // Folder names are compared as version numbers, not as text: "16" beats "9.6", though as
        // text it sorts before it. A name that doesn't start with a number gives a null version
        // and is passed over.
        const QVersionNumber version = QVersionNumber::fromString(folder);
        const QFileInfo program(versions.filePath(folder + QStringLiteral("/bin/") + name));
        if (version.isNull() || !program.isFile() || !program.isExecutable())
            continue;
        if (newest.isEmpty() || version > newestVersion) {
            newest = program.absoluteFilePath();
            newestVersion = version;
        }
    }
    return newest;
}

QStringList ServerBackup::arguments(const QString& file) const {
    // The database goes in a connection string of its own so that a name with
    // "=" in it is not read as one; the password is never here.
    return {QStringLiteral("--format=custom"),
            QStringLiteral("--file=") + file,
            QStringLiteral("--no-password"),
            QStringLiteral("--host=") + m_server.host,
            QStringLiteral("--port=") + QString::number(m_server.port),
            QStringLiteral("--username=") + m_server.user,
            QStringLiteral("--dbname=dbname=%1 connect_timeout=%2 application_name='orvanta "
                           "backup'")
                .arg(connectionValue(m_server.database))
                .arg(m_server.connectTimeoutSeconds)};
}

Result<QString> ServerBackup::write(const QString& target) const {
    const QString program =
        m_program.isEmpty() ? findProgram(QStringLiteral("pg_dump")) : m_program;
    if (program.isEmpty())
        return std::unexpected(
            notWritten(Failure::Kind::Io, QStringLiteral("PostgreSQL's pg_dump was not found. "
                                                         "Install the PostgreSQL client programs "
                                                         "(postgresql-client).")));
    // The temporary file sits in the target's own folder, so the rename stays within one file
    // system. The process id keeps two running programs from writing to the same temporary file.
    const QString temporary =
        target + QStringLiteral(".%1.part").arg(QCoreApplication::applicationPid());
    {
        // Made before pg_dump opens it, so it is never readable by others.
        QFile create(temporary);
        if (!create.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return std::unexpected(notWritten(
                Failure::Kind::Io,
                QStringLiteral("%1 cannot be written.").arg(QDir::toNativeSeparators(temporary)),
                create.errorString()));
        create.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    QProcess dump;
    dump.setProgram(program);
    dump.setArguments(arguments(temporary));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With no password set, one inherited from the program's own environment is removed, so
    // pg_dump isn't handed a password that the options don't hold.
    if (m_server.password.isEmpty())
        environment.remove(QStringLiteral("PGPASSWORD"));
    else
        environment.insert(QStringLiteral("PGPASSWORD"), m_server.password);
    dump.setProcessEnvironment(environment);
    // Nobody can answer a prompt here: --no-password stops pg_dump from asking, and the null
    // device gives it no input to wait for.
    dump.setStandardInputFile(QProcess::nullDevice());
    dump.start(QIODevice::ReadOnly);
    if (!dump.waitForStarted()) {
        QFile::remove(temporary);
        return std::unexpected(notWritten(Failure::Kind::Io,
                                          QStringLiteral("pg_dump could not be started."),
                                          program + QStringLiteral(": ") + dump.errorString()));
    }
    if (!dump.waitForFinished(m_timeoutMs)) {
        dump.kill();
        // Waits for the killed process to end before its file is removed.
        dump.waitForFinished();
        QFile::remove(temporary);
        return std::unexpected(
            notWritten(Failure::Kind::Unreachable,
                       QStringLiteral("the shop's database server did not finish it within %1.")
                           .arg(duration(m_timeoutMs)),
                       QString::fromLocal8Bit(dump.readAllStandardError()).trimmed()));
    }
    const QString report = QString::fromLocal8Bit(dump.readAllStandardError()).trimmed();
    if (dump.exitStatus() != QProcess::NormalExit || dump.exitCode() != 0) {
        QFile::remove(temporary);
        const QString reason = reasonIn(report);
        Failure::Kind kind = Failure::Kind::Io;
        // Tested before the connection prefix because a refused login carries both, as in
        // "connection to server … failed: FATAL: password authentication failed". In the other
        // order it would be reported as Unreachable. A reason matching neither test stays Io.
        if (reason.contains(QLatin1String("authentication failed")) ||
            reason.contains(QLatin1String("no password supplied")))
            kind = Failure::Kind::Denied;
        else if (reason.startsWith(QLatin1String("connection to server")))
            kind = Failure::Kind::Unreachable;
        return std::unexpected(notWritten(
            kind,
            reason.isEmpty() ? QStringLiteral("pg_dump ended with code %1.").arg(dump.exitCode())
                             : reason,
            report.isEmpty() ? QStringLiteral("pg_dump ended with code %1").arg(dump.exitCode())
                             : report));
    }
    FileSystems::restrictToOwner(temporary);
    // QFile::rename doesn't overwrite, so a file already under the target name has to go first. It
    // is left alone until the new dump is complete.
    QFile::remove(target);
    if (!QFile::rename(temporary, target)) {
        QFile::remove(temporary);
        return std::unexpected(notWritten(
            Failure::Kind::Io,
            QStringLiteral("it could not be named %1.").arg(QDir::toNativeSeparators(target))));
    }
    return target;
}

// The chosen folder must exist already; unlike the daily backup, this doesn't create it.
Result<QString> ServerBackup::backupNow(const QString& folder) const {
    if (!QFileInfo(folder).isDir())
        return std::unexpected(notWritten(
            Failure::Kind::Io,
            QStringLiteral("the folder %1 does not exist.").arg(QDir::toNativeSeparators(folder))));
    BackupWriter::removeLeftovers(folder);
    const QString target = QDir(folder).filePath(
        QStringLiteral("BillingDB ") + Clock::now().toString(QStringLiteral("yyyy-MM-dd HHmmss")) +
        kExtension);
    Result<QString> written = write(target);
    if (written)
        console(QStringLiteral("Server backup saved: ") + QDir::toNativeSeparators(*written));
    return written;
}

QString ServerBackup::dailyBackupPath(const QString& folder, const QDate& day) {
    return QDir(folder).filePath(kDailyPrefix + day.toString(QStringLiteral("yyyy-MM-dd")) +
                                 kExtension);
}

bool ServerBackup::dailyBackupExists(const QString& folder) {
    return QFileInfo::exists(dailyBackupPath(folder, Clock::now().date()));
}

// An empty text counts as success with nothing written, so a caller must tell it apart from a
// path.
Result<QString> ServerBackup::dailyBackup(const QString& folder) const {
    const QString target = dailyBackupPath(folder, Clock::now().date());
    if (QFileInfo::exists(target))
        return QString();
    if (!FileSystems::makePrivateFolder(folder))
        return std::unexpected(
            notWritten(Failure::Kind::Io, QStringLiteral("the folder %1 cannot be created.")
                                              .arg(QDir::toNativeSeparators(folder))));
    BackupWriter::removeLeftovers(folder);
    Result<QString> written = write(target);
    // Returning here keeps a failed dump from costing an older backup: pruning runs only after a
    // new file exists.
    if (!written)
        return written;
    // The names sort by date, oldest first.
    QStringList daily = QDir(folder).entryList({kDailyPrefix + QStringLiteral("*") + kExtension},
                                               QDir::Files, QDir::Name);
    // With 14 kept, a fifteenth file removes just the first name. takeFirst() shortens the list
    // even when a file can't be deleted, so the loop always ends.
    while (daily.size() > kDailyBackupsKept)
        QFile::remove(QDir(folder).filePath(daily.takeFirst()));
    console(QStringLiteral("Daily server backup saved: ") + QDir::toNativeSeparators(target));
    return written;
}

} // namespace orvanta

/*
 * Turns the settings file into the choice of database for this till, or into a Failure whose words
 * name the setting to mend. An empty URL or "sqlite:" leads to the documents folder's file. A
 * postgresql URL is split into its parts, and then the till number and the password file are
 * checked in that order. The first setting that cannot be used ends the work, so a caller gets
 * either complete settings or one failure.
 */
#include "db/database_settings.h"

#include "platform/folders.h"
#include "platform/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QUrl>

namespace orvanta {

namespace {

const QString kUrlKey = QStringLiteral("database/url");
const QString kPasswordFileKey = QStringLiteral("database/passwordFile");
const QString kTillKey = QStringLiteral("database/till");

const QString kServerForm = QStringLiteral("postgresql://USER@HOST:PORT/DBNAME");

// The URL as a message may repeat it: a password written into it is masked.
QString shown(const QString& url) {
    static const QRegularExpression password(QStringLiteral("^([^:/]*://[^:@/]*):[^@/]*@"));
    return QString(url).replace(password, QStringLiteral("\\1:…@"));
}

// The unexpected value converts to a Result of whichever type the calling function returns.
std::unexpected<Failure> refused(const QString& words) {
    return std::unexpected(Failure::refused(words));
}

// A database file may go without a number and is then till 1; a server needs one, as several tills
// share it. A number that is present but unusable is refused in both cases.
Result<int> tillOf(const QSettings& settings, bool required) {
    const QString text = settings.value(kTillKey).toString().trimmed();
    if (text.isEmpty()) {
        if (required)
            return refused(QStringLiteral("The settings file has no %1: set it to this till's "
                                          "number, 1 to %2, different on every till.")
                               .arg(kTillKey)
                               .arg(DatabaseSettings::kLastTill));
        return 1;
    }
    bool number = false;
    // toInt leaves number false for text such as "7a" and for values too large for an int; "0" and
    // "100" convert but fall outside 1 to 99.
    const int till = text.toInt(&number);
    if (!number || till < 1 || till > DatabaseSettings::kLastTill)
        return refused(QStringLiteral("%1 \"%2\" is not a till number: set it to a number from "
                                      "1 to %3.")
                           .arg(kTillKey, text)
                           .arg(DatabaseSettings::kLastTill));
    return till;
}

// "USER@HOST:PORT/DBNAME" after the scheme; the host may be a bracketed IPv6
// address or a percent-encoded socket folder ("%2Fvar%2Frun%2Fpostgresql").
// `source` names where the URL was written, for the words.
Result<PgConnectionOptions> serverOf(const QString& url, const QString& source) {
    // Relies on the caller having checked the scheme: 13 characters are cut off without a look at
    // them, so upper and lower case both work.
    const QString afterScheme = url.mid(int(QStringLiteral("postgresql://").size()));
    // The first @ ends the user part: a colon before it introduces a password, while a colon after
    // it belongs to the port or to an IPv6 address.
    const qsizetype at = afterScheme.indexOf(QLatin1Char('@'));
    // The URL is not repeated when it may hold a password.
    if (at >= 0 && afterScheme.left(at).contains(QLatin1Char(':')))
        return refused(QStringLiteral("%1 must not hold a password: put the password in a file "
                                      "of its own and name that file in %2.")
                           .arg(source, kPasswordFileKey));
    // Captures user, host, port and database: till@server:5433/shop gives till, server, 5433 and
    // shop. A host with colons needs brackets, since a colon otherwise starts the port. A ? or #
    // is refused, so the URL cannot carry connection parameters.
    static const QRegularExpression form(QStringLiteral(
        "^([^@/?#:]+)@(\\[[0-9A-Fa-f:.]+\\]|[^@/?#:\\[\\]]+)(?::([0-9]{1,5}))?/([^@/?#]+)$"));
    const QRegularExpressionMatch match = form.match(afterScheme);
    const auto malformed = [&] {
        return refused(QStringLiteral("%1 \"%2\" is not a server address: write it as %3.")
                           .arg(source, shown(url), kServerForm));
    };
    if (!match.hasMatch())
        return malformed();
    PgConnectionOptions options;
    // Decoding comes after the split, so an encoded slash or @ inside a part cannot shift the
    // boundaries between the parts.
    options.user = QUrl::fromPercentEncoding(match.captured(1).toUtf8());
    options.host = QUrl::fromPercentEncoding(match.captured(2).toUtf8());
    if (options.host.startsWith(QLatin1Char('[')))
        options.host = options.host.mid(1, options.host.size() - 2);
    options.database = QUrl::fromPercentEncoding(match.captured(4).toUtf8());
    if (!match.captured(3).isEmpty()) {
        options.port = match.captured(3).toInt();
        // The pattern lets one to five digits through, so toInt cannot overflow, but 0 and 65536
        // to 99999 still have to be refused here. Without a port in the URL, options.port keeps
        // its default.
        if (options.port < 1 || options.port > 65535)
            return malformed();
    }
    if (options.user.isEmpty() || options.host.isEmpty() || options.database.isEmpty())
        return malformed();
    return options;
}

// The file's only line, without its line end. A file others can read is
// refused before it is read, as ssh and libpq do.
Result<QString> passwordOf(const QSettings& settings) {
    QString path = settings.value(kPasswordFileKey).toString().trimmed();
    if (path.isEmpty())
        return refused(QStringLiteral("The settings file has no %1: name the file that holds "
                                      "the database server's password.")
                           .arg(kPasswordFileKey));
    // A relative path counts from the settings file's folder, not from the directory the program
    // was started in; an absolute path stays as it is.
    path = QDir(QFileInfo(settings.fileName()).absolutePath()).absoluteFilePath(path);
    const QFileInfo info(path);
    if (!info.exists())
        return refused(QStringLiteral("The password file %1 named in %2 does not exist: create "
                                      "it, holding the password alone, readable by you only.")
                           .arg(path, kPasswordFileKey));
    constexpr QFile::Permissions kOthers = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                           QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    // Mode 640 is refused for its group read bit, while 600 passes. A folder skips this test and
    // is refused by the next one as not being a file.
    if (info.isFile() && (info.permissions() & kOthers))
        return refused(QStringLiteral("The password file %1 can be read by other users: make it "
                                      "readable by its owner only (chmod 600 %1).")
                           .arg(path));
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return std::unexpected(
            Failure{Failure::Kind::Io,
                    QStringLiteral("The password file %1 named in %2 cannot be read: check that "
                                   "it is a file and that you may read it.")
                        .arg(path, kPasswordFileKey),
                    file.errorString()});
    QByteArray bytes = file.readAll();
    // One line end is removed, LF before CR, so that "abc\r\n" becomes "abc". Spaces and further
    // line ends stay, since they may belong to the password.
    if (bytes.endsWith('\n'))
        bytes.chop(1);
    if (bytes.endsWith('\r'))
        bytes.chop(1);
    if (bytes.isEmpty())
        return refused(QStringLiteral("The password file %1 is empty: write the database "
                                      "server's password in it.")
                           .arg(path));
    return QString::fromUtf8(bytes);
}

} // namespace

Result<DatabaseSettings> DatabaseSettings::read() {
    const QSettings settings(Settings::filePath(), QSettings::IniFormat);
    const QString url = settings.value(kUrlKey).toString().trimmed();
    DatabaseSettings chosen;
    if (url.isEmpty() || url.compare(QLatin1String("sqlite:"), Qt::CaseInsensitive) == 0) {
        const Result<int> till = tillOf(settings, false);
        if (!till)
            return std::unexpected(till.error());
        chosen.till = *till;
        chosen.sqliteFile = Folders::databaseFile();
        return chosen;
    }
    if (!url.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive))
        return refused(QStringLiteral("%1 \"%2\" is not understood: leave it out or write "
                                      "sqlite: for the database file in the documents folder, or "
                                      "write %3 for the shop's database server.")
                           .arg(kUrlKey, shown(url), kServerForm));
    Result<PgConnectionOptions> server = serverOf(url, kUrlKey);
    if (!server)
        return std::unexpected(server.error());
    const Result<int> till = tillOf(settings, true);
    if (!till)
        return std::unexpected(till.error());
    Result<QString> password = passwordOf(settings);
    if (!password)
        return std::unexpected(password.error());
    chosen.backend = Backend::Server;
    chosen.server = std::move(*server);
    chosen.server.password = std::move(*password);
    chosen.till = *till;
    return chosen;
}

// Needs no till number, and takes the password from the file named in the settings even though the
// URL comes from the caller.
Result<PgConnectionOptions> DatabaseSettings::serverAt(const QString& url) {
    const QString trimmed = url.trimmed();
    const QString source = QStringLiteral("The URL");
    if (!trimmed.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive))
        return refused(QStringLiteral("%1 \"%2\" is not a server address: write it as %3.")
                           .arg(source, shown(trimmed), kServerForm));
    Result<PgConnectionOptions> server = serverOf(trimmed, source);
    if (!server)
        return server;
    const QSettings settings(Settings::filePath(), QSettings::IniFormat);
    Result<QString> password = passwordOf(settings);
    if (!password)
        return std::unexpected(password.error());
    server->password = std::move(*password);
    return server;
}

} // namespace orvanta

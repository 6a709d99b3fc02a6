/*
 * Runs shell commands without blocking, delays actions, names and clears the print folder, and
 * writes files whole. Shell, Deferred and PrintFolder each look at a replaceable static first and
 * use the real process, timer or support folder when it is empty. The real process and timer
 * report through Qt's event loop, so a loop must be running for their callbacks to come.
 */
#include "platform/pdf_output.h"

#include "platform/file_systems.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTimer>

#include <memory>
#include <stdexcept>

#ifdef Q_OS_WIN
#include <QRegularExpression>
#endif

namespace orvanta {

namespace {

Shell::Runner& runnerOverride() {
    static Shell::Runner runner;
    return runner;
}

Deferred::Scheduler& schedulerOverride() {
    static Deferred::Scheduler scheduler;
    return scheduler;
}

QString& supportFolderOverride() {
    static QString folder;
    return folder;
}

// An unreadable file gives an empty text, so the exit code still reaches the caller.
QString readBack(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLocal8Bit(file.readAll()).trimmed();
}

#ifdef Q_OS_WIN
// cmd's start takes the window title as a bare pair of quotes, which QProcess's
// own quoting would escape, so the command line is written here.
QString windowsCommandLine(const QStringList& arguments) {
    static const QRegularExpression special(QStringLiteral("[\\s&()\\[\\]{}^=;!'+,`~]"));
    QStringList parts;
    for (const QString& argument : arguments) {
        // The bare pair of quotes passes as it is, while a path like C:\My Bills\a.pdf is wrapped
        // in quotes; unquoted, cmd would split it at the space, or end the command at an &.
        if (argument == QStringLiteral("\"\"") || !argument.contains(special))
            parts.append(argument);
        else
            parts.append(QLatin1Char('"') + argument + QLatin1Char('"'));
    }
    return parts.join(QLatin1Char(' '));
}
#endif

void runProcess(const ShellCommand& command, Shell::Finished finished) {
    // Output goes to files rather than pipes: the viewer the shell starts
    // inherits them and may write long after we stop reading, which on a
    // closed pipe would kill it.
    auto output = std::make_shared<QTemporaryFile>();
    auto errors = std::make_shared<QTemporaryFile>();
    // Without both files nothing is started, and the caller gets exit code -1 with a failure text.
    if (!output->open() || !errors->open()) {
        finished({-1, QString(), QString(),
                  QStringLiteral("Unable to capture the output of ") + command.program});
        return;
    }
    // Closing keeps the files on disk, as QTemporaryFile removes them when it is destroyed. From
    // here on just their names are needed.
    output->close();
    errors->close();

    auto* process = new QProcess;
    process->setStandardOutputFile(output->fileName());
    process->setStandardErrorFile(errors->fileName());
    auto done = std::make_shared<bool>(false);
    // Both signal handlers end here, and the flag lets the first result through alone. The
    // captured pointers keep the temporary files alive until the process object goes. That object
    // has no parent and is deleted later rather than at once, because this runs inside one of its
    // own signals.
    auto finish = [process, output, errors, done, finished](ShellResult result) {
        if (*done)
            return;
        *done = true;
        result.standardOutput = readBack(output->fileName());
        result.standardError = readBack(errors->fileName());
        process->deleteLater();
        finished(result);
    };
    QObject::connect(process, &QProcess::finished, process,
                     [finish, command](int exitCode, QProcess::ExitStatus status) {
                         ShellResult result;
                         result.exitCode = exitCode;
                         if (status == QProcess::CrashExit)
                             result.failure = command.program + QStringLiteral(" crashed");
                         finish(result);
                     });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [finish, process, command](QProcess::ProcessError error) {
                         // A crash is also followed by the finished signal, which reports it
                         // above; a program that failed to start never sends that signal, so it is
                         // reported here.
                         if (error != QProcess::FailedToStart)
                             return;
                         finish({-1, QString(), QString(),
                                 QStringLiteral("Unable to run ") + command.program +
                                     QStringLiteral(": ") + process->errorString()});
                     });
#ifdef Q_OS_WIN
    process->setProgram(command.program);
    // Native arguments reach the program exactly as written, without QProcess's quoting.
    process->setNativeArguments(windowsCommandLine(command.arguments));
    process->start();
#else
    process->start(command.program, command.arguments);
#endif
}

} // namespace

void Shell::run(const ShellCommand& command, Finished finished) {
    if (runnerOverride())
        runnerOverride()(command, std::move(finished));
    else
        runProcess(command, std::move(finished));
}

void Shell::setRunner(Runner runner) {
    runnerOverride() = std::move(runner);
}

ShellCommand Shell::openFileCommand(const QString& path) {
#if defined(Q_OS_WIN)
    // start takes its first quoted argument as the window title. The empty pair fills that place,
    // so a quoted path is not mistaken for the title.
    return {QStringLiteral("cmd"),
            {QStringLiteral("/c"), QStringLiteral("start"), QStringLiteral("/min"),
             QStringLiteral("\"\""), QDir::toNativeSeparators(path)}};
#elif defined(Q_OS_MACOS)
    return {QStringLiteral("open"), {path}};
#else
    return {QStringLiteral("xdg-open"), {path}};
#endif
}

QString Shell::platformName() {
#if defined(Q_OS_WIN)
    return QStringLiteral("Windows");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("macOS");
#else
    return QStringLiteral("Linux");
#endif
}

void Deferred::after(int milliseconds, std::function<void()> action) {
    if (schedulerOverride())
        schedulerOverride()(milliseconds, std::move(action));
    else
        QTimer::singleShot(milliseconds, std::move(action));
}

void Deferred::setScheduler(Scheduler scheduler) {
    schedulerOverride() = std::move(scheduler);
}

QString PrintFolder::path() {
    QString support = supportFolderOverride();
    if (support.isEmpty())
        support = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // An empty support folder would turn the result into the relative path "Print", and
    // removeLeftovers() would then delete files under the current directory.
    if (support.isEmpty())
        throw std::runtime_error("No application support folder is available");
    return QDir(support).filePath(QStringLiteral("Print"));
}

void PrintFolder::setSupportFolderOverride(const QString& folder) {
    supportFolderOverride() = folder;
}

int PrintFolder::removeLeftovers() {
    const QDir folder(path());
    if (!folder.exists())
        return 0;
    // The folder exists at this point, so this call just narrows its permissions.
    FileSystems::makePrivateFolder(folder.path());
    int removed = 0;
    // Hidden files are included, subfolders are not. A file that cannot be removed stays and is
    // not counted.
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden))
        removed += QFile::remove(folder.filePath(name)) ? 1 : 0;
    return removed;
}

void writeFileReplacing(const QString& path, const QByteArray& bytes) {
    // The bytes go to a temporary file that commit() renames over the path. Permissions are set
    // before the first byte is written, so the contents are never open to others. If a step fails,
    // the rest are skipped and the temporary file is discarded with the object.
    QSaveFile file(path);
    // Invoices name customers and amounts: the owner's only, like the database.
    if (!file.open(QIODevice::WriteOnly) ||
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error(
            QStringLiteral("Unable to write %1: %2").arg(path, file.errorString()).toStdString());
}

} // namespace orvanta

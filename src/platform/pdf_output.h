#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace orvanta {

// Platform services behind the print action: the private print folder, the
// shell command that opens a file, a deferred call and file writing. Each
// replaceable piece has a setter; an empty value restores the real one.

struct ShellCommand {
    QString program;
    QStringList arguments;
};

struct ShellResult {
    int exitCode = 0;
    QString standardOutput;
    QString standardError;
    QString failure; // set when the program could not be run or crashed
};

class Shell {
public:
    using Finished = std::function<void(const ShellResult&)>;
    using Runner = std::function<void(const ShellCommand& command, Finished finished)>;

    // Starts the program and returns; `finished` runs once, from the event
    // loop, when it has ended.
    static void run(const ShellCommand& command, Finished finished);
    static void setRunner(Runner runner);

    // Opens a file with the application registered for its type, minimised
    // where the platform allows: "cmd /c start /min "" <path>" on Windows,
    // "open <path>" on macOS, "xdg-open <path>" elsewhere.
    static ShellCommand openFileCommand(const QString& path);
    // "Windows", "macOS" or "Linux", for the console.
    static QString platformName();
};

class Deferred {
public:
    using Scheduler = std::function<void(int milliseconds, std::function<void()> action)>;

    // Runs the action from the event loop after the delay, without blocking.
    static void after(int milliseconds, std::function<void()> action);
    static void setScheduler(Scheduler scheduler);
};

class PrintFolder {
public:
    // The application's per-user support folder followed by "Print".
    static QString path();
    // Tests point the support folder into a temporary one.
    static void setSupportFolderOverride(const QString& folder);
    // At start: removes the files a print left behind (the program ended
    // before their 5 s were up) and keeps the folder private to its owner.
    // Answers how many files were removed.
    static int removeLeftovers();
};

// Writes the bytes to the path, replacing any file there; a failed write
// leaves the old file (or none) rather than half a document. Throws
// std::runtime_error with the reason.
void writeFileReplacing(const QString& path, const QByteArray& bytes);

} // namespace orvanta

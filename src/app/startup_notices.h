#pragma once

#include <QString>

class QMessageBox;
class QWidget;

namespace orvanta {

class BackgroundTask;
class DBHelper;
class DatabaseProblem;
struct Failure;
class MessageDialog;
class OrvantaApp;

// What start-up tells the user about the data before the login screen, and
// the housekeeping it does on each start.
class StartupNotices {
public:
    static QString problemTitle() { return QStringLiteral("Orvanta cannot use its database"); }
    static QString backupFailedTitle() { return QStringLiteral("Daily backup"); }
    // Says which file, what is wrong and what to do; waits for the user.
    static void showDatabaseProblem(const DatabaseProblem& problem);
    // The shop's server could not be used: says which problem (a setting,
    // unreachable, sign-in, no such database, another program's data) and what
    // to do; waits for the user.
    static void showServerProblem(const Failure& problem);
    static QMessageBox* serverProblemBox(const Failure& problem);
    // The warning that a network folder allows one computer only, shown over
    // the window once; nothing when the folder is local.
    static MessageDialog* showWarnings(QWidget* window, const DBHelper& db);
    // Removes print files left behind; a failure is a console line.
    static void tidyUp();
    // Starts the day's upkeep (DailyUpkeep) behind the window, its progress
    // on the window's status line. A failed page check withdraws the window
    // and shows the database problem, after which the program ends; a failed
    // backup is said over the window. The task belongs to the window. On the
    // shop's server the page check is the server's own; till 1 writes the
    // day's backup with pg_dump.
    static BackgroundTask* startDailyUpkeep(OrvantaApp* window, DBHelper& db);

private:
    static QMessageBox* databaseProblemBox(const DatabaseProblem& problem);
};

} // namespace orvanta

#pragma once

#include <QString>

class QWidget;

namespace orvanta {

class DBHelper;
class DatabaseProblem;
class MessageDialog;

// What start-up tells the user about the data before the login screen, and
// the housekeeping it does on each start.
class StartupNotices {
public:
    static QString problemTitle() { return QStringLiteral("Orvanta cannot use its database"); }
    // Says which file, what is wrong and what to do; waits for the user.
    static void showDatabaseProblem(const DatabaseProblem& problem);
    // The warning that a network folder allows one computer only, shown over
    // the window once; nothing when the folder is local.
    static MessageDialog* showWarnings(QWidget* window, const DBHelper& db);
    // The day's automatic backup and removing print files left behind.
    // Failures are console lines: they never stop the shop from working.
    static void tidyUp(DBHelper& db);
};

} // namespace orvanta

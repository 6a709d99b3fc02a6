#include "app/idle_timer.h"
#include "app/orvanta_app.h"
#include "app/orvanta_application.h"
#include "app/startup_notices.h"
#include "app/upgrade_progress.h"
#include "db/database_file.h"
#include "db/db_error.h"
#include "db/db_helper.h"
#include "db/pg/copy_to_server_command.h"
#include "gst/gst_command_line.h"
#include "platform/console.h"
#include "platform/folders.h"
#include "widgets/file_dialog.h"
#include "widgets/pdf_save_dialog.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QTextStream>

using namespace orvanta;

namespace {

// An export asked for on the command line runs without a window, on the
// shop's database as it is; a missing database is not made from the template.
int exportReturns(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QString file = Folders::databaseFile();
    if (!QFileInfo::exists(file)) {
        err << "There is no shop database at " << QDir::toNativeSeparators(file) << "\n";
        return GstCommandLine::kFailed;
    }
    DBHelper& db = DBHelper::instance();
    try {
        db.initialize();
    } catch (const std::exception& e) {
        err << "Orvanta could not open its database: " << errorText(e) << "\n";
        return GstCommandLine::kFailed;
    }
    return GstCommandLine::run(db, QCoreApplication::arguments(), out, err);
}

// Moving the shop's file to its server database runs without a window too.
int copyToServer(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return CopyToServerCommand::run(QCoreApplication::arguments(), out, err);
}

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (CopyToServerCommand::asked({argument}))
            return copyToServer(argc, argv);
        if (GstCommandLine::asked({argument}))
            return exportReturns(argc, argv);
    }
    OrvantaApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvanta"));

    installPdfSaveDialog();
    FileDialog::guardQtsOwnDialogs();

    DBHelper& db = DBHelper::instance();
    try {
        UpgradeProgress progress;
        db.initialize([&progress](const Migrations::Step& step) { progress.starting(step); });
    } catch (const DatabaseProblem& problem) {
        StartupNotices::showDatabaseProblem(problem);
        return 1;
    } catch (const ServerProblem& problem) {
        StartupNotices::showServerProblem(problem.failure());
        return 1;
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, QStringLiteral("Orvanta"),
                              QStringLiteral("Orvanta could not open its database.\n\n") +
                                  errorText(e));
        return 1;
    }
    StartupNotices::tidyUp();

    auto* root = new OrvantaApp(db);
    root->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<OrvantaApp> navigator(root);

    IdleLogoutWatcher watcher(IdleLogoutWatcher::kDefaultTimeout, [navigator] {
        console(QStringLiteral("User idle! Logging out..."));
        if (navigator)
            navigator->showLogin();
    });

    root->show();
    StartupNotices::showWarnings(root, db);
    StartupNotices::startDailyUpkeep(root, db);
    const int code = QApplication::exec();
    // A database found damaged behind the window ends the program as a failed start.
    const bool withdrawn = navigator && navigator->isWithdrawn();
    // The window owns the work running behind it, which stops and is waited for.
    delete navigator.data();
    return withdrawn ? 1 : code;
}

#include "app/idle_timer.h"
#include "app/orvanta_app.h"
#include "app/orvanta_application.h"
#include "app/startup_notices.h"
#include "app/upgrade_progress.h"
#include "db/database_file.h"
#include "db/db_error.h"
#include "db/db_helper.h"
#include "platform/console.h"
#include "widgets/file_dialog.h"
#include "widgets/pdf_save_dialog.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

using namespace orvanta;

int main(int argc, char** argv) {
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

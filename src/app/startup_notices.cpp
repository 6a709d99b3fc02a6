#include "app/startup_notices.h"

#include "db/backup_operations.h"
#include "db/database_file.h"
#include "db/db_helper.h"
#include "platform/console.h"
#include "platform/pdf_output.h"
#include "widgets/message_dialog.h"

#include <QMessageBox>

namespace orvanta {

void StartupNotices::showDatabaseProblem(const DatabaseProblem& problem) {
    QMessageBox box(QMessageBox::Critical, problemTitle(), problem.explanation(), QMessageBox::Ok);
    box.setObjectName(QStringLiteral("databaseProblemDialog"));
    box.setAccessibleName(problemTitle());
    box.exec();
}

MessageDialog* StartupNotices::showWarnings(QWidget* window, const DBHelper& db) {
    if (db.networkWarning().isEmpty())
        return nullptr;
    return MessageDialog::showMessage(window, QStringLiteral("Network folder"),
                                      db.networkWarning());
}

void StartupNotices::tidyUp(DBHelper& db) {
    try {
        BackupOperations(db).dailyBackup();
    } catch (const std::exception& e) {
        console(QStringLiteral("Daily backup failed: ") + errorText(e));
    }
    try {
        if (const int removed = PrintFolder::removeLeftovers())
            console(QStringLiteral("Removed %1 print files left from an earlier run").arg(removed));
    } catch (const std::exception& e) {
        console(QStringLiteral("Print folder not tidied: ") + errorText(e));
    }
}

} // namespace orvanta

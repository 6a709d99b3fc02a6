#pragma once

#include "db/database_file.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace orvanta {

// The housekeeping of each start, done off the window's thread on connections
// of its own while the window is in use: partial copies a killed backup or
// restore left behind are removed, and on the first start of a day every page
// is checked before that day's backup is written.
class DailyUpkeep {
public:
    enum class Step { Checking, BackingUp };
    // The step under way and how far it is in percent (-1 while unknown);
    // answering false stops the work.
    using Progress = std::function<bool(Step step, int percent)>;

    struct Outcome {
        // The page check failed: the file must not be used any further.
        std::optional<DatabaseProblem> problem;
        QString backup;      // the day's backup written, or empty
        QString backupError; // why the day's backup could not be written
        int leftoversRemoved = 0;
        bool stopped = false;
    };

    // `backupFolders` are further folders backups were written to.
    DailyUpkeep(QString databasePath, QStringList backupFolders = {})
        : m_path(std::move(databasePath)), m_backupFolders(std::move(backupFolders)) {}

    Outcome run(const Progress& progress = {}) const;

private:
    QString m_path;
    QStringList m_backupFolders;
};

} // namespace orvanta

#pragma once

#include "db/backup_writer.h"
#include "db/restore_candidate.h"

#include <QString>

#include <memory>

namespace orvanta {

class DBHelper;

// Backups and restores of the open database. Every failure throws DbError
// with a text fit to show.
class BackupOperations {
public:
    static constexpr int kDailyBackupsKept = BackupWriter::kDailyBackupsKept;

    explicit BackupOperations(DBHelper& db) : m_db(db) {}

    // See BackupWriter, which these run on the window's thread.
    QString backupNow(const QString& folder);
    QString dailyBackup();

    // Reads the chosen file without changing it and prepares it for a
    // restore (see RestoreCandidate). Refuses the database itself, a file
    // that is not a usable Orvanta database, and one whose tables, columns,
    // indexes, views or triggers differ from the program's own once brought
    // up to date, naming each difference.
    std::unique_ptr<RestoreCandidate> prepareRestore(const QString& file);
    // The same for the database at `databasePath`, using no connection of the
    // window's, so it runs on any thread; `progress` follows the copy into the
    // working file and can stop it.
    static std::unique_ptr<RestoreCandidate>
    prepareRestore(const QString& databasePath, const QString& file,
                   const BackupWriter::Progress& progress = {});
    // Replaces the database's content with the candidate's, after keeping the
    // current content as a backup in the backups folder (whose path it
    // returns). Every other window sees the next restore generation.
    QString restore(const RestoreCandidate& candidate);
    // Both steps at once.
    QString restore(const QString& file);

    QString backupFolder() const;

private:
    DBHelper& m_db;
};

} // namespace orvanta

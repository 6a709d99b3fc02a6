#pragma once

#include <QString>

#include <functional>

struct sqlite3;

namespace orvanta {

// Writes copies of the database through SQLite's online backup API on a
// connection of its own, so it runs on any thread and a copy is one consistent
// state even while a window saves. Every failure throws DbError with a text
// fit to show.
class BackupWriter {
public:
    // Pages copied so far and in all; answering false stops the copy.
    using Progress = std::function<bool(int done, int total)>;

    static constexpr int kDailyBackupsKept = 14;

    explicit BackupWriter(QString databasePath) : m_path(std::move(databasePath)) {}

    // A copy in the chosen folder (for example a USB stick); returns its path.
    QString backupNow(const QString& folder, const Progress& progress = {}) const;
    // Writes the day's copy into the backups folder beside the database and
    // keeps only the newest 14 daily copies; an empty text when the day's
    // copy exists already.
    QString dailyBackup(const Progress& progress = {}) const;
    bool dailyBackupExists() const;

    // Writes the content of `source` to `target` under a temporary name
    // ending in ".<pid>.part" and renames it, so a copy cut short never looks
    // whole. The copy keeps the rollback journal and stands alone as one file.
    static void writeCopy(sqlite3* source, const QString& target, const Progress& progress = {});
    // Copies every page of `source` into `destination` as one change of the
    // destination.
    static void copyPages(sqlite3* destination, sqlite3* source, const Progress& progress = {});

    // Removes the partial copies (*.part and their journals) that a killed
    // backup or restore left in the folder; copies a running process is
    // writing are kept. Answers how many files went.
    static int removeLeftovers(const QString& folder);

private:
    QString m_path;
};

} // namespace orvanta

#pragma once

#include <QDateTime>
#include <QString>

namespace orvanta {

class DBHelper;

// What the restore confirmation names about a backup file.
struct BackupInfo {
    QString path;
    QDateTime takenAt;       // when the file was written
    qint64 invoiceCount = 0; // sales invoices it holds
};

// Copies of the whole database taken through SQLite's online backup API, so a
// copy is consistent even while another window writes. Every failure throws
// DbError with a text fit to show.
class BackupOperations {
public:
    static constexpr int kDailyBackupsKept = 14;

    explicit BackupOperations(DBHelper& db) : m_db(db) {}

    // A copy in the chosen folder (for example a USB stick); returns its path.
    QString backupNow(const QString& folder);
    // The first call of a day writes that day's copy into the backups folder
    // beside the database and keeps only the newest 14 daily copies; later
    // calls that day answer an empty text.
    QString dailyBackup();
    // Reads a candidate file without changing it; refuses one that is not a
    // usable Orvanta database.
    BackupInfo describe(const QString& file);
    // Replaces the database's content with the backup's, after keeping the
    // current content as a backup in the backups folder (whose path it returns).
    QString restore(const QString& file);

    QString backupFolder() const;

private:
    DBHelper& m_db;
};

} // namespace orvanta

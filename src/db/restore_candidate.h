#pragma once

#include <QDateTime>
#include <QString>

namespace orvanta {

// What the restore confirmation names about a backup file.
struct BackupInfo {
    QString path;
    QDateTime takenAt;       // when the file was written
    qint64 invoiceCount = 0; // sales invoices it holds
};

// A chosen backup, copied into a private working file, checked page by page,
// brought up to date like a shop's file from before and found to match the
// program's own schema: what a restore copies in. The chosen file itself is
// only ever read. The working file goes when the candidate does.
class RestoreCandidate {
public:
    RestoreCandidate(BackupInfo info, QString workingFile)
        : m_info(std::move(info)), m_workingFile(std::move(workingFile)) {}
    ~RestoreCandidate();
    RestoreCandidate(const RestoreCandidate&) = delete;
    RestoreCandidate& operator=(const RestoreCandidate&) = delete;

    const BackupInfo& info() const { return m_info; }
    const QString& workingFile() const { return m_workingFile; }

private:
    BackupInfo m_info;
    QString m_workingFile;
};

} // namespace orvanta

#pragma once

#include <QString>

namespace orvanta {

// Installation settings, kept in "Orvanta.ini" beside the database in the
// documents folder. Missing keys take their defaults.
class Settings {
public:
    static QString filePath();
    static QString initialAdminPassword();
    static QString upiPayeeAddress();
    static QString upiPayeeName();
    // The folder "Backup now" last wrote to, where a copy cut short may be left.
    static QString lastBackupFolder();
    static void setLastBackupFolder(const QString& folder);
};

} // namespace orvanta

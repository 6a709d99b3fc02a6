#pragma once

#include <QString>

namespace orvanta {

// Installation settings, kept in "Orvanta.ini" beside the database in the
// documents folder. Missing keys take their defaults.
class Settings {
public:
    // What the shop sets on the Settings screen.
    struct ShopValues {
        QString upiPayeeAddress;
        QString upiPayeeName;
        QString receiptFooter;
    };

    static QString filePath();
    static QString initialAdminPassword();
    static QString upiPayeeAddress();
    static QString upiPayeeName();
    // The closing line of a printed receipt.
    static QString receiptFooter();
    static ShopValues shopValues();
    // Writes all of them at once; false when the file could not be written.
    static bool setShopValues(const ShopValues& values);
    // The folder "Backup now" last wrote to, where a copy cut short may be left.
    static QString lastBackupFolder();
    static void setLastBackupFolder(const QString& folder);
};

} // namespace orvanta

#include "platform/settings.h"

#include "platform/file_systems.h"
#include "platform/folders.h"

#include <QDir>
#include <QSettings>

namespace orvanta {

namespace {
const QString kAdminPasswordKey = QStringLiteral("admin/initialPassword");
const QString kUpiAddressKey = QStringLiteral("upi/payeeAddress");
const QString kUpiNameKey = QStringLiteral("upi/payeeName");
const QString kLastBackupFolderKey = QStringLiteral("backup/lastFolder");

struct Default {
    QString key;
    QString value;
};

const Default kDefaults[] = {
    {kAdminPasswordKey, QStringLiteral("470865")},
    {kUpiAddressKey, QString()},
    {kUpiNameKey, QString()},
};

QString read(const QString& key) {
    QSettings settings(Settings::filePath(), QSettings::IniFormat);
    for (const Default& d : kDefaults)
        if (d.key == key)
            return settings.value(key, d.value).toString();
    return settings.value(key).toString();
}
} // namespace

QString Settings::filePath() {
    return QDir(Folders::documents()).filePath("Orvanta.ini");
}

QString Settings::initialAdminPassword() {
    return read(kAdminPasswordKey);
}
QString Settings::upiPayeeAddress() {
    return read(kUpiAddressKey);
}
QString Settings::upiPayeeName() {
    return read(kUpiNameKey);
}

QString Settings::lastBackupFolder() {
    return read(kLastBackupFolderKey);
}

void Settings::setLastBackupFolder(const QString& folder) {
    {
        QSettings settings(Settings::filePath(), QSettings::IniFormat);
        settings.setValue(kLastBackupFolderKey, folder);
    }
    // Writing replaces the file, which would take the default mode.
    FileSystems::restrictToOwner(Settings::filePath());
}

} // namespace orvanta

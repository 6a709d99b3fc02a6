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
const QString kReceiptFooterKey = QStringLiteral("receipt/footer");

struct Default {
    QString key;
    QString value;
};

const Default kDefaults[] = {
    {kAdminPasswordKey, QStringLiteral("470865")},
    {kUpiAddressKey, QString()},
    {kUpiNameKey, QString()},
    {kReceiptFooterKey, QStringLiteral("Thank you, visit again")},
};

QString read(const QString& key) {
    QSettings settings(Settings::filePath(), QSettings::IniFormat);
    for (const Default& d : kDefaults)
        if (d.key == key)
            return settings.value(key, d.value).toString();
    return settings.value(key).toString();
}

bool write(const QList<std::pair<QString, QString>>& values) {
    QSettings::Status status = QSettings::NoError;
    {
        QSettings settings(Settings::filePath(), QSettings::IniFormat);
        for (const auto& [key, value] : values)
            settings.setValue(key, value);
        settings.sync();
        status = settings.status();
    }
    // Writing replaces the file, which would take the default mode.
    FileSystems::restrictToOwner(Settings::filePath());
    return status == QSettings::NoError;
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

QString Settings::receiptFooter() {
    return read(kReceiptFooterKey);
}

Settings::ShopValues Settings::shopValues() {
    return {upiPayeeAddress(), upiPayeeName(), receiptFooter()};
}

bool Settings::setShopValues(const ShopValues& values) {
    return write({{kUpiAddressKey, values.upiPayeeAddress},
                  {kUpiNameKey, values.upiPayeeName},
                  {kReceiptFooterKey, values.receiptFooter}});
}

QString Settings::lastBackupFolder() {
    return read(kLastBackupFolderKey);
}

void Settings::setLastBackupFolder(const QString& folder) {
    write({{kLastBackupFolderKey, folder}});
}

} // namespace orvanta

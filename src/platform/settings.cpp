/*
 * Keeps the installation's settings as text in one INI file, opened afresh for each read and each
 * write. The getters go through read(), which supplies a default for an absent key. The setters go
 * through write(), which stores a group of keys, flushes them and then narrows the file's
 * permissions. Flags and the paper width are converted to and from text here, so callers deal in
 * bool and int.
 */
#include "platform/settings.h"

#include "platform/file_systems.h"
#include "platform/folders.h"

#include <QDir>
#include <QSettings>

namespace orvanta {

namespace {
// The part before the slash becomes the section of the INI file: "receipt/footer" is the key
// footer under [receipt]. Renaming a key leaves the values already stored under the old name
// unread.
const QString kAdminPasswordKey = QStringLiteral("admin/initialPassword");
const QString kUpiAddressKey = QStringLiteral("upi/payeeAddress");
const QString kUpiNameKey = QStringLiteral("upi/payeeName");
const QString kLastBackupFolderKey = QStringLiteral("backup/lastFolder");
const QString kReceiptFooterKey = QStringLiteral("receipt/footer");
const QString kReceiptPrinterKey = QStringLiteral("receipt/printer");
const QString kReceiptWidthKey = QStringLiteral("receipt/width");
const QString kReceiptAutoPrintKey = QStringLiteral("receipt/autoPrint");
const QString kReceiptCutKey = QStringLiteral("receipt/cut");
const QString kReceiptDrawerKey = QStringLiteral("receipt/drawer");

struct Default {
    QString key;
    QString value;
};

// Must stay below the key constants: objects in one file are initialised from top to bottom, and
// these entries copy the keys.
const Default kDefaults[] = {
    {kAdminPasswordKey, QStringLiteral("470865")},
    {kUpiAddressKey, QString()},
    {kUpiNameKey, QString()},
    {kReceiptFooterKey, QStringLiteral("Thank you, visit again")},
    {kReceiptPrinterKey, QString()},
    {kReceiptWidthKey, QStringLiteral("80")},
    {kReceiptAutoPrintKey, QStringLiteral("false")},
    {kReceiptCutKey, QStringLiteral("false")},
    {kReceiptDrawerKey, QStringLiteral("false")},
};

// The default stands in only for an absent key. A footer stored as empty text stays empty and does
// not turn back into the default.
QString read(const QString& key) {
    QSettings settings(Settings::filePath(), QSettings::IniFormat);
    for (const Default& d : kDefaults)
        if (d.key == key)
            return settings.value(key, d.value).toString();
    // A key without an entry in kDefaults, such as the last backup folder, reads as an empty
    // string when absent.
    return settings.value(key).toString();
}

bool write(const QList<std::pair<QString, QString>>& values) {
    QSettings::Status status = QSettings::NoError;
    {
        // The inner scope destroys the QSettings object before the permissions are set, so it
        // cannot write the file again afterwards.
        QSettings settings(Settings::filePath(), QSettings::IniFormat);
        for (const auto& [key, value] : values)
            settings.setValue(key, value);
        // setValue() only changes memory; sync() writes the file, so the status is meaningful only
        // after it.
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

namespace {
// "true", "1", "yes" and "on" in any case, as people write them in the file.
bool readFlag(const QString& key) {
    const QString text = read(key).trimmed().toLower();
    return text == QLatin1String("true") || text == QLatin1String("1") ||
           text == QLatin1String("yes") || text == QLatin1String("on");
}

QString flagText(bool on) {
    return on ? QStringLiteral("true") : QStringLiteral("false");
}
} // namespace

Settings::ReceiptPrinterValues Settings::receiptPrinterValues() {
    ReceiptPrinterValues values;
    values.printer = read(kReceiptPrinterKey).trimmed();
    // Any text but "58" gives 80, so a mistyped width still yields one of the two rolls.
    values.widthMm = read(kReceiptWidthKey).trimmed() == QLatin1String("58") ? 58 : 80;
    values.autoPrint = readFlag(kReceiptAutoPrintKey);
    values.cut = readFlag(kReceiptCutKey);
    values.drawer = readFlag(kReceiptDrawerKey);
    return values;
}

bool Settings::setReceiptPrinterValues(const ReceiptPrinterValues& values) {
    // The width is forced to 58 or 80 here too: a value of 72 is stored as 80.
    return write({{kReceiptPrinterKey, values.printer},
                  {kReceiptWidthKey, QString::number(values.widthMm == 58 ? 58 : 80)},
                  {kReceiptAutoPrintKey, flagText(values.autoPrint)},
                  {kReceiptCutKey, flagText(values.cut)},
                  {kReceiptDrawerKey, flagText(values.drawer)}});
}

QString Settings::lastBackupFolder() {
    return read(kLastBackupFolderKey);
}

void Settings::setLastBackupFolder(const QString& folder) {
    write({{kLastBackupFolderKey, folder}});
}

} // namespace orvanta

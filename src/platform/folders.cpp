/*
 * Locates the documents folder, the database in it and the program's assets. Overrides and
 * environment are read anew on each call, so a change applies from the next lookup on.
 */
#include "platform/folders.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <stdexcept>

namespace orvanta {

namespace {
QString& documentsOverride() {
    static QString value;
    return value;
}
QString& assetRootOverride() {
    static QString value;
    return value;
}
} // namespace

QString Folders::documents() {
    // The override wins over the environment variable, and that over the system's folder; an empty
    // value passes to the next.
    if (!documentsOverride().isEmpty())
        return documentsOverride();
    const QString fromEnv = qEnvironmentVariable("ORVANTA_DOCUMENTS_DIR");
    if (!fromEnv.isEmpty())
        return fromEnv;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString Folders::databaseFile() {
    return QDir(documents()).filePath(QStringLiteral("BillingDB.db"));
}

void Folders::setDocumentsOverride(const QString& folder) {
    documentsOverride() = folder;
}

QByteArray Assets::load(const QString& name) {
    // "assets/a.png" becomes ":/assets/a.png" among the embedded resources, or
    // "/tmp/x/assets/a.png" with the root set to "/tmp/x".
    const QString path = assetRootOverride().isEmpty() ? QStringLiteral(":/") + name
                                                       : QDir(assetRootOverride()).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QStringLiteral("Unable to load asset: %1").arg(name).toStdString());
    return file.readAll();
}

void Assets::setRootOverride(const QString& folder) {
    assetRootOverride() = folder;
}

} // namespace orvanta

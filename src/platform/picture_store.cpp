/*
 * Copies a picked image under a fresh name into a folder below the documents folder, and answers
 * either the copy's path or the reason it failed. The picked file itself is just read.
 */
#include "platform/picture_store.h"

#include "platform/folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryFile>

namespace orvanta {

PictureStore::Stored PictureStore::store(const QString& picked, const QString& folderName,
                                         const QString& prefix) {
    const QString folder = QDir(Folders::documents()).filePath(folderName);
    // Checked before the folder is made, so a refused file leaves no new folder behind.
    if (!QImageReader(picked).canRead())
        return {{}, QStringLiteral("the file is not an image")};
    if (!QDir().mkpath(folder))
        return {{}, QStringLiteral("cannot create the folder ") + folderName};
    QFile source(picked);
    if (!source.open(QIODevice::ReadOnly))
        return {{}, source.errorString()};
    const QByteArray bytes = source.readAll();
    source.close();

    // The suffix is kept: prefix "logo" and a picked a.png give a name like logoKqTzRbWd.png.
    const QString suffix = QFileInfo(picked).suffix();
    // The temporary file's creation is exclusive, so the name is unique,
    // and it is made for the owner only.
    QTemporaryFile copy(
        QDir(folder).filePath(prefix + QStringLiteral("XXXXXXXX") +
                              (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix)));
    if (!copy.open())
        return {{}, copy.errorString()};
    // Writes are buffered, so a full disk may show up only at the flush.
    if (copy.write(bytes) != bytes.size() || !copy.flush()) {
        const QString error = copy.errorString();
        return {{}, error.isEmpty() ? QStringLiteral("the copy was cut short") : error};
    }
    // Up to here each early return deletes the partial copy; from here on it stays.
    copy.setAutoRemove(false);
    return {copy.fileName(), {}};
}

} // namespace orvanta

/*
 * Writes the tables into a hidden staging folder and then puts that folder in place by renaming
 * it. An earlier set is first renamed aside, moved back if the swap fails and deleted once it
 * succeeds. Until the swap, an error return leaves the cleaning up to the staging folder's
 * destructor.
 */
#include "gst/file_set_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace orvanta {

namespace {

std::unexpected<Failure> cannotWrite(const QString& folder, const QString& why) {
    return std::unexpected(Failure{Failure::Kind::Io,
                                   QStringLiteral("The folder %1 cannot be written: %2")
                                       .arg(QDir::toNativeSeparators(folder), why),
                                   why});
}

} // namespace

Result<QString> FileSetWriter::write(const QString& parent, const QString& folder,
                                     const QList<CsvTable>& tables) {
    const QFileInfo parentInfo(parent);
    if (!parentInfo.isDir())
        return cannotWrite(parent, QStringLiteral("it does not exist."));
    QDir dir(parentInfo.absoluteFilePath());
    // Made inside the parent so that the later rename stays on one file system and moves no data.
    QTemporaryDir staging(dir.filePath(QStringLiteral(".") + folder + QStringLiteral("-XXXXXX")));
    if (!staging.isValid())
        return cannotWrite(parent, QStringLiteral("no file can be made in it."));
    const QString target = dir.filePath(folder);
    if (QFileInfo::exists(target) && !QFileInfo(target).isDir())
        return cannotWrite(parent, QStringLiteral("a file named %1 is in the way.").arg(folder));
    for (const CsvTable& table : tables) {
        QFile file(staging.filePath(table.name + QStringLiteral(".csv")));
        const QByteArray bytes = table.bytes();
        // A full disk may show only when buffered data is written out, so the flush is checked
        // here and the error state again after closing.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush())
            return cannotWrite(parent, file.errorString() + QLatin1Char('.'));
        file.close();
        if (file.error() != QFileDevice::NoError)
            return cannotWrite(parent, file.errorString() + QLatin1Char('.'));
    }
    // A set from an earlier export steps aside until the new one is in place.
    QString aside;
    if (QFileInfo::exists(target)) {
        // Used only to find a free name: the folder is removed again so that the rename below has
        // an unused destination.
        QTemporaryDir reserve(
            dir.filePath(QStringLiteral(".") + folder + QStringLiteral("-old-XXXXXX")));
        if (!reserve.isValid())
            return cannotWrite(parent, QStringLiteral("no file can be made in it."));
        aside = reserve.path();
        reserve.remove();
        if (!dir.rename(target, aside))
            return cannotWrite(parent,
                               QStringLiteral("the earlier %1 could not be replaced.").arg(folder));
    }
    if (!dir.rename(staging.path(), target)) {
        if (!aside.isEmpty())
            dir.rename(aside, target);
        return cannotWrite(parent, QStringLiteral("%1 could not be put in place.").arg(folder));
    }
    // The folder now has its final name, so the destructor has nothing left to remove at the
    // staging path.
    staging.setAutoRemove(false);
    if (!aside.isEmpty())
        QDir(aside).removeRecursively();
    return target;
}

} // namespace orvanta

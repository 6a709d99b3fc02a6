/*
 * Tells network folders from local ones, narrows permissions to the owner and puts write errors
 * into words. isNetworkFolder() asks the replaceable test first and the operating system when none
 * is set. Each system is queried its own way: Linux by file system number, macOS by mount flag,
 * Windows by path and drive type.
 */
#include "platform/file_systems.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#if defined(Q_OS_LINUX)
#include <sys/statfs.h>
#elif defined(Q_OS_MACOS)
#include <sys/mount.h>
#elif defined(Q_OS_WIN)
#include <windows.h>
#endif

namespace orvanta {

namespace {
FileSystems::NetworkTest& networkTest() {
    static FileSystems::NetworkTest test;
    return test;
}

#if defined(Q_OS_LINUX)
bool isNetworkType(unsigned long type) {
    switch (type) {
    case 0x6969:     // NFS
    case 0x517B:     // SMB
    case 0xFF534D42: // CIFS
    case 0xFE534D42: // SMB2
    case 0x5346414F: // AFS
    case 0x564C:     // NCP
    case 0x6B414653: // kAFS
    case 0x47504653: // GPFS
    case 0x19830326: // FhGFS / BeeGFS
    case 0x0BD00BD0: // Lustre
    case 0x01021997: // 9P (v9fs)
    case 0x65735546: // FUSE: sshfs and the like, treated as remote to be safe
        return true;
    default:
        return false;
    }
}
#endif

bool realIsNetworkFolder(const QString& folder) {
#if defined(Q_OS_LINUX)
    struct statfs info {};
    // A folder that cannot be queried, for instance one not created yet, counts as local, so ask
    // about an existing one.
    if (statfs(QFile::encodeName(folder).constData(), &info) != 0)
        return false;
    // The cast matters where f_type is a signed 32-bit number: 0xFF534D42 would be negative there
    // and match no case.
    return isNetworkType(static_cast<unsigned long>(info.f_type));
#elif defined(Q_OS_MACOS)
    struct statfs info {};
    if (statfs(QFile::encodeName(folder).constData(), &info) != 0)
        return false;
    return (info.f_flags & MNT_LOCAL) == 0;
#elif defined(Q_OS_WIN)
    // Made absolute first, so that a relative folder gets the drive letter or share name the next
    // checks look at.
    const QString native = QDir::toNativeSeparators(QDir(folder).absolutePath());
    if (native.startsWith(QLatin1String("\\\\")))
        return true;                     // a UNC path is a network share
    const QString root = native.left(3); // "C:\"
    // A share mapped to a drive letter has no leading backslashes and is recognised here by its
    // root, such as "Z:\".
    return GetDriveTypeW(reinterpret_cast<LPCWSTR>(root.utf16())) == DRIVE_REMOTE;
#else
    Q_UNUSED(folder);
    return false;
#endif
}
} // namespace

bool FileSystems::isNetworkFolder(const QString& folder) {
    if (networkTest())
        return networkTest()(folder);
    return realIsNetworkFolder(folder);
}

void FileSystems::setNetworkTest(NetworkTest test) {
    networkTest() = std::move(test);
}

void FileSystems::restrictToOwner(const QString& path) {
    if (QFileInfo::exists(path))
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

bool FileSystems::makePrivateFolder(const QString& path) {
    if (!QDir().mkpath(path))
        return false;
    // mkpath also succeeds for an existing folder, so that one is narrowed too. The execute bit is
    // what lets the owner enter the folder on Unix.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return true;
}

QString FileSystems::writeFailureText(int error) {
    switch (error) {
    case ENOSPC:
#ifdef EDQUOT
    // Not every platform defines this one. A used-up quota reads as a full disk to the user.
    case EDQUOT:
#endif
        return QStringLiteral("The disk is full");
    case EFBIG:
        return QStringLiteral("The file is larger than this system allows");
    case EACCES:
    case EPERM:
        return QStringLiteral("Permission denied");
    case EROFS:
        return QStringLiteral("The disk is read-only");
    default:
        // Pass errno as saved right after the failed call, since later library calls may change
        // it.
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

} // namespace orvanta

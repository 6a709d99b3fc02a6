#pragma once

#include <QString>

#include <functional>

namespace orvanta {

// What the program needs to know about the folders its files live in.
class FileSystems {
public:
    using NetworkTest = std::function<bool(const QString& folder)>;

    // Whether the folder is on a network file system (NFS, SMB/CIFS, AFS and
    // the like), where SQLite's locks cannot be trusted across computers.
    static bool isNetworkFolder(const QString& folder);
    // Tests report a folder as networked (or not); an empty test restores the
    // real one.
    static void setNetworkTest(NetworkTest test);

    // Leaves an existing file readable and writable by its owner only.
    static void restrictToOwner(const QString& path);
    // Creates the folder when missing and leaves it open to its owner only.
    // False when it cannot be created.
    static bool makePrivateFolder(const QString& path);

    // The plain-language cause of a failed write from the C library's error
    // number, for example "The disk is full".
    static QString writeFailureText(int error);
};

} // namespace orvanta

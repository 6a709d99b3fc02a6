#pragma once

#include <sqlite3.h>

namespace orvanta::test {

// A disk that can be made to refuse writes the way a full one does, or to
// refuse everything the way one that went away does. While it
// exists it is SQLite's default file layer, so connections opened meanwhile
// write through it; while a fault is set, every write to their files fails.
// Close those connections before it goes; one exists at a time.
class FailingDisk {
public:
    enum class Fault {
        None,
        DiskFull,   // the write is refused as SQLite's SQLITE_FULL
        FolderFull, // the folder's quota is used up: SQLite sees a failed write
        Unreadable, // the disk is gone: every read, lock and write fails
    };

    FailingDisk();
    ~FailingDisk();
    FailingDisk(const FailingDisk&) = delete;
    FailingDisk& operator=(const FailingDisk&) = delete;

    void setFault(Fault fault);

private:
    sqlite3_vfs m_vfs{};
};

} // namespace orvanta::test

/*
 * Puts a layer between SQLite and the platform's default VFS that passes calls on, but can answer
 * some with an error code instead. The constructor finds the real VFS and registers this one as
 * the default; files opened after that carry the method table here, with the real file's state
 * stored right behind it. Each file method finds that state and calls the real method on it. The
 * chosen fault is a global read at every call, so setting it affects files that are already open.
 * Only reads, writes and shared-memory locks consult it.
 */
#include "support/failing_disk.h"

namespace orvanta::test {

namespace {

// Set before registration, since every VFS function here calls through it.
sqlite3_vfs* g_real = nullptr;
FailingDisk::Fault g_fault = FailingDisk::Fault::None;

// Each opened file: our methods first, the real file's state after them.
struct File {
    sqlite3_file base;
    // The real file begins just past this struct, in the same block that SQLite allocates from
    // szOsFile.
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

sqlite3_file* realOf(sqlite3_file* file) {
    return reinterpret_cast<File*>(file)->real();
}

// A full disk is SQLITE_FULL (ENOSPC); any other failed write, a folder over
// its quota among them, is SQLITE_IOERR_WRITE.
int refusedWrite() {
    // Reached only with a fault set, so Unreadable and FolderFull both end as SQLITE_IOERR_WRITE.
    return g_fault == FailingDisk::Fault::DiskFull ? SQLITE_FULL : SQLITE_IOERR_WRITE;
}

int closeFile(sqlite3_file* f) {
    // Only the real file holds resources; SQLite owns the memory of both parts.
    return realOf(f)->pMethods->xClose(realOf(f));
}
int readFile(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    // The full-disk faults leave reads working, so existing data can still be queried while writes
    // fail.
    if (g_fault == FailingDisk::Fault::Unreadable)
        return SQLITE_IOERR_READ;
    return realOf(f)->pMethods->xRead(realOf(f), buffer, amount, offset);
}
int writeFile(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    // Any fault refuses the write before the real file is touched, so no partial data lands.
    if (g_fault != FailingDisk::Fault::None)
        return refusedWrite();
    return realOf(f)->pMethods->xWrite(realOf(f), buffer, amount, offset);
}
int truncateFile(sqlite3_file* f, sqlite3_int64 size) {
    return realOf(f)->pMethods->xTruncate(realOf(f), size);
}
int syncFile(sqlite3_file* f, int flags) {
    return realOf(f)->pMethods->xSync(realOf(f), flags);
}
int fileSize(sqlite3_file* f, sqlite3_int64* size) {
    return realOf(f)->pMethods->xFileSize(realOf(f), size);
}
int lockFile(sqlite3_file* f, int level) {
    return realOf(f)->pMethods->xLock(realOf(f), level);
}
int unlockFile(sqlite3_file* f, int level) {
    return realOf(f)->pMethods->xUnlock(realOf(f), level);
}
int checkReservedLock(sqlite3_file* f, int* out) {
    return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out);
}
int fileControl(sqlite3_file* f, int op, void* arg) {
    return realOf(f)->pMethods->xFileControl(realOf(f), op, arg);
}
int sectorSize(sqlite3_file* f) {
    return realOf(f)->pMethods->xSectorSize(realOf(f));
}
int deviceCharacteristics(sqlite3_file* f) {
    return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f));
}
int shmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return realOf(f)->pMethods->xShmMap(realOf(f), page, size, extend, out);
}
int shmLock(sqlite3_file* f, int offset, int n, int flags) {
    // Every read starts by locking its snapshot: with cached pages too, it fails.
    if (g_fault == FailingDisk::Fault::Unreadable && (flags & SQLITE_SHM_LOCK))
        return SQLITE_IOERR_SHMLOCK;
    return realOf(f)->pMethods->xShmLock(realOf(f), offset, n, flags);
}
void shmBarrier(sqlite3_file* f) {
    realOf(f)->pMethods->xShmBarrier(realOf(f));
}
int shmUnmap(sqlite3_file* f, int deleteFlag) {
    return realOf(f)->pMethods->xShmUnmap(realOf(f), deleteFlag);
}

// Memory mapping is left out (version 2), so every write goes through xWrite.
const sqlite3_io_methods kMethods = {.iVersion = 2,
                                     .xClose = closeFile,
                                     .xRead = readFile,
                                     .xWrite = writeFile,
                                     .xTruncate = truncateFile,
                                     .xSync = syncFile,
                                     .xFileSize = fileSize,
                                     .xLock = lockFile,
                                     .xUnlock = unlockFile,
                                     .xCheckReservedLock = checkReservedLock,
                                     .xFileControl = fileControl,
                                     .xSectorSize = sectorSize,
                                     .xDeviceCharacteristics = deviceCharacteristics,
                                     .xShmMap = shmMap,
                                     .xShmLock = shmLock,
                                     .xShmBarrier = shmBarrier,
                                     .xShmUnmap = shmUnmap,
                                     .xFetch = nullptr,
                                     .xUnfetch = nullptr};

int openFile(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* ours = reinterpret_cast<File*>(file);
    // SQLite calls xClose only when pMethods is set, even after a failed open, so it has to be
    // null until the real open has run.
    ours->base.pMethods = nullptr;
    const int rc = g_real->xOpen(g_real, name, ours->real(), flags, outFlags);
    // Follows the real file's pMethods rather than rc: if a failed open still set them, SQLite
    // must call closeFile so the real file gets closed.
    if (ours->real()->pMethods)
        ours->base.pMethods = &kMethods;
    return rc;
}
int deleteFile(sqlite3_vfs*, const char* name, int syncDir) {
    return g_real->xDelete(g_real, name, syncDir);
}
int accessFile(sqlite3_vfs*, const char* name, int flags, int* out) {
    return g_real->xAccess(g_real, name, flags, out);
}
int fullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return g_real->xFullPathname(g_real, name, size, out);
}
int randomness(sqlite3_vfs*, int size, char* out) {
    return g_real->xRandomness(g_real, size, out);
}
int sleepFor(sqlite3_vfs*, int microseconds) {
    return g_real->xSleep(g_real, microseconds);
}
int currentTime(sqlite3_vfs*, double* out) {
    return g_real->xCurrentTime(g_real, out);
}
int currentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    return g_real->xCurrentTimeInt64(g_real, out);
}
int lastError(sqlite3_vfs*, int size, char* out) {
    // The real VFS may leave this method null; 0 then reports no system error code.
    return g_real->xGetLastError ? g_real->xGetLastError(g_real, size, out) : 0;
}

} // namespace

FailingDisk::FailingDisk() {
    // A null name asks for the current default, so this must come before the registration below,
    // or the layer would find itself and call itself without end.
    g_real = sqlite3_vfs_find(nullptr);
    g_fault = Fault::None;
    // Version 2 of a VFS adds xCurrentTimeInt64, which SQLite then prefers to xCurrentTime.
    m_vfs.iVersion = 2;
    // SQLite allocates this many bytes per file: our struct plus whatever the real VFS needs.
    // Anything smaller would let the real open write past the block.
    m_vfs.szOsFile = static_cast<int>(sizeof(File)) + g_real->szOsFile;
    m_vfs.mxPathname = g_real->mxPathname;
    m_vfs.zName = "failing-disk";
    m_vfs.xOpen = openFile;
    m_vfs.xDelete = deleteFile;
    m_vfs.xAccess = accessFile;
    m_vfs.xFullPathname = fullPathname;
    m_vfs.xRandomness = randomness;
    m_vfs.xSleep = sleepFor;
    m_vfs.xCurrentTime = currentTime;
    m_vfs.xGetLastError = lastError;
    m_vfs.xCurrentTimeInt64 = currentTimeInt64;
    // SQLite keeps the pointer, not a copy, so m_vfs must stay at its address until it is
    // unregistered; 1 makes it the default.
    sqlite3_vfs_register(&m_vfs, 1);
}

FailingDisk::~FailingDisk() {
    // New connections stop coming here, but one still open would keep using m_vfs after it is
    // gone.
    sqlite3_vfs_unregister(&m_vfs);
    g_fault = Fault::None;
}

void FailingDisk::setFault(Fault fault) {
    // Takes effect from the next call on any open file; None lets writes through again without
    // reopening.
    g_fault = fault;
}

} // namespace orvanta::test

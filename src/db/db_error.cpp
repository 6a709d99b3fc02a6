/*
 * Turns a caught exception into text for the console or the screen. The store's own causes get
 * fixed sentences saying that nothing was saved, so they suit a failed write, not a failed read.
 * For other errors storeFailureInWords returns an empty text, which failureInWords takes as the
 * sign to show the exception's own message.
 */
#include "db/db_error.h"

namespace orvanta {

QString errorText(const std::exception& e) {
    if (const auto* dbError = dynamic_cast<const DbError*>(&e))
        return dbError->message();
    return QString::fromUtf8(e.what());
}

QString storeFailureInWords(const std::exception& e) {
    // An exception that is no DbError gives a null pointer here and is treated as a Refusal, so it
    // ends in the empty text.
    const auto* dbError = dynamic_cast<const DbError*>(&e);
    switch (dbError ? dbError->cause() : DbError::Cause::Refusal) {
    case DbError::Cause::Busy:
        return QStringLiteral("The database is busy in another window: nothing was saved. Try "
                              "again in a moment.");
    case DbError::Cause::DiskFull:
        return QStringLiteral(
            "The disk is full: nothing was saved. Free some space and save again.");
    case DbError::Cause::ReadOnly:
        return QStringLiteral("The database cannot be written, its file or folder is read-only: "
                              "nothing was saved.");
    case DbError::Cause::DiskError:
        // A folder over its quota fails this way rather than as a full disk.
        return QStringLiteral("The disk could not be written: nothing was saved. Check that it "
                              "has free space and save again.");
    case DbError::Cause::Damaged:
        return QStringLiteral(
            "The database file is damaged: nothing was saved. Restore the latest backup.");
    case DbError::Cause::Unreachable:
        return QStringLiteral("Cannot reach the shop's database server: nothing was saved. "
                              "Check the network and the server, then save again.");
    // These two share the empty result. The switch has no default, which lets compilers warn when
    // a new Cause is not handled.
    case DbError::Cause::Refusal:
    case DbError::Cause::Database:
        break;
    }
    return {};
}

QString failureInWords(const std::exception& e) {
    const QString words = storeFailureInWords(e);
    return words.isEmpty() ? QStringLiteral("Exception: ") + errorText(e) : words;
}

} // namespace orvanta

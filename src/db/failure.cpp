/*
 * Turns a caught exception into a Failure. Both entry points take the kind from classify and the
 * raw cause from errorText, but word it differently: from joins `doing` to the words found here,
 * while ofSave leaves the wording to failureInWords.
 */
#include "db/failure.h"

#include "db/db_error.h"

namespace orvanta {

namespace {

struct KindAndWords {
    Failure::Kind kind;
    QString words; // empty: the cause itself is shown
};

KindAndWords classify(const std::exception& e) {
    // The cast gives null for an exception that is not a DbError, such as std::bad_alloc, which
    // then counts as a Refusal.
    const auto* dbError = dynamic_cast<const DbError*>(&e);
    switch (dbError ? dbError->cause() : DbError::Cause::Refusal) {
    case DbError::Cause::Busy:
        return {Failure::Kind::Busy, QStringLiteral("the database is busy in another window. "
                                                    "Try again in a moment.")};
    case DbError::Cause::DiskFull:
        return {Failure::Kind::Io, QStringLiteral("the disk is full.")};
    case DbError::Cause::ReadOnly:
        return {Failure::Kind::Io, QStringLiteral("the database's file or folder is read-only.")};
    case DbError::Cause::DiskError:
        return {Failure::Kind::Io, QStringLiteral("the disk could not be read or written.")};
    case DbError::Cause::Damaged:
        return {Failure::Kind::Unusable,
                QStringLiteral("the database file is damaged. Restore the latest backup.")};
    case DbError::Cause::Unreachable:
        return {Failure::Kind::Unreachable,
                QStringLiteral("cannot reach the shop's database server. Check the network "
                               "and the server.")};
    case DbError::Cause::Database:
        // Empty words make from show the cause's own text after `doing`.
        return {Failure::Kind::Unusable, {}};
    case DbError::Cause::Refusal:
        break;
    }
    return {Failure::Kind::Refused, {}};
}

QString sqlStateOf(const std::exception& e) {
    const auto* dbError = dynamic_cast<const DbError*>(&e);
    return dbError ? dbError->sqlState() : QString();
}

} // namespace

Failure Failure::from(const std::exception& e, const QString& doing) {
    const QString cause = errorText(e);
    const KindAndWords found = classify(e);
    // With `doing` "The categories could not be read" and a DiskFull cause, the user sees "The
    // categories could not be read: the disk is full."
    return {found.kind,
            doing + QStringLiteral(": ") + (found.words.isEmpty() ? cause : found.words), cause,
            sqlStateOf(e)};
}

Failure Failure::ofSave(const std::exception& e) {
    return {classify(e).kind, failureInWords(e), errorText(e), sqlStateOf(e)};
}

} // namespace orvanta

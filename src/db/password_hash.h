#pragma once

#include <QString>

namespace orvanta {

// Stored passwords: libsodium's Argon2id string ("$argon2id$v=19$m=…,t=…,p=…$salt$hash"),
// which carries its own salt and cost. Rows written before it hold the unsalted
// SHA-256 of the UTF-8 text as 64 lower-case hex digits; those still verify and
// are replaced at the next successful sign-in.
class PasswordHash {
public:
    // A new salted hash of the password. Throws DbError when hashing fails
    // (out of memory).
    static QString hash(const QString& password);
    // Whether the password matches the stored text, in either format.
    static bool verify(const QString& password, const QString& stored);
    // Whether a stored text should be replaced by a fresh hash: the old
    // SHA-256 form, or an Argon2id string weaker than today's cost.
    static bool needsUpgrade(const QString& stored);
    // The old form, kept to recognise and verify rows written before.
    static QString legacySha256(const QString& password);
};

} // namespace orvanta

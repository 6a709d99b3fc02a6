/*
 * Hashes passwords with libsodium and checks them against stored text in either the Argon2 or the
 * older SHA-256 form. The form is recognised from the text itself, so no separate marker is
 * stored. A caller verifies first and then asks needsUpgrade, because making the new hash takes
 * the plain password, which is at hand only at sign-in.
 */
#include "db/password_hash.h"

#include "db/db_error.h"

#include <sodium.h>

#include <QCryptographicHash>
#include <QRegularExpression>

namespace orvanta {

namespace {
// libsodium's "interactive" cost: about 0.15 s and 64 MiB per hash here, so a
// copied database costs an attacker that much for every guess of every user.
constexpr unsigned long long kOpsLimit = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr size_t kMemLimit = crypto_pwhash_MEMLIMIT_INTERACTIVE;

void ensureSodium() {
    // sodium_init returns 1 when the library is already initialised, so calling this before each
    // use is fine.
    if (sodium_init() < 0)
        throw DbError(QStringLiteral("The password library could not be initialised"));
}

bool isLegacy(const QString& stored) {
    static const QRegularExpression sha256(QStringLiteral("^[0-9a-f]{64}$"));
    return sha256.match(stored).hasMatch();
}
} // namespace

QString PasswordHash::hash(const QString& password) {
    ensureSodium();
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          kOpsLimit, kMemLimit) != 0)
        throw DbError(QStringLiteral("Not enough memory to hash the password"));
    return QString::fromLatin1(out);
}

bool PasswordHash::verify(const QString& password, const QString& stored) {
    const QByteArray utf8 = password.toUtf8();
    if (isLegacy(stored)) {
        const QByteArray given = legacySha256(password).toLatin1();
        const QByteArray expected = stored.toLatin1();
        // isLegacy has matched, so both sides are 64 bytes long and the length of one serves for
        // both. sodium_memcmp takes the same time wherever the first difference lies.
        return sodium_memcmp(given.constData(), expected.constData(),
                             static_cast<size_t>(given.size())) == 0;
    }
    // Text in neither form matches no password.
    if (!stored.startsWith(QLatin1String("$argon2")))
        return false;
    ensureSodium();
    const QByteArray text = stored.toLatin1();
    return crypto_pwhash_str_verify(text.constData(), utf8.constData(),
                                    static_cast<unsigned long long>(utf8.size())) == 0;
}

bool PasswordHash::needsUpgrade(const QString& stored) {
    if (!stored.startsWith(QLatin1String("$argon2")))
        return true;
    ensureSodium();
    const QByteArray text = stored.toLatin1();
    // The result is nonzero for a different cost and also for a string libsodium can't parse; both
    // call for a new hash.
    return crypto_pwhash_str_needs_rehash(text.constData(), kOpsLimit, kMemLimit) != 0;
}

QString PasswordHash::legacySha256(const QString& password) {
    return QString::fromLatin1(
        QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha256).toHex());
}

} // namespace orvanta

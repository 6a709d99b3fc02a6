/*
 * Checks a typed GSTIN step by step and reports the first problem found, ending with its check
 * character. The steps build on one another: the length test comes first because the later ones
 * cut the text at fixed positions.
 */
#include "billing/gstin.h"

#include "billing/gst_states.h"

#include <QRegularExpression>

namespace orvanta {

namespace {
const QString kCharacters = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
} // namespace

QChar gstinCheckCharacter(const QString& firstFourteen) {
    if (firstFourteen.size() != 14)
        return {};
    int sum = 0;
    for (int i = 0; i < 14; ++i) {
        // A character's value is its place in kCharacters, so "A" counts 10 and "Z" 35.
        const int value = static_cast<int>(kCharacters.indexOf(firstFourteen.at(i).toUpper()));
        if (value < 0)
            return {};
        const int product = value * (i % 2 == 0 ? 1 : 2);
        // Adds the two base-36 digits of the product: "Z" at an even-numbered place gives 35 * 2 =
        // 70, which is 1 and 34, so 35 is added.
        sum += product / 36 + product % 36;
    }
    // A sum of 100 leaves 28 and gives "8". The outer remainder turns 36 into 0 when the sum
    // divides evenly; without it the index would run past the last character.
    return kCharacters.at((36 - sum % 36) % 36);
}

QString gstinProblem(const QString& gstin) {
    const QString g = gstin.trimmed().toUpper();
    if (g.size() != 15)
        return QStringLiteral("A GSTIN has 15 characters; this one has %1").arg(g.size());
    static const QRegularExpression alphanumeric(QStringLiteral("^[0-9A-Z]{15}$"));
    if (!alphanumeric.match(g).hasMatch())
        return QStringLiteral("A GSTIN holds only letters and digits");
    if (gstStateName(g.left(2)).isEmpty())
        return QStringLiteral("The GSTIN's first two digits (%1) are not a state code")
            .arg(g.left(2));
    static const QRegularExpression pan(QStringLiteral("^[A-Z]{5}[0-9]{4}[A-Z]$"));
    if (!pan.match(g.mid(2, 10)).hasMatch())
        return QStringLiteral("Characters 3 to 12 of the GSTIN (%1) are not a PAN: five "
                              "letters, four digits, a letter")
            .arg(g.mid(2, 10));
    if (g.at(12) == QLatin1Char('0'))
        return QStringLiteral("The GSTIN's 13th character cannot be 0");
    const QChar check = gstinCheckCharacter(g.left(14));
    if (g.at(14) != check)
        return QStringLiteral("The GSTIN's check character is wrong: %1 was expected, not %2")
            .arg(check)
            .arg(g.at(14));
    return {};
}

// Looks at the first two characters alone, so an unfinished GSTIN already gives its state.
QString gstinStateCode(const QString& gstin) {
    const QString code = gstin.trimmed().left(2);
    return gstStateName(code).isEmpty() ? QString() : code;
}

} // namespace orvanta

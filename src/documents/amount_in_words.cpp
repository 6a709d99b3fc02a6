/*
 * Spells whole numbers in Indian groups by splitting them into smaller numbers of the same kind.
 * convertDigits cuts a digit string into a count of crores and the last seven digits, and
 * belowCrore spells what fits in those seven. Zero yields an empty text at every level, so callers
 * test for a remainder before adding a separator, and convertAmountToWords supplies the word for
 * zero itself.
 */
#include "documents/amount_in_words.h"

#include "documents/document_error.h"

#include <array>
#include <charconv>
#include <cmath>

namespace orvanta {

namespace {

constexpr std::array<const char*, 20> kUnits = {
    "",         "One",     "Two",     "Three",     "Four",     "Five",    "Six",
    "Seven",    "Eight",   "Nine",    "Ten",       "Eleven",   "Twelve",  "Thirteen",
    "Fourteen", "Fifteen", "Sixteen", "Seventeen", "Eighteen", "Nineteen"};
// Entries 0 and 1 are placeholders, as belowCrore takes numbers under 20 from kUnits.
constexpr std::array<const char*, 10> kTens = {"",      "",      "Twenty",  "Thirty", "Forty",
                                               "Fifty", "Sixty", "Seventy", "Eighty", "Ninety"};

// Below one crore (10,000,000).
QString belowCrore(int n) {
    // Expects 0 to 9,999,999; a negative number would index outside the table.
    if (n < 20)
        return QString::fromLatin1(kUnits[n]);
    QString words;
    if (n < 100) {
        words = QString::fromLatin1(kTens[n / 10]);
        if (n % 10 != 0)
            words += QLatin1Char(' ') + QString::fromLatin1(kUnits[n % 10]);
    } else if (n < 1000) {
        words = QString::fromLatin1(kUnits[n / 100]) + QStringLiteral(" Hundred");
        // 105 gives "One Hundred and Five", while 100 stops at "One Hundred".
        if (n % 100 != 0)
            words += QStringLiteral(" and ") + belowCrore(n % 100);
    } else if (n < 100000) {
        words = belowCrore(n / 1000) + QStringLiteral(" Thousand");
        if (n % 1000 != 0)
            words += QLatin1Char(' ') + belowCrore(n % 1000);
    } else {
        // The count of lakhs is at most 99 here. 250500 splits into 2 and 50500, which in turn
        // splits into 50 thousand and 500.
        words = belowCrore(n / 100000) + QStringLiteral(" Lakh");
        if (n % 100000 != 0)
            words += QLatin1Char(' ') + belowCrore(n % 100000);
    }
    return words;
}

// Works on decimal digits so that the count before " Crore", which is spelled
// by the same rules, has no upper bound (a double's whole part can exceed
// 64 bits).
QString convertDigits(QStringView digits) {
    // Without leading zeros the part before the last seven digits is never zero, so " Crore"
    // always has a count before it.
    while (digits.size() > 1 && digits.front() == QLatin1Char('0'))
        digits = digits.mid(1);
    constexpr qsizetype kCroreDigits = 7;
    if (digits.size() <= kCroreDigits)
        return belowCrore(digits.toInt());
    const qsizetype split = digits.size() - kCroreDigits;
    // 123456789 splits into 12 and 3456789. A count longer than seven digits is split again, so
    // 10^15 reads "Ten Crore Crore".
    QString words = convertDigits(digits.left(split)) + QStringLiteral(" Crore");
    const int rest = digits.mid(split).toInt();
    if (rest != 0)
        words += QLatin1Char(' ') + belowCrore(rest);
    return words;
}

} // namespace

namespace amount_words {
QString convert(quint64 n) {
    return convertDigits(QString::number(n));
}
} // namespace amount_words

QString convertAmountToWords(double amount) {
    // NaN compares false with 0, so the sign test below would let it through.
    if (!std::isfinite(amount))
        throw DocumentError(QStringLiteral("Cannot convert a non-finite amount to words"));
    if (amount < 0)
        throw DocumentError(QStringLiteral("Cannot convert a negative amount to words"));
    // Exact whole-number digits of the floored amount, however large.
    char buffer[400];
    // The largest double has 309 digits before the point, which fits the buffer. to_chars writes
    // no terminator, so the length comes from result.ptr.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::floor(amount),
                                      std::chars_format::fixed, 0);
    const QString words =
        convertDigits(QString::fromLatin1(buffer, static_cast<qsizetype>(result.ptr - buffer)));
    return words.isEmpty() ? QStringLiteral("Zero Rupees") : words + QStringLiteral(" Rupees");
}

} // namespace orvanta

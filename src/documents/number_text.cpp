#include "documents/number_text.h"

#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace orvanta {

namespace {

// Whether the exact binary value lies exactly halfway between two neighbours
// with `decimals` digits: written as m * 2^k with m odd, that is k == -(decimals + 1).
bool isExactTie(double value, int decimals) {
    if (value == 0)
        return false;
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(value), &exponent);
    auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    int k = exponent - 53;
    while ((mantissa & 1U) == 0) {
        mantissa >>= 1U;
        ++k;
    }
    return k == -(decimals + 1);
}

} // namespace

QString formatFixed(double value, int decimals) {
    decimals = std::clamp(decimals, 0, 20);
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    if (std::fabs(value) >= 1e21)
        return QString::number(value, 'g', QLocale::FloatingPointShortest);
    // to_chars rounds exact ties to even; one step away from zero makes them
    // round outwards, and no other value is near enough to a tie to move.
    if (isExactTie(value, decimals))
        value =
            std::nextafter(value, std::copysign(std::numeric_limits<double>::infinity(), value));
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return QString::fromLatin1(buffer, static_cast<qsizetype>(result.ptr - buffer));
}

} // namespace orvanta

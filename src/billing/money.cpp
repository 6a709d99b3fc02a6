#include "billing/money.h"

#include <charconv>
#include <cmath>
#include <string>

namespace orvanta {

namespace {

// Nine decimals keep every digit an amount of rupees can carry in a double
// while dropping the binary noise below them (4.5449999999999999 → 4.545000000).
constexpr int kCarriedDecimals = 9;

} // namespace

QString formatMoney(double value) {
    if (!std::isfinite(value))
        return QString::number(value);
    char buffer[512];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                      std::chars_format::fixed, kCarriedDecimals);
    std::string digits(buffer, result.ptr);
    const auto point = digits.find('.');
    std::string whole = digits.substr(0, point);
    std::string cents = digits.substr(point + 1, 2);
    if (digits[point + 3] >= '5') {
        // Carry the rounding up through cents and the whole part.
        std::string all = whole + cents;
        int i = static_cast<int>(all.size()) - 1;
        while (i >= 0 && all[static_cast<std::size_t>(i)] == '9') {
            all[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i < 0)
            all.insert(all.begin(), '1');
        else
            ++all[static_cast<std::size_t>(i)];
        whole = all.substr(0, all.size() - 2);
        cents = all.substr(all.size() - 2);
    }
    const bool zero = whole.find_first_not_of('0') == std::string::npos && cents == "00";
    const std::string text = (value < 0 && !zero ? "-" : "") + whole + '.' + cents;
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

double roundMoney(double value) {
    return std::isfinite(value) ? formatMoney(value).toDouble() : value;
}

} // namespace orvanta

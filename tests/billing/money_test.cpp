/*
 * Pins down money rounding at two decimals. Each case pairs a double with the text expected for
 * it, and that one text checks both functions: formatMoney must print it, and roundMoney must
 * return the number it reads as. NaN and infinity are covered apart, since no amount stands for
 * them.
 */
#include "billing/money.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace orvanta {
namespace {

struct MoneyCase {
    double value;
    const char* shown;
};

class MoneyFormatting : public ::testing::TestWithParam<MoneyCase> {};

TEST_P(MoneyFormatting, RoundsTheDecimalValueHalfAwayFromZero) {
    const auto& c = GetParam();
    EXPECT_EQ(formatMoney(c.value), QString::fromLatin1(c.shown)) << c.value;
    // Reading the text back ties the two functions together: 50.50 * 9 / 100 is 4.545 in decimal,
    // so it must print as 4.55 and also round to 4.55.
    EXPECT_DOUBLE_EQ(roundMoney(c.value), QString::fromLatin1(c.shown).toDouble()) << c.value;
}

INSTANTIATE_TEST_SUITE_P(
    Figures, MoneyFormatting,
    ::testing::Values(MoneyCase{0.0, "0.00"}, MoneyCase{-0.0, "0.00"}, MoneyCase{-0.001, "0.00"},
                      // Binary values just below a half paisa still round up.
                      MoneyCase{50.50 * 9 / 100, "4.55"}, MoneyCase{19.95 * 0.9, "17.96"},
                      MoneyCase{1.005, "1.01"}, MoneyCase{-1.005, "-1.01"},
                      MoneyCase{0.125, "0.13"}, MoneyCase{2.675, "2.68"}, MoneyCase{9.4905, "9.49"},
                      MoneyCase{9.999, "10.00"}, MoneyCase{99999.995, "100000.00"},
                      MoneyCase{200.0, "200.00"}, MoneyCase{1234567.891, "1234567.89"},
                      MoneyCase{-45.6749, "-45.67"}));

TEST(MoneyFormatting, NonFiniteFiguresAreNotTurnedIntoAmounts) {
    EXPECT_EQ(formatMoney(std::numeric_limits<double>::quiet_NaN()), QStringLiteral("nan"));
    EXPECT_TRUE(std::isinf(roundMoney(std::numeric_limits<double>::infinity())));
}

} // namespace
} // namespace orvanta

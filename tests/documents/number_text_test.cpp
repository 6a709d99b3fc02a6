/*
 * Checks how formatFixed turns a double into text with a fixed number of decimals. One table
 * covers ordinary figures and rounding, and a second test covers values too large for plain digits
 * and those that aren't numbers.
 */
#include "documents/number_text.h"
#include "support/console_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace orvanta;

namespace {

// A true half such as 0.125 moves away from zero, to 0.13. 1.005 has no exact double and is stored
// slightly lower, so it gives 1.00.
TEST(FormatFixed, RoundsHalfAwayFromZeroOnTheExactValue) {
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {2.5, 0, "3"},
        {-2.5, 0, "-3"},
        {0.5, 0, "1"},
        {3.5, 0, "4"},
        {4.5, 0, "5"},
        {2.4999, 0, "2"},
        {0.125, 2, "0.13"},
        {-0.125, 2, "-0.13"},
        {0.375, 2, "0.38"},
        {1234567.125, 2, "1234567.13"},
        // Stored just below the half: rounds down, as its exact value says.
        {1.005, 2, "1.00"},
        {2.675, 2, "2.67"},
        {19.116, 2, "19.12"},
        {212.4, 2, "212.40"},
        {0, 2, "0.00"},
        {7, 0, "7"},
        {9.0 / 2, 0, "5"},
        {0.1 + 0.2, 2, "0.30"},
        {950000000000000000000.0, 2, "950000000000000000000.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatFixed(c.value, c.decimals), QString::fromLatin1(c.text))
            << c.value << " with " << c.decimals;
}

// From 1e21 on, the exponent form replaces plain digits and the requested decimals are ignored;
// 9.5e20 above is still written out.
TEST(FormatFixed, HugeAndNonNumericFiguresHaveTheirOwnForms) {
    EXPECT_EQ(formatFixed(1e21, 2), "1e+21");
    EXPECT_EQ(formatFixed(-1.5e22, 0), "-1.5e+22");
    EXPECT_EQ(formatFixed(std::nan(""), 2), "NaN");
    EXPECT_EQ(formatFixed(std::numeric_limits<double>::infinity(), 2), "Infinity");
    EXPECT_EQ(formatFixed(-std::numeric_limits<double>::infinity(), 0), "-Infinity");
}

} // namespace

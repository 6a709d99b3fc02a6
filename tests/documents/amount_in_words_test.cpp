/*
 * Fixes the wording of amounts on documents. convertAmountToWords() takes an amount, drops the
 * paise and adds the currency, amount_words::convert() spells a bare whole number, and amounts
 * that cannot be spelled end in a DocumentError. The tests are tables of input and exact text.
 */
#include "documents/amount_in_words.h"
#include "documents/document_error.h"
#include "support/console_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace orvanta;

namespace {

TEST(AmountWords, SpellTheWholeRupeesInIndianNumbering) {
    // "and" follows only a hundred: 105 has it, 1005 does not. 12345678 splits into 1 crore, 23
    // lakh, 45 thousand and 678. 1e14 is 10000000 crore, and that count is itself "One Crore",
    // hence the doubled word. Negative zero counts as zero, not as a negative amount.
    const struct {
        double amount;
        const char* words;
    } cases[] = {
        {0, "Zero Rupees"},
        {-0.0, "Zero Rupees"},
        // Paise are dropped, never rounded up, not even from half a rupee on.
        {0.75, "Zero Rupees"},
        {0.5, "Zero Rupees"},
        {1, "One Rupees"},
        {7, "Seven Rupees"},
        {15, "Fifteen Rupees"},
        {19, "Nineteen Rupees"},
        {20, "Twenty Rupees"},
        {21, "Twenty One Rupees"},
        {90, "Ninety Rupees"},
        {100, "One Hundred Rupees"},
        {105, "One Hundred and Five Rupees"},
        {110, "One Hundred and Ten Rupees"},
        {200, "Two Hundred Rupees"},
        {999.99, "Nine Hundred and Ninety Nine Rupees"},
        {1000, "One Thousand Rupees"},
        {1005, "One Thousand Five Rupees"},
        {1234, "One Thousand Two Hundred and Thirty Four Rupees"},
        {1234.99, "One Thousand Two Hundred and Thirty Four Rupees"},
        {10010, "Ten Thousand Ten Rupees"},
        {99999, "Ninety Nine Thousand Nine Hundred and Ninety Nine Rupees"},
        {100000, "One Lakh Rupees"},
        {250500, "Two Lakh Fifty Thousand Five Hundred Rupees"},
        {9999999, "Ninety Nine Lakh Ninety Nine Thousand Nine Hundred and Ninety Nine Rupees"},
        {10000000, "One Crore Rupees"},
        {12345678, "One Crore Twenty Three Lakh Forty Five Thousand Six Hundred and "
                   "Seventy Eight Rupees"},
        {100000000, "Ten Crore Rupees"},
        {1000000000, "One Hundred Crore Rupees"},
        {10000000000.0, "One Thousand Crore Rupees"},
        {10000000100.0, "One Thousand Crore One Hundred Rupees"},
        // The count before " Crore" is spelled by the same rules, past 64 bits too.
        {1e14, "One Crore Crore Rupees"},
        {1e20, "Ten Lakh Crore Crore Rupees"}};
    for (const auto& c : cases)
        EXPECT_EQ(convertAmountToWords(c.amount), QString::fromLatin1(c.words))
            << std::fixed << c.amount;
}

TEST(AmountWords, WholeNumbersWithoutTheCurrency) {
    // Zero yields no words at all here; "Zero" appears only in the text with the currency.
    EXPECT_EQ(amount_words::convert(0), QString());
    EXPECT_EQ(amount_words::convert(1005), "One Thousand Five");
    // The largest unsigned 64-bit number. Taking off seven digits at a time leaves 184467, then
    // 4407370, then 9551615, with "Crore" after each of the first two.
    EXPECT_EQ(amount_words::convert(18446744073709551615ULL),
              "One Lakh Eighty Four Thousand Four Hundred and Sixty Seven Crore Forty Four Lakh "
              "Seven Thousand Three Hundred and Seventy Crore Ninety Five Lakh Fifty One Thousand "
              "Six Hundred and Fifteen");
}

TEST(AmountWords, NegativeAndNonFiniteAmountsFailWithAMessage) {
    // -0.01 is refused although its whole part is zero, so the sign counts before the paise are
    // dropped. Negative infinity is reported as non-finite, not as negative.
    const struct {
        double amount;
        const char* message;
    } failures[] = {
        {-0.01, "Cannot convert a negative amount to words"},
        {-12.4, "Cannot convert a negative amount to words"},
        {std::nan(""), "Cannot convert a non-finite amount to words"},
        {std::numeric_limits<double>::infinity(), "Cannot convert a non-finite amount to words"},
        {-std::numeric_limits<double>::infinity(), "Cannot convert a non-finite amount to words"},
    };
    for (const auto& failure : failures) {
        try {
            convertAmountToWords(failure.amount);
            ADD_FAILURE() << "no error for " << failure.amount;
        } catch (const DocumentError& e) {
            EXPECT_EQ(e.message(), QString::fromLatin1(failure.message)) << failure.amount;
            // The text for the user is the message behind a fixed prefix.
            EXPECT_EQ(documentErrorText(e), "Exception: " + e.message());
        }
    }
}

} // namespace

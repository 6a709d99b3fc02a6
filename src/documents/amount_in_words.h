#pragma once

#include <QString>

namespace orvanta {

// A rupee amount in words in the Indian numbering system (thousand, lakh,
// crore), ending in " Rupees": 250500 gives "Two Lakh Fifty Thousand Five
// Hundred Rupees", anything below one rupee "Zero Rupees". Paise are dropped,
// never rounded up. Throws DocumentError for a negative or non-finite amount.
QString convertAmountToWords(double amount);

namespace amount_words {
// The words of a whole number; empty for 0. " and " only stands inside a
// group of hundreds (105: "One Hundred and Five", 1005: "One Thousand Five").
QString convert(quint64 n);
} // namespace amount_words

} // namespace orvanta

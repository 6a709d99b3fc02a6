#pragma once

#include <QString>

namespace orvanta {

// A figure with a fixed number of decimals, rounded half away from zero on the
// figure's exact value (2.5 with no decimals gives "3", 0.125 with two "0.13",
// while 1.005, stored just below, gives "1.00"). Figures of 1e21 or more in
// size are written in the shortest exponent form ("1e+21"); "NaN" and
// "Infinity" stand for what is not a finite number. Decimals: 0 to 20.
QString formatFixed(double value, int decimals);

} // namespace orvanta

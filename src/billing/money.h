#pragma once

#include <QString>

namespace orvanta {

// Rupee amounts are doubles; what is shown, printed or compared to the paisa is
// the figure's decimal value rounded half away from zero, so a tax worked out
// as 4.545 shows 4.55 even though its binary value lies just below.

// Two decimals, no currency sign: "4.55", "-12.00", "0.00" (never "-0.00").
QString formatMoney(double value);

// The same figure as a double (4.545 → 4.55).
double roundMoney(double value);

} // namespace orvanta

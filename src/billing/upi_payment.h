#pragma once

#include <QString>

namespace orvanta {

// The UPI payment request a payment QR code carries:
// "upi://pay?pa=<address>&pn=<name>&tn=Purchase&am=<amount>&cu=INR", the
// name percent-encoded (a blank is %20) and the amount with two decimals.
// The address is encoded too (keeping "@"), so no setting can add parameters.
QString upiPaymentText(const QString& payeeAddress, const QString& payeeName, double amount);

// What the UPI choice shows while no payee address is set.
QString upiPayeeMissingText();

} // namespace orvanta

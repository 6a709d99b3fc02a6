/*
 * Builds the text of a UPI payment request and the message shown when no payee is set, as plain
 * strings with nothing stored.
 */
#include "billing/upi_payment.h"

#include "billing/money.h"
#include "platform/settings.h"

#include <QUrl>

namespace orvanta {

// Names kept as "A%20B" and as "A B" both end up as pn=A%20B.
QString upiPaymentText(const QString& payeeAddress, const QString& payeeName, double amount) {
    // A name kept already encoded ("Your%20Shop%20Name") is decoded first so it
    // is not encoded twice.
    const QString name = QUrl::fromPercentEncoding(payeeName.toUtf8());
    // Percent-encoded output is plain ASCII, so fromLatin1 loses nothing.
    return QStringLiteral("upi://pay?pa=") +
           QString::fromLatin1(QUrl::toPercentEncoding(payeeAddress.trimmed(), "@")) +
           QStringLiteral("&pn=") + QString::fromLatin1(QUrl::toPercentEncoding(name)) +
           QStringLiteral("&tn=Purchase&am=") + formatMoney(amount) + QStringLiteral("&cu=INR");
}

QString upiPayeeMissingText() {
    return QStringLiteral("No UPI payee address is set. An administrator sets the shop's UPI ID "
                          "and name on the Settings screen (payeeAddress and payeeName under "
                          "[upi] in ") +
           Settings::filePath() + QStringLiteral("), then open this payment again.");
}

} // namespace orvanta

/*
 * Converts payment methods to their texts and back. The switch is the one source of the wording:
 * the lookup by name compares against its results, so both directions agree.
 */
#include "billing/payment_method.h"

namespace orvanta {

namespace {
// The methods a text can be resolved to. A new enumerator needs an entry here as well as a case in
// the switch, or its stored text would not be recognised.
constexpr PaymentMethod kAll[] = {PaymentMethod::Cash, PaymentMethod::Card, PaymentMethod::Upi,
                                  PaymentMethod::BankTransfer, PaymentMethod::CreditNote};
}

QString paymentMethodText(PaymentMethod method) {
    switch (method) {
    case PaymentMethod::Cash:
        return QStringLiteral("Cash");
    case PaymentMethod::Card:
        return QStringLiteral("Card");
    case PaymentMethod::Upi:
        return QStringLiteral("UPI");
    case PaymentMethod::BankTransfer:
        return QStringLiteral("Bank Transfer");
    case PaymentMethod::CreditNote:
        return QStringLiteral("Credit Note");
    }
    return {};
}

// Surrounding blanks and case are ignored, so " upi " gives Upi; an unknown or empty text gives
// nothing.
std::optional<PaymentMethod> paymentMethodNamed(const QString& text) {
    for (const PaymentMethod method : kAll)
        if (paymentMethodText(method).compare(text.trimmed(), Qt::CaseInsensitive) == 0)
            return method;
    return std::nullopt;
}

QStringList paymentMethodTexts(std::span<const PaymentMethod> methods) {
    QStringList texts;
    for (const PaymentMethod method : methods)
        texts << paymentMethodText(method);
    return texts;
}

} // namespace orvanta

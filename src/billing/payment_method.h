#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <span>

namespace orvanta {

// How money changed hands. The text is both what the screens show and what
// `payment.paymentMethod` stores, so it never changes for a method once used.
enum class PaymentMethod { Cash, Card, Upi, BankTransfer, CreditNote };

// "Cash", "Card", "UPI", "Bank Transfer", "Credit Note".
QString paymentMethodText(PaymentMethod method);
// The method a stored or shown text names, in any case.
std::optional<PaymentMethod> paymentMethodNamed(const QString& text);
QStringList paymentMethodTexts(std::span<const PaymentMethod> methods);

// What each place offers, in its order.
inline constexpr PaymentMethod kCounterMethods[] = {
    PaymentMethod::Cash, PaymentMethod::Card, PaymentMethod::Upi, PaymentMethod::BankTransfer};
inline constexpr PaymentMethod kInvoiceDetailMethods[] = {PaymentMethod::Cash, PaymentMethod::Upi,
                                                          PaymentMethod::Card};
inline constexpr PaymentMethod kPendingPaymentMethods[] = {PaymentMethod::Cash, PaymentMethod::Upi,
                                                           PaymentMethod::BankTransfer};

} // namespace orvanta

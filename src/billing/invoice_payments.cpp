/*
 * Records payments and return credits against saved invoices and keeps the invoice's paid total
 * and status in step with its payment rows. What has been paid is summed from the payment table,
 * not read from the invoice's TotalPaid, which is rewritten after each insert. payPart and
 * payAtDetail share one path, record, and differ in what happens to an amount above the balance
 * and in the status words written. That path does its reading and writing within one transaction,
 * while creditReturn opens none and lets errors propagate to its caller.
 */
#include "billing/invoice_payments.h"

#include "billing/money.h"
#include "billing/payment_method.h"
#include "db/db_error.h"
#include "db/db_helper.h"
#include "db/transaction.h"
#include "db/transaction_operations.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace orvanta {

namespace {

struct SideTexts {
    QString table;
    QString idColumn;
    QString valueColumn;
    QString flag;
    QString settledAtDetail; // the detail screen's word for a settled invoice
    QString partRowStatus;   // the payment row's status from the part-payment screen
};

const SideTexts& textsOf(PaymentSide side) {
    static const SideTexts sales{QStringLiteral("salesMasters"), QStringLiteral("salesInvoiceId"),
                                 QStringLiteral("salesValue"),   QStringLiteral("sales"),
                                 QStringLiteral("received"),     QStringLiteral("received")};
    static const SideTexts purchase{QStringLiteral("purchaseMasters"),
                                    QStringLiteral("purchaseInvoiceId"),
                                    QStringLiteral("purchaseValue"),
                                    QStringLiteral("purchase"),
                                    QStringLiteral("paid"),
                                    QStringLiteral("paid")};
    return side == PaymentSide::Sales ? sales : purchase;
}

// Reads value and payments in one statement. The flag keeps out payments of the other side that
// carry the same invoice number, and COALESCE makes an invoice without payments count as 0 paid.
// The number is bound twice, in the order of the placeholders: subquery, flag, then the invoice
// itself.
std::optional<PaymentPosition> readPosition(DBHelper& db, const SideTexts& t,
                                            const QString& number) {
    const std::optional<DbRow> master = db.queryFirst(
        QStringLiteral("SELECT %1 AS value, (SELECT COALESCE(SUM(paymentAmount), 0) FROM payment "
                       "WHERE invoiceId = ? AND flag = ?) AS paid FROM %2 WHERE %3 = ?")
            .arg(t.valueColumn, t.table, t.idColumn),
        {number, t.flag, number});
    if (!master)
        return std::nullopt;
    return PaymentPosition{master->value(QStringLiteral("value")).toDouble(),
                           master->value(QStringLiteral("paid")).toDouble()};
}

} // namespace

bool PaymentPosition::settled() const {
    return InvoicePayments::isSettled(remaining());
}

std::optional<double> InvoicePayments::amountOf(const QString& text) {
    static const QRegularExpression plain(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    const QString trimmed = text.trimmed();
    if (!plain.match(trimmed).hasMatch())
        return std::nullopt;
    const double amount = trimmed.toDouble();
    // A very long run of digits passes the pattern but overflows to infinity.
    if (!std::isfinite(amount))
        return std::nullopt;
    return roundMoney(amount);
}

QString InvoicePayments::amountRefusal(const QString& text) {
    const std::optional<double> amount = amountOf(text);
    if (!amount)
        return QStringLiteral("Enter the amount as a number, for example 1000.50");
    // The amount is already rounded at this point, so a tiny entry that rounds to 0 is refused
    // too.
    if (*amount <= 0)
        return QStringLiteral("Enter an amount above 0");
    return QString();
}

const QString InvoicePayments::kCreditMethod = paymentMethodText(PaymentMethod::CreditNote);

InvoicePayments::InvoicePayments(DBHelper& db, PaymentSide side) : m_db(db), m_side(side) {}

// Settles part or all of an invoice's balance with the value of a return and answers the amount
// credited. It answers 0 and writes nothing when the invoice is unknown, is already settled, or
// the return is worth less than half a paisa. The payment row and the invoice update belong
// together, so a caller that needs both or neither must hold a transaction around the call.
double InvoicePayments::creditReturn(const QString& invoiceNumber, double returnValue,
                                     const QString& returnNumber) {
    const SideTexts& t = textsOf(m_side);
    const std::optional<PaymentPosition> before = readPosition(m_db, t, invoiceNumber);
    if (!before || before->settled() || returnValue < kHalfPaisa)
        return 0.0;
    // The credit stops at the balance: a return of 150 against 100 still owed credits 100, and the
    // caller learns this from the returned amount.
    const double credited = std::min(roundMoney(returnValue), before->remaining());
    const double paid = before->paid + credited;
    const QString status =
        isSettled(before->value - paid) ? t.settledAtDetail : QStringLiteral("partial");
    if (!PaymentOperations(m_db).insertPayment(t.flag, invoiceNumber, DBHelper::nowText(),
                                               kCreditMethod, status, credited,
                                               QStringLiteral("Return ") + returnNumber))
        throw DbError(QStringLiteral("Failed to record the return's credit"));
    m_db.execute(QStringLiteral("UPDATE %1 SET TotalPaid = ?, status = ? WHERE %2 = ?")
                     .arg(t.table, t.idColumn),
                 {paid, status, invoiceNumber});
    return credited;
}

// An empty answer means either that there is no such invoice or that the read failed; the two
// cannot be told apart here.
std::optional<PaymentPosition> InvoicePayments::position(const QString& invoiceNumber) const {
    try {
        return readPosition(m_db, textsOf(m_side), invoiceNumber);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

Result<InvoicePayments::Recorded> InvoicePayments::payPart(const QString& invoiceNumber,
                                                           const QString& amountText,
                                                           const QString& method,
                                                           const QString& comments) {
    return record(invoiceNumber, amountText, method, comments, Excess::Refuse);
}

Result<InvoicePayments::Recorded> InvoicePayments::payAtDetail(const QString& invoiceNumber,
                                                               const QString& amountText,
                                                               const QString& method) {
    return record(invoiceNumber, amountText, method, QString(), Excess::GiveChange);
}

// The common path of both payment screens. Input is checked before the database is touched, and
// refusals as well as exceptions come back as a Failure, so callers need no try block of their own
// for database errors.
Result<InvoicePayments::Recorded> InvoicePayments::record(const QString& invoiceNumber,
                                                          const QString& amountText,
                                                          const QString& method,
                                                          const QString& comments, Excess excess) {
    if (const QString refusal = amountRefusal(amountText); !refusal.isEmpty())
        return std::unexpected(Failure::refused(refusal));
    // amountRefusal has parsed the same text already, so the optional holds a value here.
    const double amount = *amountOf(amountText);
    if (comments.size() > kMaxCommentLength)
        return std::unexpected(Failure::refused(
            QStringLiteral("Comments can be at most %1 characters").arg(kMaxCommentLength)));
    const SideTexts& t = textsOf(m_side);
    try {
        // Opened before the position is read, so the balance the amount is checked against and the
        // writes based on it belong to the same transaction. The early returns below leave without
        // reaching commit().
        Transaction transaction(m_db);
        const std::optional<PaymentPosition> before = readPosition(m_db, t, invoiceNumber);
        if (!before)
            return std::unexpected(
                Failure::notFound(QStringLiteral("Invoice not found: ") + invoiceNumber));
        if (before->settled())
            return std::unexpected(
                Failure::refused(QStringLiteral("This invoice is already paid")));
        const double remaining = before->remaining();
        double recorded = amount;
        // An excess under half a paisa is taken as rounding noise and not as overpayment. With 100
        // owed and 120 entered, payPart refuses, while payAtDetail records 100 and reports 20 as
        // change.
        if (recorded - remaining >= kHalfPaisa) {
            if (excess == Excess::Refuse)
                return std::unexpected(
                    Failure::refused(QStringLiteral("The amount is more than the balance of ₹") +
                                     formatMoney(remaining)));
            recorded = remaining;
        }
        // The status follows from the new sum: value 500, 200 paid before and 300 now leave 0, so
        // the invoice is settled; 250 now would leave 50 and make it partial.
        const double paid = before->paid + recorded;
        const bool settled = isSettled(before->value - paid);
        QString status, rowStatus;
        // The part-payment screen writes capitalised invoice statuses and a fixed word on the
        // payment row, whereas the detail screen writes the same word to both. Invoice lists
        // lower-case a status before grouping, so "Partial" and "partial" both land under
        // "pending".
        if (excess == Excess::Refuse) {
            status = settled ? QStringLiteral("Paid") : QStringLiteral("Partial");
            rowStatus = t.partRowStatus;
        } else {
            status = settled ? t.settledAtDetail : QStringLiteral("partial");
            rowStatus = status;
        }
        // A false answer is turned into an exception so that it takes the same way out as a
        // database error, before the invoice is updated.
        if (!PaymentOperations(m_db).insertPayment(t.flag, invoiceNumber, DBHelper::nowText(),
                                                   method, rowStatus, recorded, comments))
            throw DbError(QStringLiteral("Failed to record payment"));
        m_db.execute(QStringLiteral("UPDATE %1 SET TotalPaid = ?, status = ? WHERE %2 = ?")
                         .arg(t.table, t.idColumn),
                     {paid, status, invoiceNumber});
        transaction.commit();
        // The last figure is the change to hand back; it is 0 unless the amount was cut to the
        // balance above.
        return Recorded{QStringLiteral("Payment successful"), recorded, amount - recorded};
    } catch (const std::exception& e) {
        // The kind comes from the exception, the prefixed text is the message, and the bare error
        // text is kept beside it.
        return std::unexpected(Failure{Failure::ofSave(e).kind,
                                       QStringLiteral("Payment failed: ") + errorText(e),
                                       errorText(e)});
    }
}

} // namespace orvanta

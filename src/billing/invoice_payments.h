#pragma once

#include <QString>

#include "db/failure.h"

#include <optional>

namespace orvanta {

class DBHelper;

enum class PaymentSide { Sales, Purchase };

// Where an invoice stands: its stored value and the sum of its payment rows of
// its side (flag "sales" or "purchase"); nothing else counts as paid.
struct PaymentPosition {
    double value = 0.0;
    double paid = 0.0;
    double remaining() const { return value - paid; }
    bool settled() const;
};

// The payment rules of every screen that takes money after the counter: an
// amount is a plain decimal above 0; within half a paisa counts as settled;
// the payment row and the invoice's paid total and status are written in one
// transaction, after the position is read again inside it, so a payment made
// meanwhile from another window is counted and nothing is paid twice.
class InvoicePayments {
public:
    static constexpr double kHalfPaisa = 0.005;
    static constexpr int kMaxCommentLength = 1000;

    static bool isSettled(double remaining) { return remaining < kHalfPaisa; }
    // A typed amount: digits with at most one decimal point, nothing else
    // ("1,000", "abc", "1e3" are not amounts); rounded to the paisa.
    static std::optional<double> amountOf(const QString& text);
    // Why a typed amount cannot be paid ("Enter an amount above 0"), or an
    // empty text when it can.
    static QString amountRefusal(const QString& text);

    // A payment written; a refusal or a failure comes back as a Failure in the
    // words to show.
    struct Recorded {
        QString message;
        double recorded = 0.0; // the amount written
        double change = 0.0;   // handed back: received less recorded
    };

    InvoicePayments(DBHelper& db, PaymentSide side);

    // Nothing when the invoice is missing or cannot be read.
    std::optional<PaymentPosition> position(const QString& invoiceNumber) const;

    // A part payment (Receivables, Payables): more than the balance is refused.
    // The invoice's status becomes "Paid", "Partial" or "Pending".
    Result<Recorded> payPart(const QString& invoiceNumber, const QString& amountText,
                             const QString& method, const QString& comments);
    // A payment at an invoice's detail screen: at most what settles the invoice
    // is recorded, the rest is change. The status becomes "received" (sales)
    // or "paid" (purchase) when settled, else "partial".
    Result<Recorded> payAtDetail(const QString& invoiceNumber, const QString& amountText,
                                 const QString& method);

    // A return against the invoice: what it is worth, up to the balance, comes
    // off what is owed as a payment row of method "Credit Note" naming the
    // return; a settled invoice (the money goes back another way) gets none.
    // Runs inside the caller's transaction; failures propagate. Returns the
    // amount credited.
    double creditReturn(const QString& invoiceNumber, double returnValue,
                        const QString& returnNumber);

    static const QString kCreditMethod; // "Credit Note"

private:
    enum class Excess { Refuse, GiveChange };
    Result<Recorded> record(const QString& invoiceNumber, const QString& amountText,
                            const QString& method, const QString& comments, Excess excess);

    DBHelper& m_db;
    PaymentSide m_side;
};

// The words a payment shows, done or not.
inline QString shownText(const Result<InvoicePayments::Recorded>& outcome) {
    return outcome ? outcome->message : outcome.error().what;
}

} // namespace orvanta

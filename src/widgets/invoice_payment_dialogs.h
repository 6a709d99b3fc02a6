#pragma once

#include <QDate>
#include <QDialog>

#include <functional>

class QButtonGroup;
class QDateEdit;
class QLabel;
class QLineEdit;
class QStackedWidget;

namespace orvanta {

// The dialogs of the invoice lists and detail screens. Each opens without a
// nested event loop (`open`) and exposes its answer as a method tests call.

// "Select Date Range": a start and an end day between 1 January 2020 and
// today; "Apply" hands both on. A start after the end is named beside the start
// field as soon as it is picked; Apply then says the range stays as it was and
// the dialog stays open for a correction.
class DateRangeDialog : public QDialog {
    Q_OBJECT
public:
    using Chosen = std::function<void(const QDate& start, const QDate& end)>;
    DateRangeDialog(QWidget* parent, const QDate& start, const QDate& end, Chosen chosen);
    // Picks both days and applies them, as the fields and Apply do.
    void choose(const QDate& start, const QDate& end);

    static DateRangeDialog* ask(QWidget* parent, const QDate& start, const QDate& end,
                                Chosen chosen);

private:
    void showProblem();
    void apply();

    QDateEdit* m_start;
    QDateEdit* m_end;
    QLabel* m_problem;
    Chosen m_chosen;
};

// "Select Payment Method": the remaining amount and the choices "Cash", "UPI"
// and "Card". UPI shows the QR code of the payment request (or how to set the
// payee while none is set); Card asks for the card's details, which are kept
// nowhere. "Continue" hands on the choice.
class PaymentMethodDialog : public QDialog {
    Q_OBJECT
public:
    using Continued = std::function<void(const QString& method)>;
    PaymentMethodDialog(QWidget* parent, double remaining, const QString& method,
                        Continued continued);
    QString method() const;
    void choose(const QString& method);
    void continueWithChoice();
    // The request the UPI choice's code carries; empty while no payee is set.
    QString upiText() const { return m_upiText; }

    static PaymentMethodDialog* ask(QWidget* parent, double remaining, const QString& method,
                                    Continued continued);

private:
    QButtonGroup* m_choices;
    QStackedWidget* m_details;
    QString m_upiText;
    Continued m_continued;
};

// "Cash Payment": the remaining amount, the amount field prefilled with it,
// and the difference ("Change:" at a sale, "Remaining:" at a purchase) in
// green from 0 up, red below. "Confirm" hands on the typed text.
class CashPaymentDialog : public QDialog {
    Q_OBJECT
public:
    struct Texts {
        QString amountLabel;                            // "Amount Received" or "Amount to Pay"
        QString differenceLabel;                        // "Change:" or "Remaining:"
        QString title = QStringLiteral("Cash Payment"); // "Card Payment", "UPI Payment"
    };
    using Confirmed = std::function<void(const QString& amountText)>;
    CashPaymentDialog(QWidget* parent, double remaining, const Texts& texts, Confirmed confirmed);
    QLineEdit* amountField() const { return m_amount; }
    QString differenceText() const;
    bool differenceIsNegative() const { return m_negative; }
    void confirm();

    static CashPaymentDialog* ask(QWidget* parent, double remaining, const Texts& texts,
                                  Confirmed confirmed);

private:
    void update();

    double m_remaining;
    QString m_differenceLabel;
    QLineEdit* m_amount;
    QLabel* m_difference;
    QLabel* m_refusal; // why Confirm was refused, under the amount
    bool m_negative = false;
    Confirmed m_confirmed;
};

} // namespace orvanta

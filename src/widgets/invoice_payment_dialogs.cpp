/*
 * Asks for a date range, a payment method or a received amount in dialogs that do not block the
 * caller. Each ask builds its dialog, opens it and returns; the answer comes later through the
 * callback, which runs after accept(), so it may open a further dialog once this one has closed.
 * Cancel and Escape run no callback. Nothing is saved here: the callback gets the dates, the
 * method's name or the amount as typed.
 */
#include "widgets/invoice_payment_dialogs.h"

#include "billing/invoice_list.h"
#include "billing/invoice_payments.h"
#include "billing/money.h"
#include "billing/payment_method.h"
#include "billing/upi_payment.h"
#include "platform/clock.h"
#include "platform/settings.h"
#include "widgets/styles.h"
#include "widgets/upi_qr_code.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace orvanta {

namespace {

QPushButton* plainButton(const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setAccessibleName(text);
    // Push buttons in a dialog are auto-default, so Enter in a field would press one of them. With
    // that off, Enter belongs to the field, as CashPaymentDialog uses it for Confirm.
    button->setAutoDefault(false);
    return button;
}

QHBoxLayout* buttonRow(QPushButton* cancel, QPushButton* go) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(cancel);
    row->addWidget(go);
    return row;
}

// The dialog deletes itself after it closes, so the returned pointer must not be used beyond that.
// As a template it hands each ask its own dialog type.
template <typename Dialog> Dialog* openDialog(Dialog* dialog) {
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}

QLineEdit* labelledField(QFormLayout* form, const QString& label, QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setAccessibleName(label);
    form->addRow(label, field);
    return field;
}

} // namespace

// ---- DateRangeDialog ----

DateRangeDialog::DateRangeDialog(QWidget* parent, const QDate& start, const QDate& end,
                                 Chosen chosen)
    : QDialog(parent), m_chosen(std::move(chosen)) {
    setWindowTitle(QStringLiteral("Select Date Range"));
    auto makeDay = [this](const QString& label, const QDate& day) {
        auto* edit = new QDateEdit(day, this);
        edit->setAccessibleName(label);
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        // A day outside these limits moves to the nearer end: 2019-12-31 is shown as 2020-01-01.
        // Today is read once, when the dialog is built.
        edit->setDateRange(QDate(2020, 1, 1), Clock::now().date());
        return edit;
    };
    m_start = makeDay(QStringLiteral("Start Date"), start);
    m_end = makeDay(QStringLiteral("End Date"), end);
    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("rangeProblem"));
    m_problem->setWordWrap(true);
    // Holds room beside the start date while there is no message, and gives the wrapped text a
    // width to break at.
    m_problem->setMinimumWidth(220);
    m_problem->setStyleSheet(QStringLiteral("color: %1").arg(Styles::error().name()));
    auto* startRow = new QHBoxLayout;
    startRow->addWidget(m_start);
    startRow->addWidget(m_problem, 1);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Start Date"), startRow);
    form->addRow(QStringLiteral("End Date"), m_end);
    auto* cancel = plainButton(QStringLiteral("Cancel"), this);
    auto* apply = plainButton(QStringLiteral("Apply"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttonRow(cancel, apply));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(apply, &QPushButton::clicked, this, &DateRangeDialog::apply);
    // The rule concerns the pair, so a change of either day judges both again.
    connect(m_start, &QDateEdit::dateChanged, this, &DateRangeDialog::showProblem);
    connect(m_end, &QDateEdit::dateChanged, this, &DateRangeDialog::showProblem);
    // The fields were filled before their signals were connected, so the range given at the start
    // is judged here.
    showProblem();
}

void DateRangeDialog::showProblem() {
    // Uses the same rule as apply, so the message seen while editing and the refusal on Apply
    // agree. No problem gives an empty text, which clears an earlier message.
    const std::optional<QString> problem =
        InvoiceList::rangeProblem(m_start->date(), m_end->date());
    m_problem->setText(problem.value_or(QString()));
    m_problem->setAccessibleName(m_problem->text());
}

void DateRangeDialog::apply() {
    // A refused range leaves the dialog open and the callback unrun, so the caller keeps its old
    // range.
    if (const std::optional<QString> problem =
            InvoiceList::rangeProblem(m_start->date(), m_end->date())) {
        m_problem->setText(*problem + QStringLiteral(". The range stays as it was."));
        m_problem->setAccessibleName(m_problem->text());
        m_start->setFocus();
        return;
    }
    // Closes before the callback runs. The day fields can still be read after it, because the
    // dialog is deleted later, from the event loop.
    accept();
    if (m_chosen)
        m_chosen(m_start->date(), m_end->date());
}

// Goes through the same fields and the same check as a user's entry. Setting the start first may
// briefly show a problem with the old end; apply judges the final pair.
void DateRangeDialog::choose(const QDate& start, const QDate& end) {
    m_start->setDate(start);
    m_end->setDate(end);
    apply();
}

DateRangeDialog* DateRangeDialog::ask(QWidget* parent, const QDate& start, const QDate& end,
                                      Chosen chosen) {
    return openDialog(new DateRangeDialog(parent, start, end, std::move(chosen)));
}

// ---- PaymentMethodDialog ----

PaymentMethodDialog::PaymentMethodDialog(QWidget* parent, double remaining, const QString& method,
                                         Continued continued)
    : QDialog(parent), m_choices(new QButtonGroup(this)), m_details(new QStackedWidget(this)),
      m_continued(std::move(continued)) {
    setWindowTitle(QStringLiteral("Select Payment Method"));
    const QString amount = QStringLiteral("₹") + formatMoney(remaining);
    auto* remainingLabel = new QLabel(QStringLiteral("Remaining Amount: ") + amount, this);
    remainingLabel->setStyleSheet(QStringLiteral("font-weight: bold"));

    struct Choice {
        QString name;
        QColor colour;
    };
    // The choices below name the methods by position, so the build stops when their number
    // changes.
    static_assert(std::size(kInvoiceDetailMethods) == 3);
    const Choice choices[] = {
        {paymentMethodText(kInvoiceDetailMethods[0]), Styles::success()},
        {paymentMethodText(kInvoiceDetailMethods[1]), QColor(0x6a, 0x1b, 0x9a)},
        {paymentMethodText(kInvoiceDetailMethods[2]), Styles::primary()}};
    auto* choiceRow = new QHBoxLayout;
    int id = 0;
    for (const Choice& choice : choices) {
        auto* button = plainButton(choice.name, this);
        button->setCheckable(true);
        button->setStyleSheet(
            QStringLiteral("QPushButton { border: 2px solid %1; padding: 8px 16px; } "
                           "QPushButton:checked { background: %1; color: white; }")
                .arg(choice.colour.name()));
        // The ids 0, 1 and 2 are also the page numbers in m_details, since a click passes its id
        // straight to setCurrentIndex. The pages added below must therefore keep the order of
        // kInvoiceDetailMethods.
        m_choices->addButton(button, id++);
        choiceRow->addWidget(button);
    }

    auto* cash = new QLabel(QStringLiteral("Cash payment will open amount entry dialog"));
    m_details->addWidget(cash);

    auto* upi = new QWidget;
    auto* upiLayout = new QVBoxLayout(upi);
    auto* code = new QLabel(upi);
    code->setAlignment(Qt::AlignCenter);
    const QString payee = Settings::upiPayeeAddress().trimmed();
    if (payee.isEmpty()) {
        // A code that pays nobody helps no one: say how to set the payee.
        code->setText(upiPayeeMissingText());
        code->setWordWrap(true);
    } else {
        const QString name = Settings::upiPayeeName().trimmed();
        // Made once from the remaining amount given to the constructor; another amount needs a new
        // dialog.
        m_upiText = upiPaymentText(
            payee, name.isEmpty() ? QStringLiteral("Your%20Shop%20Name") : name, remaining);
        code->setPixmap(QPixmap::fromImage(qrCodeImage(m_upiText, 5)));
        code->setAccessibleName(QStringLiteral("UPI QR code"));
        upiLayout->addWidget(code);
        upiLayout->addWidget(new QLabel(QStringLiteral("Scan the UPI QR code to pay"), upi));
        upiLayout->addWidget(new QLabel(QStringLiteral("Amount: ") + amount, upi));
    }
    // With a payee the code already stands above its two captions. Without one the same label
    // carries the explanation and is the page's only content.
    if (payee.isEmpty())
        upiLayout->addWidget(code);
    m_details->addWidget(upi);

    // Card details are asked for as the shop's card screen does, and kept nowhere.
    auto* card = new QWidget;
    auto* cardForm = new QFormLayout(card);
    QLineEdit* number = labelledField(cardForm, QStringLiteral("Card Number"), card);
    // Lets in digits only, at most 19; an empty field is acceptable too.
    number->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,19}")), number));
    labelledField(cardForm, QStringLiteral("Expiry (MM/YY)"), card)->setMaxLength(5);
    QLineEdit* cvv = labelledField(cardForm, QStringLiteral("CVV"), card);
    cvv->setEchoMode(QLineEdit::Password);
    cvv->setMaxLength(4);
    m_details->addWidget(card);

    auto* cancel = plainButton(QStringLiteral("Cancel"), this);
    auto* go = plainButton(QStringLiteral("Continue"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(remainingLabel);
    layout->addLayout(choiceRow);
    layout->addWidget(m_details);
    layout->addLayout(buttonRow(cancel, go));

    connect(m_choices, &QButtonGroup::idClicked, m_details, &QStackedWidget::setCurrentIndex);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(go, &QPushButton::clicked, this, &PaymentMethodDialog::continueWithChoice);
    // Comes last because it needs the buttons and the pages in place.
    choose(method);
}

QString PaymentMethodDialog::method() const {
    // Without a checked button the answer is cash, so the callback always gets a method name.
    QAbstractButton* chosen = m_choices->checkedButton();
    return chosen ? chosen->text() : paymentMethodText(PaymentMethod::Cash);
}

// Compares with the text on the buttons, so the name must be written exactly as paymentMethodText
// gives it.
void PaymentMethodDialog::choose(const QString& method) {
    for (QAbstractButton* button : m_choices->buttons())
        if (button->text() == method) {
            button->setChecked(true);
            // idClicked fires for a user's click only, not for setChecked, so the page is turned
            // here as well.
            m_details->setCurrentIndex(m_choices->id(button));
            return;
        }
    // An unknown or empty name falls back to cash by a second call. That call ends only if a
    // button bears the cash text, so Cash must stay among kInvoiceDetailMethods.
    choose(paymentMethodText(PaymentMethod::Cash));
}

// Hands on the method's name alone; what was typed on the card page goes away with the dialog.
void PaymentMethodDialog::continueWithChoice() {
    const QString chosen = method();
    accept();
    if (m_continued)
        m_continued(chosen);
}

PaymentMethodDialog* PaymentMethodDialog::ask(QWidget* parent, double remaining,
                                              const QString& method, Continued continued) {
    return openDialog(new PaymentMethodDialog(parent, remaining, method, std::move(continued)));
}

// ---- CashPaymentDialog ----

CashPaymentDialog::CashPaymentDialog(QWidget* parent, double remaining, const Texts& texts,
                                     Confirmed confirmed)
    : QDialog(parent), m_remaining(remaining), m_differenceLabel(texts.differenceLabel),
      m_confirmed(std::move(confirmed)) {
    setWindowTitle(texts.title);
    auto* remainingLabel =
        new QLabel(QStringLiteral("Remaining Amount: ") + formatMoney(remaining), this);
    remainingLabel->setStyleSheet(QStringLiteral("font-weight: bold"));
    auto* form = new QFormLayout;
    m_amount = labelledField(form, texts.amountLabel, this);
    // Starts with the whole remaining amount, so a full payment needs only Confirm or Enter.
    m_amount->setText(formatMoney(remaining));
    m_refusal = new QLabel(this);
    m_refusal->setObjectName(QStringLiteral("amountRefusal"));
    m_refusal->setStyleSheet(QStringLiteral("color: %1").arg(Styles::error().name()));
    m_refusal->hide();
    form->addRow(QString(), m_refusal);
    m_difference = new QLabel(this);
    m_difference->setAccessibleName(texts.differenceLabel);
    auto* cancel = plainButton(QStringLiteral("Cancel"), this);
    auto* go = plainButton(QStringLiteral("Confirm"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(remainingLabel);
    layout->addLayout(form);
    layout->addWidget(m_difference);
    layout->addLayout(buttonRow(cancel, go));
    connect(m_amount, &QLineEdit::textChanged, this, &CashPaymentDialog::update);
    connect(m_amount, &QLineEdit::returnPressed, this, &CashPaymentDialog::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(go, &QPushButton::clicked, this, &CashPaymentDialog::confirm);
    // The amount was filled in before textChanged was connected, so the first difference is worked
    // out here.
    update();
}

// Hides QWidget::update: within this class the name recomputes the difference and does not ask for
// a repaint. A refusal shown earlier is withdrawn first, as it spoke of the old text.
void CashPaymentDialog::update() {
    m_refusal->hide();
    m_amount->setAccessibleDescription(QString());
    // While typing, an unreadable amount counts as 0; Confirm refuses it.
    const double received = InvoicePayments::amountOf(m_amount->text()).value_or(0.0);
    // Rounded before the sign is tested, so a tiny floating-point remainder does not show as a
    // shortfall. 100 received against 118 gives -18 and the error colour; 118 gives 0 and the
    // success colour.
    const double difference = roundMoney(received - m_remaining);
    m_negative = difference < 0;
    m_difference->setText(differenceText());
    m_difference->setStyleSheet(
        QStringLiteral("font-weight: bold; color: %1")
            .arg((m_negative ? Styles::error() : Styles::success()).name()));
}

// Reads the field afresh and keeps the sign: 200 received against 118 shows 82 after the label,
// 100 shows the shortfall as a negative amount.
QString CashPaymentDialog::differenceText() const {
    const double received = InvoicePayments::amountOf(m_amount->text()).value_or(0.0);
    return m_differenceLabel + QStringLiteral(" ") + formatMoney(received - m_remaining);
}

void CashPaymentDialog::confirm() {
    // Passed to the callback as typed, not as a number, so the callback does its own reading of
    // the amount.
    const QString text = m_amount->text();
    // Refused here, beside the amount, so the dialog stays for a correction.
    if (const QString refusal = InvoicePayments::amountRefusal(text); !refusal.isEmpty()) {
        m_refusal->setText(refusal);
        m_refusal->setAccessibleName(refusal);
        m_refusal->show();
        // Set before the focus moves, so that a screen reader arriving at the amount can read the
        // reason with it.
        m_amount->setAccessibleDescription(refusal);
        m_amount->setFocus();
        // With the text selected, the next key replaces the refused amount, and that change hides
        // the message through update.
        m_amount->selectAll();
        return;
    }
    // Reached only with an amount that was not refused; the dialog closes first, then the callback
    // runs.
    accept();
    if (m_confirmed)
        m_confirmed(text);
}

CashPaymentDialog* CashPaymentDialog::ask(QWidget* parent, double remaining, const Texts& texts,
                                          Confirmed confirmed) {
    return openDialog(new CashPaymentDialog(parent, remaining, texts, std::move(confirmed)));
}

} // namespace orvanta

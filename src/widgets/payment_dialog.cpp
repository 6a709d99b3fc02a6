/*
 * Shows the amount to pay and a choice of payment method, and reports back through two callbacks.
 * The method callback runs as soon as the selection changes, so cancelling afterwards does not
 * take that choice back. The confirm callback runs once the dialog has been accepted. Either
 * callback may be empty.
 */
#include "widgets/payment_dialog.h"

#include "billing/money.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvanta {

PaymentDialog::PaymentDialog(QWidget* parent, double total, const QStringList& methods,
                             const QString& method,
                             std::function<void(const QString&)> onMethodChosen,
                             std::function<void()> onConfirm)
    : QDialog(parent), m_onConfirm(std::move(onConfirm)) {
    setObjectName(QStringLiteral("paymentDialog"));
    setWindowTitle(QStringLiteral("Process Payment"));
    m_amountText = QStringLiteral("Total amount: ") + formatMoney(total);
    auto* amount = new QLabel(m_amountText, this);
    amount->setObjectName(QStringLiteral("paymentAmount"));
    m_method = new QComboBox(this);
    m_method->setObjectName(QStringLiteral("paymentMethodField"));
    m_method->setAccessibleName(QStringLiteral("Payment Method"));
    m_method->addItems(methods);
    // Set before the signal is connected, so the initial method is not reported as a choice. A
    // method that is not in the list leaves the first entry selected.
    m_method->setCurrentText(method);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    auto* confirmButton = new QPushButton(QStringLiteral("Confirm Payment"), this);
    confirmButton->setObjectName(QStringLiteral("confirmPaymentButton"));
    // Push buttons in a dialog are auto-default unless told otherwise; with this off, Enter in the
    // method field does not press one of them.
    cancel->setAutoDefault(false);
    confirmButton->setAutoDefault(false);
    auto* form = new QFormLayout();
    form->addRow(amount);
    form->addRow(QStringLiteral("Payment Method"), m_method);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(confirmButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(m_method, &QComboBox::currentTextChanged, this,
            [onMethodChosen = std::move(onMethodChosen)](const QString& text) {
                if (onMethodChosen)
                    onMethodChosen(text);
            });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(confirmButton, &QPushButton::clicked, this, &PaymentDialog::confirm);
}

// Accepting first closes the dialog before the action runs, so the action can open a window of its
// own. With WA_DeleteOnClose the deletion waits for the event loop, which keeps m_onConfirm alive
// for the call.
void PaymentDialog::confirm() {
    accept();
    if (m_onConfirm)
        m_onConfirm();
}

// Returns at once, while the dialog is still open. The dialog deletes itself on closing, so a
// caller that keeps the pointer longer needs a QPointer.
PaymentDialog* PaymentDialog::ask(QWidget* parent, double total, const QStringList& methods,
                                  const QString& method,
                                  std::function<void(const QString&)> onMethodChosen,
                                  std::function<void()> onConfirm) {
    auto* dialog = new PaymentDialog(parent, total, methods, method, std::move(onMethodChosen),
                                     std::move(onConfirm));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}

} // namespace orvanta

#pragma once

#include <QDialog>

#include <functional>

class QComboBox;

namespace orvanta {

// "Process Payment": "Total amount: " and the amount, the drop-down "Payment
// Method" (a choice counts at once), "Cancel" and "Confirm Payment", which
// closes the dialog and runs the action. Opens without a nested event loop.
class PaymentDialog : public QDialog {
    Q_OBJECT
public:
    PaymentDialog(QWidget* parent, double total, const QStringList& methods, const QString& method,
                  std::function<void(const QString&)> onMethodChosen,
                  std::function<void()> onConfirm);
    QComboBox* methodField() const { return m_method; }
    QString amountText() const { return m_amountText; }
    void confirm();

    static PaymentDialog* ask(QWidget* parent, double total, const QStringList& methods,
                              const QString& method,
                              std::function<void(const QString&)> onMethodChosen,
                              std::function<void()> onConfirm);

private:
    QComboBox* m_method;
    QString m_amountText;
    std::function<void()> m_onConfirm;
};

} // namespace orvanta

#pragma once

#include <QDialog>

#include <functional>

class QLineEdit;

namespace orvanta {

// "Edit Quantity": one field "Quantity", prefilled and focused, "Cancel" and
// "Update". Update hands the text to the action, which answers whether the
// dialog may close (a refusal keeps it open). Opens without a nested event loop.
class QuantityDialog : public QDialog {
    Q_OBJECT
public:
    QuantityDialog(QWidget* parent, double current, const QString& caption,
                   std::function<bool(const QString& text)> onUpdate);
    QLineEdit* field() const { return m_field; }
    void update();

    // `caption` (for example "Maximum allowed: 5") shows above the field when given.
    static QuantityDialog* ask(QWidget* parent, double current, const QString& caption,
                               std::function<bool(const QString& text)> onUpdate);

private:
    QLineEdit* m_field;
    std::function<bool(const QString&)> m_onUpdate;
};

} // namespace orvanta

#pragma once

#include "widgets/card.h"

#include <QColor>

class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace orvanta {

class BillController;

// The summary at the right of an entry screen: "Invoice Number", "Date",
// "Total Items", "Sub Total", "Total Tax (Incl.)", "Total Discount", the
// "Flat Discount" field where the kind has one, "Total Amount", and the
// buttons "Save", "Process Payment" (kinds with a payment), "PDF", "Print", "New".
class BillTotalsPanel : public Card {
    Q_OBJECT
public:
    BillTotalsPanel(const QString& title, bool flatDiscount, bool payment,
                    QWidget* parent = nullptr);

    // Shows the controller's figures and enables the buttons as its state allows.
    void render(const BillController& bill);
    QLineEdit* flatDiscountField() const { return m_flatDiscount; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* payButton() const { return m_pay; }
    QPushButton* pdfButton() const { return m_pdf; }
    QPushButton* printButton() const { return m_print; }
    QPushButton* newButton() const { return m_new; }
    // A button of the kind's own, beside "New".
    QPushButton* addButton(const QString& text, const QString& objectName);
    // The shown text of a row ("Sub Total"), for tests and accessibility.
    QString valueOf(const QString& row) const;

signals:
    void flatDiscountEdited(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* addRow(const QString& caption, const QColor& colour = {});

    QFormLayout* m_rows;
    QList<std::pair<QString, QLabel*>> m_values;
    QLineEdit* m_flatDiscount = nullptr;
    QLabel* m_flatDiscountRefusal = nullptr;
    QPushButton* m_save;
    QPushButton* m_pay = nullptr;
    QPushButton* m_pdf;
    QPushButton* m_print;
    QPushButton* m_new;
    QVBoxLayout* m_layout;
};

} // namespace orvanta

#pragma once

#include "platform/settings_form.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;

namespace orvanta {

class MessageBar;
class ReceiptActions;
class StandardTextField;

// The installation's settings a shop sets itself: the UPI payee of the payment
// QR code, the receipt footer and the receipt printer (with "Print test
// receipt"), with where the settings file is.
class SettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit SettingsPage(std::function<void()> close, QWidget* parent = nullptr);

    // The save action: F2 and the Save button.
    void save();

private:
    void load();
    // The form as the controls hold it.
    SettingsForm typed() const;
    void showFailures(const QList<SettingsForm::FieldRefusal>& failures);
    void printTestReceipt();

    std::function<void()> m_close;
    StandardTextField* m_upiAddress;
    StandardTextField* m_upiName;
    StandardTextField* m_receiptFooter;
    StandardTextField* m_printer;
    QComboBox* m_paperWidth;
    QCheckBox* m_autoPrint;
    QCheckBox* m_cut;
    QCheckBox* m_drawer;
    ReceiptActions* m_receipts;
    QLabel* m_filePath;
    MessageBar* m_messages;
};

} // namespace orvanta

#pragma once

#include <QWidget>

#include <functional>

class QLabel;

namespace orvanta {

class MessageBar;
class StandardTextField;

// The installation's settings a shop sets itself: the UPI payee of the payment
// QR code and the receipt footer, with where the settings file is.
class SettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit SettingsPage(std::function<void()> close, QWidget* parent = nullptr);

    // The save action: F2 and the Save button.
    void save();

private:
    void load();

    std::function<void()> m_close;
    StandardTextField* m_upiAddress;
    StandardTextField* m_upiName;
    StandardTextField* m_receiptFooter;
    QLabel* m_filePath;
    MessageBar* m_messages;
};

} // namespace orvanta

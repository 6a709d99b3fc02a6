#pragma once

#include "documents/receipt_output.h"

#include <QObject>

class QWidget;

namespace orvanta {

class MessageBar;

// What a screen does with a receipt: sends it to the printer behind the
// window and says in its message bar how it went, a failure with "Retry";
// without a printer set, shows the preview instead when the user asked for
// the receipt. Shared by the counter, the detail window and the settings.
class ReceiptActions : public QObject {
    Q_OBJECT
public:
    ReceiptActions(QWidget* screen, MessageBar* messages);

    // `asked`: the user pressed a button for it (a preview stands in for a
    // missing printer); otherwise the receipt follows a payment by itself.
    void print(const ReceiptJob& job, bool asked);
    // The receipt's image as the preview shows it.
    static QImage previewImage(const ReceiptJob& job);

signals:
    // After each attempt, for screens that follow it.
    void finished(const orvanta::ReceiptOutcome& outcome);

private:
    QWidget* m_screen;
    MessageBar* m_messages;
};

} // namespace orvanta

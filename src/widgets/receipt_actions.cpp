/*
 * Prints a receipt job and reports the outcome in the message bar, then through finished. An
 * asked-for receipt without a printer name opens the preview instead and emits no finished.
 */
#include "widgets/receipt_actions.h"

#include "widgets/message_bar.h"
#include "widgets/receipt_preview_dialog.h"

#include <QWidget>

namespace orvanta {

ReceiptActions::ReceiptActions(QWidget* screen, MessageBar* messages)
    : QObject(screen), m_screen(screen), m_messages(messages) {}

QImage ReceiptActions::previewImage(const ReceiptJob& job) {
    return layoutReceipt(job)->image();
}

void ReceiptActions::print(const ReceiptJob& job, bool asked) {
    if (asked && job.printer.printer.trimmed().isEmpty()) {
        ReceiptPreviewDialog::showReceipt(m_screen, previewImage(job));
        return;
    }
    // The job is captured by value because Retry may need it long after print returns. Retry
    // passes asked as true, so a job without a printer name then opens the preview.
    printReceipt(job, this, [this, job](const ReceiptOutcome& outcome) {
        if (outcome.printed)
            m_messages->showMessage(outcome.message, 2000, MessageBar::Tone::Success);
        else
            // A retry sends the same receipt again: a drawer that did not open opens then.
            m_messages->showMessage(outcome.message, 15000, MessageBar::Tone::Error,
                                    QStringLiteral("Retry"), [this, job] { print(job, true); });
        emit finished(outcome);
    });
}

} // namespace orvanta

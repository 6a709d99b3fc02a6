/*
 * Opens window-modal dialogs that return at once and report through callbacks: a delete question,
 * a general question and a frame around any screen. Each opener sets the dialog to delete itself
 * on closing, so a caller that keeps the returned pointer has to expect it to become invalid. The
 * two questions differ in who closes them: the general one closes before its callback runs, the
 * delete one leaves closing to its callback.
 */
#include "widgets/confirm_dialog.h"

#include "widgets/button_fill.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvanta {

ConfirmDeleteDialog::ConfirmDeleteDialog(QWidget* parent, const QString& title,
                                         const QString& question,
                                         std::function<void(ConfirmDeleteDialog*)> onDelete)
    : QDialog(parent), m_question(question), m_onDelete(std::move(onDelete)) {
    setObjectName(QStringLiteral("confirmDeleteDialog"));
    setWindowTitle(title);
    auto* text = new QLabel(question, this);
    text->setWordWrap(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    auto* remove = new QPushButton(QStringLiteral("Delete"), this);
    remove->setObjectName(QStringLiteral("deleteButton"));
    ButtonFill::apply(remove, ButtonFill::danger());
    // With autoDefault off on both buttons, pressing Enter doesn't pick one of them by default, so
    // a stray key can't confirm the delete.
    cancel->setAutoDefault(false);
    remove->setAutoDefault(false);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(remove);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 14);
    layout->setSpacing(16);
    layout->addWidget(text);
    layout->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(remove, &QPushButton::clicked, this, &ConfirmDeleteDialog::confirm);
}

// Doesn't close the dialog. The callback receives it and decides, so it can keep the question open
// when the delete fails and close it once it succeeds. Without a callback the button has no
// effect.
void ConfirmDeleteDialog::confirm() {
    if (m_onDelete)
        m_onDelete(this);
}

ConfirmDeleteDialog* ConfirmDeleteDialog::ask(QWidget* parent, const QString& title,
                                              const QString& question,
                                              std::function<void(ConfirmDeleteDialog*)> onDelete) {
    auto* dialog = new ConfirmDeleteDialog(parent, title, question, std::move(onDelete));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Unlike exec, open doesn't wait, so code after ask runs before the user has answered.
    dialog->open();
    return dialog;
}

ConfirmDialog::ConfirmDialog(QWidget* parent, const QString& title, const QString& question,
                             const QString& confirmText, std::function<void()> onConfirm,
                             const QString& cancelText)
    : QDialog(parent), m_question(question) {
    setObjectName(QStringLiteral("confirmDialog"));
    setWindowTitle(title);
    auto* text = new QLabel(question, this);
    text->setWordWrap(true);
    auto* cancel = new QPushButton(cancelText, this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    auto* confirm = new QPushButton(confirmText, this);
    confirm->setObjectName(QStringLiteral("confirmButton"));
    ButtonFill::apply(confirm, ButtonFill::primary());
    cancel->setAutoDefault(false);
    confirm->setAutoDefault(false);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 14);
    layout->setSpacing(16);
    layout->addWidget(text);
    layout->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The dialog closes first, so anything onConfirm opens doesn't appear over the old question.
    // Deletion on close is deferred to the event loop, which keeps this lambda and its captured
    // callback alive through the call. Cancel has no callback; a caller that needs it can connect
    // to the dialog's rejected signal.
    connect(confirm, &QPushButton::clicked, this, [this, onConfirm = std::move(onConfirm)] {
        accept();
        if (onConfirm)
            onConfirm();
    });
}

ConfirmDialog* ConfirmDialog::ask(QWidget* parent, const QString& title, const QString& question,
                                  const QString& confirmText, std::function<void()> onConfirm,
                                  const QString& cancelText) {
    auto* dialog =
        new ConfirmDialog(parent, title, question, confirmText, std::move(onConfirm), cancelText);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}

QDialog* openScreenDialog(QWidget* parent, const QString& title,
                          const std::function<QWidget*(QDialog* dialog)>& makeScreen,
                          std::function<void(bool accepted)> onClosed) {
    auto* dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("screenDialog"));
    dialog->setWindowTitle(title);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Sized from the top-level window, not from the parent widget, which may be a small part of
    // it: a window of 1000 by 800 gives 700 by 560. Without a parent the layout decides the size.
    QWidget* host = parent ? parent->window() : nullptr;
    if (host)
        dialog->resize(int(host->width() * 0.7), int(host->height() * 0.7));
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(20, 20, 20, 20);
    // The screen is built with the dialog in hand so that it can close it with accept or reject;
    // the layout then makes it the dialog's child, and both are deleted together.
    layout->addWidget(makeScreen(dialog));
    // The finished signal covers accepting, Cancel and the window's close button alike, so
    // onClosed hears of each ending, with true only for an accepted one.
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [onClosed = std::move(onClosed)](int result) {
                         if (onClosed)
                             onClosed(result == QDialog::Accepted);
                     });
    dialog->open();
    return dialog;
}

} // namespace orvanta

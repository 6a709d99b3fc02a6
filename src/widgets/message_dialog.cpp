/*
 * Builds a message box with a single OK button and opens it without waiting for the answer.
 * showMessage is the usual way in: it creates, opens and returns the dialog, and the caller
 * carries on at once.
 */
#include "widgets/message_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvanta {

MessageDialog::MessageDialog(QWidget* parent, const QString& title, const QString& message)
    : QDialog(parent), m_message(new QLabel(message, this)) {
    setObjectName(QStringLiteral("messageDialog"));
    setWindowTitle(title);
    setAccessibleName(title);
    m_message->setObjectName(QStringLiteral("messageText"));
    m_message->setWordWrap(true);
    m_message->setMinimumWidth(280);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setAccessibleName(QStringLiteral("OK"));
    ok->setDefault(true);
    // Clicking OK closes the dialog through this connection; the button box only lays the button
    // out.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(ok, QDialogButtonBox::AcceptRole);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 14);
    layout->setSpacing(16);
    layout->addWidget(m_message);
    layout->addWidget(buttons);
}

QString MessageDialog::message() const {
    return m_message->text();
}

MessageDialog* MessageDialog::showMessage(QWidget* parent, const QString& title,
                                          const QString& message) {
    auto* dialog = new MessageDialog(parent, title, message);
    // The dialog deletes itself once closed, so the returned pointer must not be used after that.
    // A dialog built directly through the constructor belongs to its parent or creator instead.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}

} // namespace orvanta

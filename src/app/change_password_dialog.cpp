/*
 * Asks for the current password and a new one typed twice, then has DBHelper make the change for
 * one user id. The checks run from cheap to costly: empty fields, mismatch, length, and only then
 * the database. Each failure leaves the dialog open with the typed text in place. The database
 * helper and the message bar belong to the caller and must outlive the dialog.
 */
#include "app/change_password_dialog.h"

#include "db/db_error.h"
#include "db/db_helper.h"
#include "platform/console.h"
#include "widgets/message_bar.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvanta {

namespace {
// The label is set only as the accessible name; the visible one comes from the form row.
QLineEdit* hiddenField(const QString& label, const QString& name, QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setEchoMode(QLineEdit::Password);
    field->setAccessibleName(label);
    field->setMinimumWidth(260);
    return field;
}
} // namespace

ChangePasswordDialog::ChangePasswordDialog(DBHelper& db, qint64 userId, MessageBar* messages,
                                           QWidget* parent)
    : QDialog(parent), m_db(db), m_userId(userId), m_messages(messages),
      m_current(
          hiddenField(QStringLiteral("Current Password"), QStringLiteral("currentPassword"), this)),
      m_new(hiddenField(QStringLiteral("New Password"), QStringLiteral("newPassword"), this)),
      m_confirm(hiddenField(QStringLiteral("Confirm Password"), QStringLiteral("confirmPassword"),
                            this)) {
    setObjectName(QStringLiteral("changePasswordDialog"));
    const QString title = QStringLiteral("Change Password");
    setWindowTitle(title);
    setAccessibleName(title);
    setModal(true);
    // Shown inside too: a window manager may draw no title bar over a sheet.
    auto* heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("dialogTitle"));
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    // A fifth larger than the inherited font: 10 pt becomes 12 pt.
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.2);
    heading->setFont(headingFont);

    auto* form = new QFormLayout();
    form->addRow(QStringLiteral("Current Password"), m_current);
    form->addRow(QStringLiteral("New Password"), m_new);
    form->addRow(QStringLiteral("Confirm Password"), m_confirm);

    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    // Buttons in a QDialog are auto-default unless told otherwise. With this off for both,
    // pressing Enter in a field neither cancels nor submits a half-filled form.
    cancel->setAutoDefault(false);
    auto* update = new QPushButton(QStringLiteral("Update"), this);
    update->setObjectName(QStringLiteral("updateButton"));
    update->setAutoDefault(false);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(update);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(update, &QPushButton::clicked, this, &ChangePasswordDialog::updatePassword);
}

void ChangePasswordDialog::updatePassword() {
    const QString current = m_current->text();
    const QString next = m_new->text();
    const QString confirm = m_confirm->text();
    // The texts are not trimmed, so a field holding only spaces counts as filled.
    if (current.isEmpty() || next.isEmpty() || confirm.isEmpty()) {
        m_messages->showMessage(QStringLiteral("All fields are required"));
        return;
    }
    if (next != confirm) {
        m_messages->showMessage(QStringLiteral("Passwords do not match"));
        return;
    }
    // The two entries are known to be equal by now, so testing one is enough: "abc" is refused and
    // "abcd" passes.
    if (next.size() < 4) {
        m_messages->showMessage(QStringLiteral("Password must be at least 4 characters"));
        return;
    }
    try {
        // False is reported as a wrong current password; a failure in the database arrives as an
        // exception instead.
        if (m_db.changePasswordByUserId(current, next, m_userId)) {
            // Closes the modal dialog before the message appears on the bar behind it. The members
            // stay usable after this call, since WA_DeleteOnClose deletes only from the event
            // loop.
            accept();
            m_messages->showMessage(QStringLiteral("Password changed successfully"));
        } else {
            m_messages->showMessage(QStringLiteral("Current password is incorrect"));
        }
    } catch (const std::exception& e) {
        // The dialog stays open; the error goes to the console only.
        console(QStringLiteral("Change password failed: ") + errorText(e));
    }
}

} // namespace orvanta

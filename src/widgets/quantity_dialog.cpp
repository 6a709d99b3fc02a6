/*
 * Asks for a quantity and hands the typed text, unparsed, to a callback whose answer decides
 * whether the dialog closes. The Update button and Return in the field both run update(), while
 * Cancel rejects without calling the callback. ask() creates, opens and focuses the dialog in one
 * step.
 */
#include "widgets/quantity_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvanta {

QuantityDialog::QuantityDialog(QWidget* parent, double current, const QString& caption,
                               std::function<bool(const QString&)> onUpdate)
    : QDialog(parent), m_onUpdate(std::move(onUpdate)) {
    setObjectName(QStringLiteral("quantityDialog"));
    setWindowTitle(QStringLiteral("Edit Quantity"));
    // Shown without decimals, so 12.0 reads as 12.
    m_field = new QLineEdit(QString::number(current, 'f', 0), this);
    m_field->setObjectName(QStringLiteral("quantityField"));
    m_field->setAccessibleName(QStringLiteral("Quantity"));
    m_field->selectAll();
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    auto* update = new QPushButton(QStringLiteral("Update"), this);
    update->setObjectName(QStringLiteral("updateButton"));
    // Buttons in a QDialog are auto-default, so Return in the field would also press one of them,
    // on top of the returnPressed connection below.
    cancel->setAutoDefault(false);
    update->setAutoDefault(false);
    auto* form = new QFormLayout();
    if (!caption.isEmpty())
        form->addRow(new QLabel(caption, this));
    form->addRow(QStringLiteral("Quantity"), m_field);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(update);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(update, &QPushButton::clicked, this, &QuantityDialog::update);
    connect(m_field, &QLineEdit::returnPressed, this, &QuantityDialog::update);
}

void QuantityDialog::update() {
    // Without a callback, Update simply closes the dialog.
    if (!m_onUpdate || m_onUpdate(m_field->text()))
        accept();
}

QuantityDialog* QuantityDialog::ask(QWidget* parent, double current, const QString& caption,
                                    std::function<bool(const QString&)> onUpdate) {
    auto* dialog = new QuantityDialog(parent, current, caption, std::move(onUpdate));
    // The dialog deletes itself once closed, so a caller must not use the returned pointer after
    // that.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    dialog->m_field->setFocus();
    return dialog;
}

} // namespace orvanta

#include "widgets/invoice_picker_field.h"

#include "billing/returnable_lines.h"

#include <QListWidget>
#include <QTimer>

#include <algorithm>

namespace orvanta {

namespace {
constexpr int kNumberRole = Qt::UserRole;
constexpr int kMoreRole = Qt::UserRole + 1;
} // namespace

InvoicePickerField::InvoicePickerField(QWidget* host, const QString& listName, QWidget* parent)
    : SuggestionField(host, parent) {
    choiceList()->setObjectName(QStringLiteral("invoiceSuggestions"));
    choiceList()->setAccessibleName(listName);
    delay()->setObjectName(QStringLiteral("invoiceSearchDebounce"));
}

void InvoicePickerField::showChoices() {
    delay()->stop();
    choiceList()->clear();
    m_listed = text().trimmed();
    m_read = 0;
    if (!isEnabled() || !hasFocus()) {
        choiceList()->hide();
        return;
    }
    if (!m_refusal.isEmpty() || !m_search) {
        addNote(m_refusal);
    } else {
        append(m_search(m_listed, kPage, 0));
        if (m_read == 0)
            addNote(QStringLiteral("No %1 found").arg(choiceList()->accessibleName().toLower()));
    }
    place();
    choiceList()->setCurrentRow(-1);
    choiceList()->show();
    choiceList()->raise();
}

void InvoicePickerField::addNote(const QString& note) {
    auto* item = new QListWidgetItem(note);
    item->setData(Qt::AccessibleTextRole, note);
    choiceList()->addItem(item);
}

void InvoicePickerField::showMore() {
    delete choiceList()->takeItem(choiceList()->count() - 1);
    append(m_search(m_listed, kPage, m_read));
    place();
}

void InvoicePickerField::append(const QList<PartyInvoice>& invoices) {
    for (const PartyInvoice& invoice : invoices) {
        const QString amount = QStringLiteral("₹") + QString::number(invoice.amount, 'f', 2);
        const QString date = invoice.date.isEmpty() ? QStringLiteral("no date") : invoice.date;
        auto* item =
            new QListWidgetItem(QStringLiteral("%1    %2    %3").arg(invoice.number, date, amount));
        item->setData(Qt::AccessibleTextRole,
                      QStringLiteral("%1, %2, %3").arg(invoice.number, date, amount));
        item->setData(kNumberRole, invoice.number);
        choiceList()->addItem(item);
    }
    m_read += int(invoices.size());
    // A full page may have more behind it.
    if (invoices.size() == kPage) {
        const QString showMore = QStringLiteral("Show more invoices");
        auto* more = new QListWidgetItem(showMore);
        more->setData(Qt::AccessibleTextRole, showMore);
        more->setData(kMoreRole, true);
        choiceList()->addItem(more);
    }
}

void InvoicePickerField::place() {
    const QPoint below = mapTo(host(), QPoint(0, height()));
    const int room = std::max(60, host()->height() - below.y() - 4);
    const int rows =
        choiceList()->count() > 0 ? choiceList()->sizeHintForRow(0) * choiceList()->count() : 0;
    choiceList()->setGeometry(below.x(), below.y(), std::max(width(), 320),
                              std::min({240, room, rows + 6}));
}

bool InvoicePickerField::isChoice(const QListWidgetItem* item) const {
    return item->data(kNumberRole).isValid() || item->data(kMoreRole).isValid();
}

void InvoicePickerField::take(QListWidgetItem* item) {
    if (!item)
        return;
    if (item->data(kMoreRole).toBool()) {
        // The click may have moved the focus off the field; typing goes on there.
        setFocus();
        showMore();
        return;
    }
    const QString number = item->data(kNumberRole).toString();
    if (number.isEmpty())
        return;
    choiceList()->hide();
    setText(number);
    emit invoiceChosen(number);
}

void InvoicePickerField::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (!choiceList()->isVisible())
        showChoices();
}

void InvoicePickerField::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    if (!choiceList()->isVisible())
        showChoices();
}

} // namespace orvanta

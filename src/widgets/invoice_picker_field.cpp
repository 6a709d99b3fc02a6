#include "widgets/invoice_picker_field.h"

#include "billing/returnable_lines.h"
#include "widgets/unsaved_typing.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QTimer>

#include <algorithm>

namespace orvanta {

namespace {
constexpr int kNumberRole = Qt::UserRole;
constexpr int kMoreRole = Qt::UserRole + 1;
} // namespace

InvoicePickerField::InvoicePickerField(QWidget* host, const QString& listName, QWidget* parent)
    : QLineEdit(parent), m_host(host), m_timer(new QTimer(this)), m_list(new QListWidget(host)) {
    markTransientInput(this);
    m_list->setObjectName(QStringLiteral("invoiceSuggestions"));
    m_list->setAccessibleName(listName);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setStyleSheet(QStringLiteral("QListWidget { border: 1px solid #90a4ae; }"));
    m_list->hide();
    m_timer->setObjectName(QStringLiteral("invoiceSearchDebounce"));
    m_timer->setSingleShot(true);
    m_timer->setInterval(300);
    connect(m_timer, &QTimer::timeout, this, &InvoicePickerField::showInvoices);
    connect(this, &QLineEdit::textEdited, this, [this] { m_timer->start(); });
    connect(m_list, &QListWidget::itemClicked, this, &InvoicePickerField::take);
}

void InvoicePickerField::showInvoices() {
    m_timer->stop();
    m_list->clear();
    m_listed = text().trimmed();
    m_read = 0;
    if (!isEnabled() || !hasFocus()) {
        m_list->hide();
        return;
    }
    if (!m_refusal.isEmpty() || !m_search) {
        addNote(m_refusal);
    } else {
        append(m_search(m_listed, kPage, 0));
        if (m_read == 0)
            addNote(QStringLiteral("No %1 found").arg(m_list->accessibleName().toLower()));
    }
    place();
    m_list->setCurrentRow(-1);
    m_list->show();
    m_list->raise();
}

void InvoicePickerField::addNote(const QString& note) {
    auto* item = new QListWidgetItem(note);
    item->setData(Qt::AccessibleTextRole, note);
    m_list->addItem(item);
}

void InvoicePickerField::showMore() {
    delete m_list->takeItem(m_list->count() - 1);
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
        m_list->addItem(item);
    }
    m_read += int(invoices.size());
    // A full page may have more behind it.
    if (invoices.size() == kPage) {
        const QString showMore = QStringLiteral("Show more invoices");
        auto* more = new QListWidgetItem(showMore);
        more->setData(Qt::AccessibleTextRole, showMore);
        more->setData(kMoreRole, true);
        m_list->addItem(more);
    }
}

void InvoicePickerField::place() {
    const QPoint below = mapTo(m_host, QPoint(0, height()));
    const int room = std::max(60, m_host->height() - below.y() - 4);
    const int rows = m_list->count() > 0 ? m_list->sizeHintForRow(0) * m_list->count() : 0;
    m_list->setGeometry(below.x(), below.y(), std::max(width(), 320),
                        std::min({240, room, rows + 6}));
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
    m_list->hide();
    setText(number);
    emit invoiceChosen(number);
}

bool InvoicePickerField::event(QEvent* event) {
    // Escape closes an open list before it may close the screen.
    if (event->type() == QEvent::ShortcutOverride && m_list->isVisible() &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        event->accept();
        return true;
    }
    return QLineEdit::event(event);
}

void InvoicePickerField::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (m_list->isVisible()) {
        if (key == Qt::Key_Down || key == Qt::Key_Up) {
            const int step = key == Qt::Key_Down ? 1 : -1;
            m_list->setCurrentRow(std::clamp(m_list->currentRow() + step, 0, m_list->count() - 1));
            return;
        }
        if (key == Qt::Key_Escape) {
            m_timer->stop();
            m_list->hide();
            return;
        }
        // Enter takes an entry only after the arrows chose one.
        QListWidgetItem* current = m_list->currentItem();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && current &&
            (current->data(kNumberRole).isValid() || current->data(kMoreRole).isValid())) {
            take(current);
            return;
        }
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        m_timer->stop();
        m_list->hide();
    }
    QLineEdit::keyPressEvent(event);
}

void InvoicePickerField::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (!m_list->isVisible())
        showInvoices();
}

void InvoicePickerField::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    if (!m_list->isVisible())
        showInvoices();
}

void InvoicePickerField::focusOutEvent(QFocusEvent* event) {
    // A click on an entry arrives after the focus has gone; leave the list to it.
    if (!m_list->underMouse())
        m_list->hide();
    QLineEdit::focusOutEvent(event);
}

} // namespace orvanta

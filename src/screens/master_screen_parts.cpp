/*
 * Builds the pieces that form-over-list screens are put together from: cards, buttons, search
 * fields and the layouts that hold them. Widgets are made with a Qt parent that owns them, so
 * callers keep plain pointers. setFocusOrder() steers the Tab key through an event filter,
 * closeScreen() serves a screen used as a page or in a dialog, and the row functions read and
 * filter DbRows without touching widgets.
 */
#include "screens/master_screen_parts.h"

#include "db/db_row.h"
#include "widgets/button_fill.h"
#include "widgets/card.h"
#include "widgets/row_table.h"
#include "widgets/unsaved_typing.h"

#include <QBoxLayout>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>

namespace orvanta {

QFrame* makeCard(QWidget* parent) {
    return new Card(QStringLiteral("card"), parent);
}

QLineEdit* makeSearchField(const QString& label, bool clearButton, QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(QStringLiteral("searchField"));
    markTransientInput(field);
    field->setPlaceholderText(label);
    field->setAccessibleName(label);
    field->setClearButtonEnabled(clearButton);
    field->setMinimumHeight(34);
    return field;
}

QPushButton* makeButton(const QString& text, QWidget* parent, bool primary) {
    auto* button = new QPushButton(text, parent);
    button->setToolTip(text);
    button->setMinimumSize(110, 40);
    // Inside a QDialog, Qt makes push buttons auto-default, so Enter in a field could press one of
    // them; this turns that off.
    button->setAutoDefault(false);
    if (primary)
        ButtonFill::apply(button, ButtonFill::primary());
    return button;
}

namespace {
class TabOrderFilter : public QObject {
public:
    TabOrderFilter(QList<QWidget*> order, bool wrap, QObject* parent)
        : QObject(parent), m_order(std::move(order)), m_wrap(wrap) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Tab || key->modifiers() != Qt::NoModifier)
            return false;
        const qsizetype at = m_order.indexOf(static_cast<QWidget*>(watched));
        // Without wrap the search ends at the last entry, with wrap just before it is back where
        // it started. For four entries and at = 1 that is two steps (2, 3) or three (2, 3, 0).
        const qsizetype steps = m_wrap ? m_order.size() - 1 : m_order.size() - 1 - at;
        for (qsizetype step = 1; step <= steps; ++step) {
            QWidget* target = m_order[(at + step) % m_order.size()];
            if (target->isEnabled() && target->isVisible()) {
                target->setFocus(Qt::TabFocusReason);
                return true;
            }
        }
        return true; // the last entry keeps the focus
    }

private:
    QList<QWidget*> m_order;
    bool m_wrap;
};
} // namespace

void setFocusOrder(QWidget* owner, const QList<QWidget*>& order, bool wrap) {
    QList<QWidget*> targets;
    // Key events reach the widget that really holds the focus, so a field with a focus proxy is
    // listed and watched through that proxy.
    for (QWidget* widget : order)
        targets.append(widget->focusProxy() ? widget->focusProxy() : widget);
    auto* filter = new TabOrderFilter(targets, wrap, owner);
    for (QWidget* target : targets)
        target->installEventFilter(filter);
}

void closeScreen(QWidget* screen, bool dialogResult, const std::function<void()>& close) {
    // This case returns early, so `close` does not run for a screen shown in a dialog, even when
    // one was given.
    if (auto* dialog = qobject_cast<QDialog*>(screen->window())) {
        dialog->done(dialogResult ? QDialog::Accepted : QDialog::Rejected);
        return;
    }
    if (close)
        close();
}

QHBoxLayout* formButtons(QPushButton* close, const QList<QPushButton*>& right) {
    auto* buttons = new QHBoxLayout();
    buttons->addWidget(close);
    buttons->addStretch();
    for (QPushButton* button : right)
        buttons->addWidget(button);
    return buttons;
}

QFrame* makeListCard(QWidget* parent, QLineEdit* search, QWidget* list) {
    QFrame* card = makeCard(parent);
    search->setParent(card);
    list->setParent(card);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(search);
    layout->addWidget(list, 1);
    return card;
}

void stackFormOverList(QWidget* screen, QWidget* form, QWidget* listCard) {
    auto* layout = new QVBoxLayout(screen);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(12);
    layout->addWidget(form);
    layout->addWidget(listCard, 1);
}

DbRows rowsContaining(const DbRows& rows, const QStringList& columns, const QString& text) {
    // An empty text is contained in every value, so it keeps all rows as long as `columns` names
    // at least one column.
    const QString needle = text.toLower();
    DbRows found;
    for (const DbRow& row : rows)
        for (const QString& column : columns)
            if (textOf(row, column).toLower().contains(needle)) {
                found.append(row);
                // One matching column is enough; going on would add the row again for a second
                // match.
                break;
            }
    return found;
}

QString textOf(const DbRow& row, const QString& column) {
    return row.value(column).toString();
}

QString textOrNotAvailable(const DbRow& row, const QString& column) {
    // Only a null becomes N/A; a stored empty text stays empty.
    const QVariant value = row.value(column);
    return value.isNull() ? QStringLiteral("N/A") : value.toString();
}

} // namespace orvanta

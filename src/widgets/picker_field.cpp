/*
 * Fills a list below the field from a search function, a page at a time, and turns a taken entry
 * into the field's text and a chosen signal. showChoices starts a new list and remembers its text
 * in m_listed; showMore continues that same query from m_read, the number of choices read so far.
 * Item roles tell choices, the entry for more and plain notes apart.
 */
#include "widgets/picker_field.h"

#include <QFocusEvent>
#include <QListWidget>
#include <QTimer>

#include <algorithm>

namespace orvanta {

namespace {
constexpr int kTextRole = Qt::UserRole;
constexpr int kValueRole = Qt::UserRole + 1;
constexpr int kMoreRole = Qt::UserRole + 2;
} // namespace

PickerField::PickerField(QWidget* host, const QString& listName, const QString& moreText,
                         QWidget* parent)
    : SuggestionField(host, parent), m_moreText(moreText) {
    choiceList()->setAccessibleName(listName);
}

QString PickerField::searchText() const {
    return text().trimmed();
}

void PickerField::showChoices() {
    // The list is read now, so a search still waiting on the timer would only repeat it.
    delay()->stop();
    choiceList()->clear();
    m_listed = searchText();
    m_read = 0;
    if (!isEnabled() || !hasFocus()) {
        choiceList()->hide();
        return;
    }
    // A refusal takes precedence over searching. Without a search function the note is the refusal
    // text, even if that is empty.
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

void PickerField::addNote(const QString& note) {
    auto* item = new QListWidgetItem(note);
    item->setData(Qt::AccessibleTextRole, note);
    choiceList()->addItem(item);
}

void PickerField::showMore() {
    // The entry for more is the last item and goes first, so the new rows follow the old ones;
    // append adds it again after another full page.
    delete choiceList()->takeItem(choiceList()->count() - 1);
    append(m_search(m_listed, kPage, m_read));
    place();
}

void PickerField::append(const QList<Choice>& choices) {
    for (const Choice& choice : choices) {
        auto* item = new QListWidgetItem(choice.shown);
        item->setData(Qt::AccessibleTextRole, choice.spoken);
        item->setData(kTextRole, choice.text);
        item->setData(kValueRole, choice.value);
        choiceList()->addItem(item);
    }
    // Notes and the entry for more are not counted, so m_read serves as the next offset. With 120
    // matches the reads start at 0, 50 and 100, and the last returns 20.
    m_read += int(choices.size());
    // A full page may have more behind it.
    if (choices.size() == kPage) {
        auto* more = new QListWidgetItem(m_moreText);
        more->setData(Qt::AccessibleTextRole, m_moreText);
        more->setData(kMoreRole, true);
        choiceList()->addItem(more);
    }
}

void PickerField::place() {
    const QPoint below = mapTo(host(), QPoint(0, height()));
    // Room left in the host below the field, with a 4 unit margin and at least 60. Five rows of 20
    // ask for 106; if the field ends at 500 in a host 600 high, they get 96.
    const int room = std::max(60, host()->height() - below.y() - 4);
    const int rows =
        choiceList()->count() > 0 ? choiceList()->sizeHintForRow(0) * choiceList()->count() : 0;
    choiceList()->setGeometry(below.x(), below.y(), std::max(width(), 320),
                              std::min({240, room, rows + 6}));
}

// Notes carry neither role, so they do not count as choices.
bool PickerField::isChoice(const QListWidgetItem* item) const {
    return item->data(kTextRole).isValid() || item->data(kMoreRole).isValid();
}

void PickerField::take(QListWidgetItem* item) {
    if (!item)
        return;
    if (item->data(kMoreRole).toBool()) {
        // The click may have moved the focus off the field; typing goes on there.
        setFocus();
        showMore();
        return;
    }
    if (!item->data(kTextRole).isValid())
        return;
    // Copied out before the signal, since a slot that refills the list deletes its items.
    const QString taken = item->data(kTextRole).toString();
    const QVariant value = item->data(kValueRole);
    choiceList()->hide();
    setText(taken);
    emit chosen(value, taken);
}

void PickerField::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // The focus coming back with its window (or from a closed popup) is no
    // entering: the list would open again each time the window is activated.
    const bool returned =
        event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason;
    if (!returned && !choiceList()->isVisible())
        showChoices();
}

void PickerField::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    // A click that also brought the focus has already opened the list through focusInEvent;
    // checking avoids a second read and keeps the pages loaded so far.
    if (!choiceList()->isVisible())
        showChoices();
}

} // namespace orvanta

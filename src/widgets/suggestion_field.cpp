#include "widgets/suggestion_field.h"

#include "widgets/unsaved_typing.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QTimer>

#include <algorithm>

namespace orvanta {

SuggestionField::SuggestionField(QWidget* host, QWidget* parent)
    : QLineEdit(parent), m_host(host), m_delay(new QTimer(this)), m_list(new QListWidget(host)) {
    markTransientInput(this);
    m_list->setFocusPolicy(Qt::NoFocus);
    // A plain frame in the border's colour, not a style sheet, which would
    // restyle the list and every suggestion drawn in it.
    m_list->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_list->setLineWidth(1);
    QPalette border = m_list->palette();
    border.setColor(QPalette::WindowText, QColor(0x90, 0xa4, 0xae));
    m_list->setPalette(border);
    m_list->hide();
    m_delay->setSingleShot(true);
    m_delay->setInterval(300);
    connect(m_delay, &QTimer::timeout, this, [this] { showChoices(); });
    connect(this, &QLineEdit::textEdited, this, [this] { m_delay->start(); });
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { take(item); });
}

bool SuggestionField::event(QEvent* event) {
    // Escape closes an open list before it may close the screen.
    if (event->type() == QEvent::ShortcutOverride && m_list->isVisible() &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        event->accept();
        return true;
    }
    return QLineEdit::event(event);
}

void SuggestionField::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (m_list->isVisible()) {
        if (key == Qt::Key_Down || key == Qt::Key_Up) {
            const int step = key == Qt::Key_Down ? 1 : -1;
            m_list->setCurrentRow(std::clamp(m_list->currentRow() + step, 0, m_list->count() - 1));
            return;
        }
        if (key == Qt::Key_Escape) {
            m_delay->stop();
            m_list->hide();
            return;
        }
        // Enter takes an entry only after the arrows chose one.
        if (enter && m_list->currentItem() && isChoice(m_list->currentItem())) {
            take(m_list->currentItem());
            return;
        }
    }
    if (enter) {
        // What Enter means never waits for the list.
        m_delay->stop();
        m_list->hide();
        enterWithoutChoice(event);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void SuggestionField::focusOutEvent(QFocusEvent* event) {
    // A click on an entry arrives after the focus has gone; leave the list to it.
    if (!m_list->underMouse())
        m_list->hide();
    QLineEdit::focusOutEvent(event);
}

} // namespace orvanta

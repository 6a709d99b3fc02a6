/*
 * Lays a screen inside a widget that binds keys to it and places the first focus in its form.
 * Escape runs through escape() into confirmLeave(), which either calls the leave action at once or
 * hands it to a discard question tracked by m_asking. The keys work only while the focus is inside
 * the wrapper. One application-wide event filter lets open popups keep their Escape.
 */
#include "widgets/shortcut_wrapper.h"

#include "widgets/unsaved_typing.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTimer>

namespace orvanta {

namespace {

// While a list opened from a screen (a drop-down's, a completer's) is open,
// Escape is the list's own: claimed before the shortcuts see it, so only the
// list closes and not the screen's window with it.
class PopupEscapeGuard : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Accepting a ShortcutOverride makes Qt deliver the key as an ordinary key press instead
        // of matching it to shortcuts.
        if (event->type() == QEvent::ShortcutOverride && QApplication::activePopupWidget() &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            event->accept();
        return QObject::eventFilter(watched, event);
    }
};

void guardPopupEscape() {
    // One guard serves all wrappers; the QPointer clears when the application deletes it, so a
    // later application gets a new one.
    static QPointer<PopupEscapeGuard> guard;
    if (!guard && qApp) {
        guard = new PopupEscapeGuard(qApp);
        qApp->installEventFilter(guard);
    }
}

} // namespace

ShortcutWrapper::ShortcutWrapper(QWidget* screen, std::function<void()> save,
                                 std::function<void()> close, QWidget* parent)
    : QWidget(parent), m_screen(screen), m_close(std::move(close)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(screen);

    auto bind = [this](const QKeySequence& key, std::function<void()> action) {
        auto* shortcut = new QShortcut(key, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [action] {
            if (action)
                action();
        });
    };
    bind(QKeySequence(Qt::Key_F2), std::move(save));
    bind(QKeySequence(Qt::Key_Escape), [this] { escape(); });
    guardPopupEscape();
    bind(QKeySequence(Qt::Key_F3), {});
    bind(QKeySequence(Qt::Key_F4), {});
}

void ShortcutWrapper::setUnsavedCheck(std::function<bool()> unsaved) {
    m_unsaved = std::move(unsaved);
}

void ShortcutWrapper::escape() {
    confirmLeave(m_close);
}

void ShortcutWrapper::confirmLeave(std::function<void()> leave) {
    // A further Escape while the question is showing must not open a second one.
    if (!leave || (m_asking && m_asking->isVisible()))
        return;
    const bool unsaved = m_unsaved ? m_unsaved() : hasUnsavedTyping(m_screen);
    if (!unsaved) {
        // leave is a copy, so it outlives a wrapper that it destroys; touch no member after this
        // call.
        leave();
        return;
    }
    m_asking = askToDiscard(this, std::move(leave));
}

void ShortcutWrapper::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_focused)
        return;
    m_focused = true;
    // Start in the screen's first field so the form can be filled from the keyboard at once.
    QTimer::singleShot(0, this, [this] {
        if (m_screen->focusProxy()) {
            m_screen->setFocus(Qt::TabFocusReason);
            return;
        }
        // The focus chain is a ring through the whole window: isAncestorOf() skips fields outside
        // the wrapper, and reaching this again ends the search.
        for (QWidget* next = nextInFocusChain(); next && next != this;
             next = next->nextInFocusChain()) {
            const bool input = qobject_cast<QLineEdit*>(next) ||
                               qobject_cast<QPlainTextEdit*>(next) ||
                               qobject_cast<QComboBox*>(next);
            if (input && isAncestorOf(next) && next->isEnabled() && next->isVisible()) {
                next->setFocus(Qt::TabFocusReason);
                return;
            }
        }
        // With no usable field the wrapper takes the focus itself, since its shortcuts need the
        // focus inside.
        setFocus();
    });
}

} // namespace orvanta

/*
 * Lays one message at a time over the bottom of the parent widget and hides it when a timer runs
 * out. Both showMessage overloads set or clear m_onAction first and then go through present, which
 * reads it to decide whether the button appears. The button is made on first use and reused
 * afterwards.
 */
#include "widgets/message_bar.h"

#include "db/failure.h"
#include "platform/console.h"
#include "widgets/styles.h"

#include <QEvent>
#include <QPushButton>

namespace orvanta {

MessageBar::MessageBar(QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("messageBar"));
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    // Clicks go through the bar to the widgets it covers. A child button would be passed over too,
    // which is why the action button is a sibling.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &MessageBar::dismiss);
    // The bar follows the parent's size through this filter, so the parent must not be null.
    parent->installEventFilter(this);
}

void MessageBar::showFailure(const Failure& failure) {
    console(failure.what + QStringLiteral(" (") + failure.cause + QLatin1Char(')'));
    showMessage(failure.what, 4000, Tone::Error);
}

void MessageBar::showMessage(const QString& text, int milliseconds, Tone tone,
                             const QString& actionText, std::function<void()> action) {
    if (!m_action) {
        m_action = new QPushButton(parentWidget());
        m_action->setObjectName(QStringLiteral("messageBarAction"));
        // Inside a dialog a push button is auto-default, and Enter could press it.
        m_action->setAutoDefault(false);
        m_action->setFocusPolicy(Qt::NoFocus); // the scan field keeps the focus
        m_action->setStyleSheet(
            QStringLiteral("QPushButton { background: white; color: #1f2933; border-radius: 4px; "
                           "padding: 4px 12px; font-weight: 600; }"));
        connect(m_action, &QPushButton::clicked, this, [this] {
            // Copied first because dismiss clears m_onAction. Running it after dismiss keeps any
            // new message the action shows from being hidden at once.
            const std::function<void()> run = m_onAction;
            dismiss();
            if (run)
                run();
        });
    }
    m_onAction = std::move(action);
    m_action->setText(actionText);
    m_action->setAccessibleName(actionText);
    m_action->setToolTip(actionText);
    present(text, milliseconds, tone);
}

void MessageBar::dismiss() {
    hide();
    if (m_action)
        m_action->hide();
    m_onAction = {};
}

void MessageBar::showMessage(const QString& text, int milliseconds, Tone tone) {
    m_onAction = {};
    present(text, milliseconds, tone);
}

void MessageBar::present(const QString& text, int milliseconds, Tone tone) {
    const QColor background = tone == Tone::Success ? Styles::success()
                              : tone == Tone::Error ? Styles::error()
                                                    : QColor(0x32, 0x3a, 0x42);
    setStyleSheet(Styles::messageBar(background));
    m_last = text;
    // Only the message that asked for the button shows it.
    const bool withAction = m_action && m_onAction;
    if (m_action && !withAction)
        m_action->hide();
    // The right margin keeps the text clear of the button: a 70 pixel button reserves 82. It is
    // set before place, since it changes how the text wraps and so the height.
    setContentsMargins(0, 0, withAction ? m_action->sizeHint().width() + 12 : 0, 0);
    setText(text);
    setAccessibleName(text);
    place();
    show();
    raise();
    if (withAction) {
        m_action->show();
        m_action->raise();
    }
    // Starting a running timer restarts it, so a message that replaces another gets its full time.
    m_timer.start(milliseconds);
}

void MessageBar::place() {
    QWidget* host = parentWidget();
    // At most 640 wide, with 20 pixels free on each side of a narrower host: a host of 1000 gives
    // 640 at x 180, one of 500 gives 460 at x 20.
    const int width = std::min(host->width() - 40, 640);
    const int height = heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height();
    setGeometry((host->width() - width) / 2, host->height() - height - 16, width, height);
    if (m_action) {
        const QSize button = m_action->sizeHint();
        // The button shares the bar's parent, so it is placed from geometry(), in the parent's
        // coordinates, not from rect().
        m_action->setGeometry(geometry().right() - button.width() - 8,
                              geometry().center().y() - button.height() / 2, button.width(),
                              button.height());
    }
}

bool MessageBar::eventFilter(QObject* watched, QEvent* event) {
    // A hidden bar can skip the resize, as present places it again before showing it.
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible())
        place();
    return QLabel::eventFilter(watched, event);
}

} // namespace orvanta

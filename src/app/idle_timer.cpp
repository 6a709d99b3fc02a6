/*
 * Calls a callback once a set time has passed without a press, a release, a drag or a touch in the
 * application. As an event filter on the application object, the watcher sees input before its
 * receiver does, and each counted event restarts one single-shot timer. Once that timer has fired
 * it stays stopped until the next counted event.
 */
#include "app/idle_timer.h"

#include "platform/console.h"

#include <QCoreApplication>
#include <QMouseEvent>

namespace orvanta {

IdleLogoutWatcher::IdleLogoutWatcher(std::chrono::milliseconds timeout,
                                     std::function<void()> onTimeout, QObject* parent)
    : QObject(parent), m_onTimeout(std::move(onTimeout)) {
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(timeout);
    connect(&m_timer, &QTimer::timeout, this, &IdleLogoutWatcher::logoutUser);
    // With no application object yet, no filter is installed and the countdown runs out whatever
    // the user does.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
    resetTimer();
}

void IdleLogoutWatcher::resetTimer() {
    m_timer.start();
}

void IdleLogoutWatcher::logoutUser() {
    console(QStringLiteral("User idle for 10 mins! Logging out..."));
    if (m_onTimeout)
        m_onTimeout();
}

bool IdleLogoutWatcher::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        resetTimer();
        break;
    case QEvent::MouseMove:
        if (static_cast<QMouseEvent*>(event)->buttons() != Qt::NoButton)
            resetTimer();
        break;
    default:
        break;
    }
    // The base filter returns false, so watched events still reach their receivers.
    return QObject::eventFilter(watched, event);
}

} // namespace orvanta

#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

namespace orvanta {

// Logs the user out after a stretch without pointer input. Only presses,
// drags and releases count: a barcode scanner types like a keyboard, and
// typing alone must not keep a counter signed in forever.
class IdleLogoutWatcher : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDefaultTimeout{600'000};

    IdleLogoutWatcher(std::chrono::milliseconds timeout, std::function<void()> onTimeout,
                      QObject* parent = nullptr);

    void resetTimer();
    void logoutUser();
    bool isCounting() const { return m_timer.isActive(); }
    int remainingTime() const { return m_timer.remainingTime(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTimer m_timer;
    std::function<void()> m_onTimeout;
};

} // namespace orvanta

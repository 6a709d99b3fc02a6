#pragma once

#include "db/failure.h"

#include <QLabel>
#include <QTimer>

#include <functional>
#include <utility>

class QPushButton;

namespace orvanta {

// A short message along the bottom of a screen that goes away by itself.
class MessageBar : public QLabel {
    Q_OBJECT
public:
    enum class Tone { Plain, Success, Error };

    explicit MessageBar(QWidget* parent);
    void showMessage(const QString& text, int milliseconds = 1000, Tone tone = Tone::Plain);
    // Shows what failed long enough to read, and writes its cause to the console.
    void showFailure(const Failure& failure);
    // A message with a button at its end ("Retry") that runs `action` and
    // takes the message away.
    void showMessage(const QString& text, int milliseconds, Tone tone, const QString& actionText,
                     std::function<void()> action);
    // The button of the message shown now; null or hidden when it has none.
    QPushButton* actionButton() const { return m_action; }
    // The last message shown, kept after it has gone.
    QString lastMessage() const { return m_last; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void present(const QString& text, int milliseconds, Tone tone);
    void place();
    void dismiss();

    QTimer m_timer;
    QString m_last;
    QPushButton* m_action = nullptr; // beside the label in its parent, so it takes clicks
    std::function<void()> m_onAction;
};

// Runs what a control does with the data layer; a failure is shown on the bar
// and the control keeps what it had. Whether it ran.
template <typename Action>
bool runShowingFailure(MessageBar* bar, const QString& doing, Action&& action) {
    const Result<void> done = capture(doing, std::forward<Action>(action));
    if (!done)
        bar->showFailure(done.error());
    return done.has_value();
}

} // namespace orvanta

#pragma once

#include "db/failure.h"

#include <QLabel>
#include <QTimer>

#include <utility>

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
    // The last message shown, kept after it has gone.
    QString lastMessage() const { return m_last; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QTimer m_timer;
    QString m_last;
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

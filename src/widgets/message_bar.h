#pragma once

#include <QLabel>
#include <QTimer>

#include <functional>

class QPushButton;

namespace orvanta {

// A short message along the bottom of a screen that goes away by itself.
class MessageBar : public QLabel {
    Q_OBJECT
public:
    enum class Tone { Plain, Success, Error };

    explicit MessageBar(QWidget* parent);
    void showMessage(const QString& text, int milliseconds = 1000, Tone tone = Tone::Plain);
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

} // namespace orvanta

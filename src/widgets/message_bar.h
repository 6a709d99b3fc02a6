#pragma once

#include <QLabel>
#include <QTimer>

namespace orvanta {

// A short message along the bottom of a screen that goes away by itself.
class MessageBar : public QLabel {
    Q_OBJECT
public:
    enum class Tone { Plain, Success, Error };

    explicit MessageBar(QWidget* parent);
    void showMessage(const QString& text, int milliseconds = 1000, Tone tone = Tone::Plain);
    // The last message shown, kept after it has gone.
    QString lastMessage() const { return m_last; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QTimer m_timer;
    QString m_last;
};

} // namespace orvanta

#include "widgets/message_bar.h"

#include <QEvent>

namespace orvanta {

MessageBar::MessageBar(QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("messageBar"));
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &QWidget::hide);
    parent->installEventFilter(this);
}

void MessageBar::showMessage(const QString& text, int milliseconds, Tone tone) {
    const QString background = tone == Tone::Success ? QStringLiteral("#2e7d32")
                               : tone == Tone::Error ? QStringLiteral("#c62828")
                                                     : QStringLiteral("#323a42");
    setStyleSheet(QStringLiteral("background: %1; color: white; padding: 10px 18px; "
                                 "border-radius: 4px; font-size: 11pt;")
                      .arg(background));
    m_last = text;
    setText(text);
    setAccessibleName(text);
    place();
    show();
    raise();
    m_timer.start(milliseconds);
}

void MessageBar::place() {
    QWidget* host = parentWidget();
    const int width = std::min(host->width() - 40, 640);
    const int height = heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height();
    setGeometry((host->width() - width) / 2, host->height() - height - 16, width, height);
}

bool MessageBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible())
        place();
    return QLabel::eventFilter(watched, event);
}

} // namespace orvanta

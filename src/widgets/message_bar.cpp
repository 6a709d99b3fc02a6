#include "widgets/message_bar.h"

#include "db/failure.h"
#include "platform/console.h"
#include "widgets/styles.h"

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

void MessageBar::showFailure(const Failure& failure) {
    console(failure.what + QStringLiteral(" (") + failure.cause + QLatin1Char(')'));
    showMessage(failure.what, 4000, Tone::Error);
}

void MessageBar::showMessage(const QString& text, int milliseconds, Tone tone) {
    const QColor background = tone == Tone::Success ? Styles::success()
                              : tone == Tone::Error ? Styles::error()
                                                    : QColor(0x32, 0x3a, 0x42);
    setStyleSheet(Styles::messageBar(background));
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

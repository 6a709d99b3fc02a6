/*
 * Paints a rounded panel by itself: a valid colour from setFill gives a plain fill, anything else
 * the bordered white one.
 */
#include "widgets/card.h"

#include "widgets/styles.h"

#include <QPainter>

namespace orvanta {

Card::Card(const QString& objectName, QWidget* parent) : QFrame(parent) {
    setObjectName(objectName);
    setFrameShape(QFrame::NoFrame);
}

void Card::setFill(const QColor& fill) {
    m_fill = fill;
    update();
}

void Card::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_fill.isValid()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_fill);
    } else {
        painter.setPen(QPen(Styles::border(), 1));
        painter.setBrush(Qt::white);
    }
    // The half pixel inset centres the one pixel pen on the outermost pixels, so the border isn't
    // cut off.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

} // namespace orvanta

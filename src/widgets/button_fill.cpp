/*
 * Takes over a button's painting through an event filter. apply installs the filter on the button,
 * and from then on each Paint event ends in paint, which picks colours from the stored look and
 * the button's state at that moment. State is read afresh on each paint, so nothing here tracks
 * enabling, pressing or focus.
 */
#include "widgets/button_fill.h"

#include "widgets/styles.h"

#include <QAbstractButton>
#include <QEvent>
#include <QPainter>

#include <algorithm>

namespace orvanta {

ButtonFill::Look ButtonFill::primary() {
    return {Styles::primary(), Qt::white, Styles::disabledInk(), Qt::white, 4, false};
}

ButtonFill::Look ButtonFill::danger() {
    return {Styles::error(), Qt::white, Styles::disabledInk(), Qt::white, 4, false};
}

ButtonFill::ButtonFill(const Look& look, QAbstractButton* button) : QObject(button), m_look(look) {}

void ButtonFill::apply(QAbstractButton* button, const Look& look) {
    for (ButtonFill* earlier : button->findChildren<ButtonFill*>(Qt::FindDirectChildrenOnly)) {
        button->removeEventFilter(earlier);
        delete earlier;
    }
    button->installEventFilter(new ButtonFill(look, button));
    if (look.bold) {
        QFont bold = button->font();
        bold.setWeight(QFont::DemiBold);
        button->setFont(bold);
    }
    // Installing a filter repaints nothing by itself; without this the old drawing would stay
    // until the next paint.
    button->update();
}

bool ButtonFill::eventFilter(QObject* watched, QEvent* event) {
    // Returning true for Paint keeps the button's own paintEvent from running; other events pass
    // through untouched.
    if (event->type() != QEvent::Paint)
        return false;
    paint(static_cast<QAbstractButton*>(watched));
    return true;
}

void ButtonFill::paint(QAbstractButton* button) const {
    const bool enabled = button->isEnabled();
    QColor fill = enabled ? m_look.fill : m_look.disabledFill;
    if (button->isDown())
        fill = fill.darker(115);
    QPainter painter(button);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    const QRectF shape = QRectF(button->rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // Caps the corners at half the height: a 36 pixel button gives a 35 pixel shape and a cap of
    // 17.5, so a radius of 4 stays and one of 50 becomes round ends.
    const qreal radius = std::min<qreal>(m_look.radius, shape.height() / 2);
    painter.drawRoundedRect(shape, radius, radius);
    if (button->hasFocus()) {
        // The keyboard's place: a ring inside the edge in the caption's colour.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(enabled ? m_look.text : m_look.disabledText, 1.5, Qt::DotLine));
        const qreal inner = std::max<qreal>(radius - 3, 0);
        painter.drawRoundedRect(shape.adjusted(3, 3, -3, -3), inner, inner);
    }
    painter.setPen(enabled ? m_look.text : m_look.disabledText);
    const QRect area = button->rect().adjusted(6, 0, -6, 0);
    painter.drawText(
        area, Qt::AlignCenter,
        button->fontMetrics().elidedText(button->text(), Qt::ElideRight, area.width()));
}

} // namespace orvanta

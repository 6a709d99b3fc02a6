/*
 * Announces each opening of the list, gives a size that does not depend on the items, and paints
 * the closed box by hand. paintEvent() draws the frame, the chevron and the text in turn from the
 * palette and the current item; an editable box is left to Qt's own painting.
 */
#include "widgets/tap_aware_combo_box.h"

#include "widgets/combo_box_accessible.h"
#include "widgets/styles.h"

#include <QPainter>
#include <QStyleOptionComboBox>

#include <algorithm>
#include <cmath>

namespace orvanta {

TapAwareComboBox::TapAwareComboBox(QWidget* parent) : QComboBox(parent) {
    ComboBoxAccessible::install();
}

void TapAwareComboBox::showPopup() {
    // A directly connected slot runs to its end before the list opens, so it can still change the
    // items.
    emit tapped();
    QComboBox::showPopup();
}

QSize TapAwareComboBox::sizeHint() const {
    const QFontMetricsF metrics(font());
    // If an X is 7.3 wide, 7.3 * 12 = 87.6 rounds up to 88; the style then adds room for the frame
    // and arrow.
    const QSize text(int(std::ceil(metrics.horizontalAdvance(QLatin1Char('X')) * kShownLength)),
                     std::max(int(std::ceil(metrics.height())), 14) + 2);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, this);
}

QSize TapAwareComboBox::minimumSizeHint() const {
    // Qt's own minimum would measure the items again.
    return sizeHint();
}

void TapAwareComboBox::paintEvent(QPaintEvent* event) {
    if (isEditable()) {
        QComboBox::paintEvent(event);
        return;
    }
    constexpr int kPadding = 8;
    constexpr int kArrowBox = 22;
    const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(hasFocus() ? palette().color(QPalette::Highlight)
                              : Styles::border().darker(115));
    painter.setBrush(palette().color(group, QPalette::Base));
    // The half-pixel inset centres the one-pixel outline on whole pixels, so its straight edges
    // stay sharp.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);

    // A chevron pointing down.
    const QPointF tip(width() - kArrowBox / 2.0, height() / 2.0 + 2);
    painter.setPen(QPen(palette().color(group, QPalette::ButtonText), 1.5));
    // In a box 200 by 40 the tip is at (189, 22) and the arms start at y 18, so the chevron is
    // centred on 20.
    painter.drawPolyline(QList<QPointF>{tip + QPointF(-4, -4), tip, tip + QPointF(4, -4)});

    // An item without a value ("- Select -") is a prompt, drawn grey like an
    // empty field's placeholder.
    const bool prompt = currentIndex() < 0 || currentData().isNull();
    const QString text = currentIndex() < 0 ? placeholderText() : currentText();
    const QRect area = rect().adjusted(kPadding, 0, -kArrowBox, 0);
    // A disabled prompt takes the palette's disabled text colour instead of the grey.
    painter.setPen(prompt && isEnabled() ? Styles::mutedText()
                                         : palette().color(group, QPalette::Text));
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(text, Qt::ElideRight, area.width()));
}

} // namespace orvanta

/*
 * Paints a group box by hand: the style is asked only where the frame and label go, then a thin
 * rounded outline and a bold title are drawn there.
 */
#include "widgets/titled_panel.h"

#include "widgets/styles.h"

#include <QPainter>
#include <QStyleOptionGroupBox>

namespace orvanta {

TitledPanel::TitledPanel(const QString& title, QWidget* parent) : QGroupBox(title, parent) {}

void TitledPanel::paintEvent(QPaintEvent*) {
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    const QRect frame =
        style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, this);
    const QRect label =
        style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Styles::border(), 1));
    painter.setBrush(Qt::NoBrush);
    // A one pixel pen is centred on its path, so moving in by half a pixel puts the sides of a 100
    // wide frame at 0.5 and 99.5, within the frame.
    painter.drawRoundedRect(QRectF(frame).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title());
}

} // namespace orvanta

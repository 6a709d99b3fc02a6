/*
 * Paints a table cell as one line of text, straight from the model's roles. paint() fills the
 * background first, then draws the text, then the focus frame on top, and saves the painter around
 * it all because the helpers change its pen and brush. Selection overrides the model's own colours
 * in both the background and the text.
 */
#include "widgets/text_cell_delegate.h"

#include "widgets/styles.h"

#include <QPainter>

namespace orvanta {

namespace {

bool chosen(const QStyleOptionViewItem& option) {
    return option.state & QStyle::State_Selected;
}

} // namespace

void TextCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    painter->save();
    paintBackground(painter, option, index);
    const QVariant alignment = index.data(Qt::TextAlignmentRole);
    int flags = alignment.isValid() ? alignment.toInt() : int(Qt::AlignLeft);
    // A model that gives only a horizontal alignment gets its text centred vertically.
    if (!(flags & Qt::AlignVertical_Mask))
        flags |= Qt::AlignVCenter;
    const QRect text = option.rect.adjusted(kCellPadding, 0, -kCellPadding, 0);
    painter->setFont(option.font);
    painter->setPen(textColour(option, index));
    drawLine(painter, option.fontMetrics, text, flags, index.data(Qt::DisplayRole).toString());
    paintFocus(painter, option);
    painter->restore();
}

void TextCellDelegate::drawLine(QPainter* painter, const QFontMetrics& metrics, const QRect& area,
                                int flags, const QString& text) {
    // Measured once and drawn from its baseline: drawing into a rectangle laid
    // the text out as a paragraph after eliding had already measured it.
    QString shown = text;
    // Drawing at a point neither wraps nor clips to the area, so text that is too wide must be
    // elided here, then measured again for right and centre alignment.
    int width = metrics.horizontalAdvance(shown);
    if (width > area.width()) {
        shown = metrics.elidedText(text, Qt::ElideRight, area.width());
        width = metrics.horizontalAdvance(shown);
    }
    int x = area.left();
    // QRect::right() is left + width - 1, hence the + 1: an area from 8, 100 wide, with text 30
    // wide gives x = 107 + 1 - 30 = 78. Centred, the same text starts at 8 + 35 = 43.
    if (flags & Qt::AlignRight)
        x = area.right() + 1 - width;
    else if (flags & Qt::AlignHCenter)
        x = area.left() + (area.width() - width) / 2;
    int y = area.top() + (area.height() - metrics.height()) / 2;
    if (flags & Qt::AlignTop)
        y = area.top();
    else if (flags & Qt::AlignBottom)
        y = area.bottom() + 1 - metrics.height();
    // drawText() takes the baseline, so the ascent is added to the top of the line: top 4 and
    // ascent 12 draw at y 16.
    painter->drawText(QPoint(x, y + metrics.ascent()), shown);
}

void TextCellDelegate::paintBackground(QPainter* painter, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) {
    if (chosen(option)) {
        painter->fillRect(option.rect, option.palette.brush(QPalette::Highlight));
        return;
    }
    const QVariant own = index.data(Qt::BackgroundRole);
    // A role holding neither a colour nor a brush paints nothing, and what the view drew beneath
    // stays visible.
    if (own.typeId() == QMetaType::QColor)
        painter->fillRect(option.rect, own.value<QColor>());
    else if (own.typeId() == QMetaType::QBrush)
        painter->fillRect(option.rect, own.value<QBrush>());
}

void TextCellDelegate::paintFocus(QPainter* painter, const QStyleOptionViewItem& option) {
    if (!(option.state & QStyle::State_HasFocus))
        return;
    painter->setPen(QPen(Styles::primary(), 1, Qt::DotLine));
    painter->setBrush(Qt::NoBrush);
    // drawRect() with a one-pixel pen covers one pixel more than the width and height, so -2 at
    // the right and bottom matches the 1 at the left and top: a 100 wide cell is framed over
    // pixels 1 to 98.
    painter->drawRect(option.rect.adjusted(1, 1, -2, -2));
}

QColor TextCellDelegate::textColour(const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (chosen(option))
        return option.palette.color(QPalette::HighlightedText);
    const QVariant own = index.data(Qt::ForegroundRole);
    if (own.typeId() == QMetaType::QColor)
        return own.value<QColor>();
    // Only the brush's plain colour is used; a pattern or gradient does not reach the text.
    if (own.typeId() == QMetaType::QBrush)
        return own.value<QBrush>().color();
    return option.palette.color(QPalette::Text);
}

} // namespace orvanta

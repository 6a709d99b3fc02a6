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
    if (!(flags & Qt::AlignVertical_Mask))
        flags |= Qt::AlignVCenter;
    const QRect text = option.rect.adjusted(kCellPadding, 0, -kCellPadding, 0);
    painter->setFont(option.font);
    painter->setPen(textColour(option, index));
    painter->drawText(text, flags | Qt::TextSingleLine,
                      option.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString(),
                                                    Qt::ElideRight, text.width()));
    paintFocus(painter, option);
    painter->restore();
}

void TextCellDelegate::paintBackground(QPainter* painter, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) {
    if (chosen(option)) {
        painter->fillRect(option.rect, option.palette.brush(QPalette::Highlight));
        return;
    }
    const QVariant own = index.data(Qt::BackgroundRole);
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
    painter->drawRect(option.rect.adjusted(1, 1, -2, -2));
}

QColor TextCellDelegate::textColour(const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (chosen(option))
        return option.palette.color(QPalette::HighlightedText);
    const QVariant own = index.data(Qt::ForegroundRole);
    if (own.typeId() == QMetaType::QColor)
        return own.value<QColor>();
    if (own.typeId() == QMetaType::QBrush)
        return own.value<QBrush>().color();
    return option.palette.color(QPalette::Text);
}

} // namespace orvanta

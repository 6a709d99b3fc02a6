/*
 * Paints and measures the column headings of a horizontal header, taking the texts from the model.
 * Painting and measuring share namesFont and kPadding, so a section sized to its contents has room
 * for its name; change them together.
 */
#include "widgets/list_header.h"

#include "widgets/styles.h"

#include <QPainter>

namespace orvanta {

ListHeader::ListHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

QFont ListHeader::namesFont() const {
    // Kept off the widget: setting its font would send every list a font change.
    QFont semiBold = font();
    semiBold.setWeight(QFont::DemiBold);
    return semiBold;
}

void ListHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    if (!rect.isValid())
        return;
    painter->save();
    painter->fillRect(rect, Styles::listHeaderFill());
    const QAbstractItemModel* source = model();
    // A header can be painted or measured before a model is set; the name is then empty and the
    // default alignment applies.
    const QString text =
        source ? source->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString()
               : QString();
    const QVariant aligned =
        source ? source->headerData(logicalIndex, orientation(), Qt::TextAlignmentRole)
               : QVariant();
    const QRect inside = rect.adjusted(kPadding, kPadding, -kPadding, -kPadding);
    const QFont names = namesFont();
    painter->setFont(names);
    painter->setPen(palette().color(QPalette::ButtonText));
    // A name too long for the padded width ends in an ellipsis instead of being cut off.
    painter->drawText(inside, aligned.isValid() ? aligned.toInt() : int(defaultAlignment()),
                      QFontMetrics(names).elidedText(text, Qt::ElideRight, inside.width()));
    painter->restore();
}

QSize ListHeader::sectionSizeFromContents(int logicalIndex) const {
    const QAbstractItemModel* source = model();
    const QString text =
        source ? source->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString()
               : QString();
    // Padding counts on both sides: a text of 80 by 16 pixels asks for 92 by 28.
    return QFontMetrics(namesFont()).size(Qt::TextSingleLine, text) +
           QSize(2 * kPadding, 2 * kPadding);
}

} // namespace orvanta

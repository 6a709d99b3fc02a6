#pragma once

#include <QStyledItemDelegate>

namespace orvanta {

// Draws a list's cells itself: the background (chosen, or the cell's own), the
// text elided in its colour and alignment, and the focus frame. Through the
// style, every cell laid its text out as a small document, which made a list
// the dearest part of opening its screen.
class TextCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    static constexpr int kCellPadding = 4;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

protected:
    // The cell's background and focus frame, around what `paintContent` draws.
    static void paintBackground(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index);
    static void paintFocus(QPainter* painter, const QStyleOptionViewItem& option);
    // One line of text in `area`, aligned by `flags`, cut with an ellipsis when too long.
    static void drawLine(QPainter* painter, const QFontMetrics& metrics, const QRect& area,
                         int flags, const QString& text);
    // The text colour of the cell: chosen, its own, or the palette's.
    static QColor textColour(const QStyleOptionViewItem& option, const QModelIndex& index);
};

} // namespace orvanta

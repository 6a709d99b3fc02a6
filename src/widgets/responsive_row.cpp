/*
 * Lays its children out in a row or a column, choosing again from its own width on each resize.
 */
#include "widgets/responsive_row.h"

#include <QBoxLayout>

namespace orvanta {

ResponsiveRow::ResponsiveRow(int spacing, QWidget* parent)
    : QWidget(parent), m_layout(new QBoxLayout(QBoxLayout::LeftToRight, this)) {
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(spacing);
}

void ResponsiveRow::addWidget(QWidget* child) {
    m_layout->addWidget(child, 1);
}

bool ResponsiveRow::isRow() const {
    return m_layout->direction() == QBoxLayout::LeftToRight;
}

void ResponsiveRow::arrange(int width) {
    // A width of exactly 600 stacks. Turning the existing layout keeps the children and their
    // equal stretch in place.
    m_layout->setDirection(width > 600 ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

void ResponsiveRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange(width());
}

} // namespace orvanta

#include "widgets/responsive_panels.h"

#include <QBoxLayout>
#include <QResizeEvent>

namespace orvanta {

ResponsivePanels::ResponsivePanels(QList<QList<Panel>> columns, QWidget* parent)
    : QScrollArea(parent), m_columns(std::move(columns)), m_content(new QWidget(this)) {
    setFrameShape(QFrame::NoFrame);
    // The panels' own controls take the focus; the area scrolls to them.
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (const QList<Panel>& column : m_columns)
        for (const Panel& panel : column)
            panel.widget->setParent(m_content);
    setWidget(m_content);
    arrange(false);
}

void ResponsivePanels::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    // The viewport's resizes arrive here too, narrower by a scroll bar: the
    // area's own width decides.
    const bool narrow = width() <= kNarrowWidth;
    if (narrow != m_narrow)
        arrange(narrow);
}

void ResponsivePanels::arrange(bool narrow) {
    const bool changed = m_arranged && narrow != m_narrow;
    m_narrow = narrow;
    m_arranged = true;
    // Deleting the layout keeps the panels: they belong to the content widget.
    delete m_content->layout();
    if (narrow) {
        auto* column = new QVBoxLayout(m_content);
        for (const QList<Panel>& panels : m_columns)
            for (const Panel& panel : panels) {
                if (panel.narrowHeight > 0)
                    panel.widget->setFixedHeight(panel.narrowHeight);
                column->addWidget(panel.widget);
            }
        column->addStretch();
    } else {
        auto* row = new QHBoxLayout(m_content);
        for (const QList<Panel>& panels : m_columns) {
            auto* column = new QVBoxLayout;
            for (const Panel& panel : panels) {
                panel.widget->setMinimumHeight(0);
                panel.widget->setMaximumHeight(QWIDGETSIZE_MAX);
                column->addWidget(panel.widget, 1);
            }
            row->addLayout(column, 1);
        }
    }
    if (changed)
        emit narrowChanged(narrow);
}

} // namespace orvanta

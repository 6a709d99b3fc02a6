#pragma once

#include <QWidget>

class QBoxLayout;

namespace orvanta {

// Children in one row when wider than 600, otherwise stacked in a column.
class ResponsiveRow : public QWidget {
    Q_OBJECT
public:
    explicit ResponsiveRow(int spacing = 12, QWidget* parent = nullptr);
    void addWidget(QWidget* child);
    bool isRow() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange(int width);
    QBoxLayout* m_layout;
};

} // namespace orvanta

#pragma once

#include <QList>
#include <QScrollArea>

namespace orvanta {

// A screen's panels side by side when it is wider than 800 pixels, in columns
// of equal width; at 800 pixels or less one scrolling column of every panel in
// order, each at its narrow height (0: its own height).
class ResponsivePanels : public QScrollArea {
    Q_OBJECT
public:
    struct Panel {
        QWidget* widget;
        int narrowHeight = 0;
    };
    static constexpr int kNarrowWidth = 800;

    explicit ResponsivePanels(QList<QList<Panel>> columns, QWidget* parent = nullptr);
    bool isNarrow() const { return m_narrow; }

signals:
    void narrowChanged(bool narrow);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange(bool narrow);

    QList<QList<Panel>> m_columns;
    QWidget* m_content;
    bool m_narrow = false;
    bool m_arranged = false;
};

} // namespace orvanta

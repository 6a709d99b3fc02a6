#pragma once

#include <QLabel>

namespace orvanta {

// A shown figure beside its caption ("Balance:  ₹50.00"). Screen readers
// hear the caption and the figure together, and the name follows the figure
// each time it is set. A figure can be selected with the mouse from the first
// press on: a selectable label keeps a text document of its own, which cost a
// screen of a dozen figures a millisecond to open.
class FigureLabel : public QLabel {
    Q_OBJECT
public:
    FigureLabel(const QString& caption, QWidget* parent);

    // Hides QLabel::setText so that every change of the figure renames it.
    void setText(const QString& text);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QString m_caption; // without a trailing colon
};

} // namespace orvanta

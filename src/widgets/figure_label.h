#pragma once

#include <QLabel>

namespace orvanta {

// A shown figure beside its caption ("Balance:  ₹50.00"). Screen readers
// hear the caption and the figure together, and the name follows the figure
// each time it is set.
class FigureLabel : public QLabel {
    Q_OBJECT
public:
    FigureLabel(const QString& caption, QWidget* parent);

    // Hides QLabel::setText so that every change of the figure renames it.
    void setText(const QString& text);

private:
    QString m_caption; // without a trailing colon
};

} // namespace orvanta

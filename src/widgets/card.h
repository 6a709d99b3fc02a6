#pragma once

#include <QColor>
#include <QFrame>

namespace orvanta {

// A white panel with a thin rounded border that forms and lists sit on. It paints
// itself: a style sheet on it would style every field inside, which made a form
// with a dozen fields open several times slower than a small one.
class Card : public QFrame {
    Q_OBJECT
public:
    explicit Card(const QString& objectName, QWidget* parent = nullptr);
    // A coloured panel without a border in place of the white one.
    void setFill(const QColor& fill);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_fill; // invalid: white with a border
};

} // namespace orvanta

#pragma once

#include <QGroupBox>

namespace orvanta {

// A group box that paints its own frame and title: the style drew each group
// box's frame from a pixmap border, which cost a screen of four of them more
// than the rest of its painting.
class TitledPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit TitledPanel(const QString& title, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace orvanta

#pragma once

#include <QComboBox>

namespace orvanta {

// A combo box that reports a tap before it opens its list. It asks for room
// for a name of a set length, whatever it holds: sized to its contents, it laid
// out the text of every item (two hundred suppliers) when first laid out, and
// asking Qt for the fixed length instead builds the hidden list at once. It
// draws itself flat, as the text fields are: the style's bevelled button cost a
// form of five drop-downs more than the rest of its fields together.
class TapAwareComboBox : public QComboBox {
    Q_OBJECT
public:
    static constexpr int kShownLength = 12; // characters

    explicit TapAwareComboBox(QWidget* parent = nullptr);
    void showPopup() override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
signals:
    void tapped();

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace orvanta

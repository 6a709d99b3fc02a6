#pragma once

#include <QComboBox>

namespace orvanta {

// A combo box that reports a tap before it opens its list.
class TapAwareComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TapAwareComboBox(QWidget* parent = nullptr);
    void showPopup() override;
signals:
    void tapped();
};

} // namespace orvanta

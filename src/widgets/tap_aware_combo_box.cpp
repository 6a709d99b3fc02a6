#include "widgets/tap_aware_combo_box.h"

#include "widgets/combo_box_accessible.h"

namespace orvanta {

TapAwareComboBox::TapAwareComboBox(QWidget* parent) : QComboBox(parent) {
    ComboBoxAccessible::install();
}

void TapAwareComboBox::showPopup() {
    emit tapped();
    QComboBox::showPopup();
}

} // namespace orvanta

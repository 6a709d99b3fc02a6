#include "widgets/tap_aware_combo_box.h"

#include "widgets/combo_box_accessible.h"

#include <QStyleOptionComboBox>

#include <algorithm>
#include <cmath>

namespace orvanta {

TapAwareComboBox::TapAwareComboBox(QWidget* parent) : QComboBox(parent) {
    ComboBoxAccessible::install();
}

void TapAwareComboBox::showPopup() {
    emit tapped();
    QComboBox::showPopup();
}

QSize TapAwareComboBox::sizeHint() const {
    const QFontMetricsF metrics(font());
    const QSize text(int(std::ceil(metrics.horizontalAdvance(QLatin1Char('X')) * kShownLength)),
                     std::max(int(std::ceil(metrics.height())), 14) + 2);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, this);
}

QSize TapAwareComboBox::minimumSizeHint() const {
    return sizeHint();
}

} // namespace orvanta

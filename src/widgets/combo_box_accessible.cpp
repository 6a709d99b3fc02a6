/*
 * Gives named drop-downs their own accessibility interface. A factory registered with Qt builds it
 * on request, and the interface then reads the live combo box for its value, open state and single
 * child, the list view, so it keeps no copy that could go stale.
 */
#include "widgets/combo_box_accessible.h"

#include <QAbstractItemView>
#include <QComboBox>

namespace orvanta {

namespace {
// Qt asks with the object's class name and then with those of its base classes, so a subclass is
// declined at first and taken when "QComboBox" comes up. Returning null leaves the object to Qt's
// other interfaces.
QAccessibleInterface* namedComboBox(const QString& className, QObject* object) {
    auto* comboBox = qobject_cast<QComboBox*>(object);
    if (className != QLatin1String("QComboBox") || !comboBox || comboBox->isEditable() ||
        comboBox->accessibleName().isEmpty())
        return nullptr;
    return new ComboBoxAccessible(comboBox);
}
} // namespace

ComboBoxAccessible::ComboBoxAccessible(QComboBox* comboBox)
    : QAccessibleWidget(comboBox, QAccessible::ComboBox) {}

void ComboBoxAccessible::install() {
    // The static's initialiser runs on the first call only, so repeated calls don't register the
    // factory again.
    static const bool installed = [] {
        QAccessible::installFactory(namedComboBox);
        return true;
    }();
    Q_UNUSED(installed);
}

QComboBox* ComboBoxAccessible::comboBox() const {
    return static_cast<QComboBox*>(widget());
}

QString ComboBoxAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value)
        return comboBox()->currentText();
    return QAccessibleWidget::text(t);
}

QAccessible::State ComboBoxAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    s.expandable = true;
    s.expanded = comboBox()->view() && comboBox()->view()->isVisible();
    s.collapsed = !s.expanded;
    return s;
}

int ComboBoxAccessible::childCount() const {
    return comboBox()->view() ? 1 : 0;
}

QAccessibleInterface* ComboBoxAccessible::child(int index) const {
    if (index != 0 || !comboBox()->view())
        return nullptr;
    return QAccessible::queryAccessibleInterface(comboBox()->view());
}

int ComboBoxAccessible::indexOfChild(const QAccessibleInterface* child) const {
    // Compares the objects behind the interfaces, not the interface pointers.
    return child && comboBox()->view() && child->object() == comboBox()->view() ? 0 : -1;
}

QStringList ComboBoxAccessible::actionNames() const {
    return {showMenuAction(), pressAction()};
}

void ComboBoxAccessible::doAction(const QString& actionName) {
    if (actionName == showMenuAction() || actionName == pressAction()) {
        // Both actions toggle: the list closes when it is open and opens otherwise.
        if (comboBox()->view() && comboBox()->view()->isVisible())
            comboBox()->hidePopup();
        else
            comboBox()->showPopup();
    }
}

QStringList ComboBoxAccessible::keyBindingsForAction(const QString&) const {
    return {};
}

} // namespace orvanta

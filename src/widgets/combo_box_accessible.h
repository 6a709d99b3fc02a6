#pragma once

#include <QAccessibleWidget>

class QComboBox;

namespace orvanta {

// What a screen reader hears for a drop-down. Qt's own interface on Linux
// answers a drop-down's name with the value it shows ("Cash"), so a user
// never hears which field it is; this one answers the name the program gave
// it ("Payment Mode") and the shown value as its value.
class ComboBoxAccessible : public QAccessibleWidget {
public:
    explicit ComboBoxAccessible(QComboBox* comboBox);

    // Makes every named, non-editable drop-down use this interface; once.
    static void install();

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    QComboBox* comboBox() const;
};

} // namespace orvanta

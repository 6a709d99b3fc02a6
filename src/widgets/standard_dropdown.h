/*
 * Couples a caption, a combo box and an optional button behind an interface of values, so callers
 * never need row numbers to read or set the selection.
 */
#pragma once

#include "widgets/field_label.h"
#include "widgets/tap_aware_combo_box.h"

#include <QVariant>
#include <QWidget>

#include <functional>
#include <utility>

class QToolButton;

namespace orvanta {

class FieldCaption;

// A labelled drop-down of (text, value) items, with an optional "Add / Manage" button.
class StandardDropdown : public QWidget {
    Q_OBJECT
public:
    using Item = std::pair<QString, QVariant>;

    explicit StandardDropdown(const QString& label, QWidget* parent = nullptr);

    void setItems(const QList<Item>& items);
    void setSelectedValue(const QVariant& value); // a null value selects nothing
    QVariant selectedValue() const;
    void setAddManageAction(std::function<void()> action);
    void setErrorFlag(bool error);
    void setEnabled(bool enabled);
    TapAwareComboBox* comboBox() const { return m_combo; }
    QToolButton* addManageButton() const { return m_addManage; }

signals:
    // Sent when the user picks an item, even the one already selected; setItems() and
    // setSelectedValue() do not send it.
    void valueChosen(const QVariant& value);
    void tapped();

private:
    FieldLabel m_label;
    FieldCaption* m_caption;
    TapAwareComboBox* m_combo;
    QToolButton* m_addManage;
    // While this is empty the button stays hidden.
    std::function<void()> m_addManageAction;
};

} // namespace orvanta

/*
 * Stacks a caption over a combo box and an add button, and translates between item values and
 * combo rows. A user's choice travels from the combo's activated signal to valueChosen, while
 * selections made by code run under a signal blocker and stay silent. setItems() relies on
 * setSelectedValue() to find the old value among the new rows.
 */
#include "widgets/standard_dropdown.h"

#include "widgets/field_caption.h"
#include "widgets/styles.h"

#include <QBoxLayout>
#include <QToolButton>

namespace orvanta {

StandardDropdown::StandardDropdown(const QString& label, QWidget* parent)
    : QWidget(parent), m_label(FieldLabel::parse(label)), m_caption(new FieldCaption(this)),
      m_combo(new TapAwareComboBox(this)), m_addManage(new QToolButton(this)) {
    m_caption->setLabel(m_label);
    m_combo->setFixedHeight(FieldLabel::kControlHeight);
    m_combo->setAccessibleName(m_label.text);
    m_combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Greyed when disabled through its palette: a style sheet set and cleared
    // on each change restyled the combo and its list every time.
    QPalette fill = m_combo->palette();
    for (QPalette::ColorRole role : {QPalette::Button, QPalette::Base, QPalette::Window})
        fill.setColor(QPalette::Disabled, role, Styles::disabledFill());
    m_combo->setPalette(fill);
    m_addManage->setText(QStringLiteral("+"));
    m_addManage->setToolTip(QStringLiteral("Add / Manage"));
    m_addManage->setAccessibleName(QStringLiteral("Add / Manage"));
    m_addManage->setFixedSize(FieldLabel::kControlHeight - 6, FieldLabel::kControlHeight - 6);
    // Tab goes from field to field without stopping at the button.
    m_addManage->setFocusPolicy(Qt::NoFocus);
    m_addManage->hide();

    auto* row = new QHBoxLayout();
    row->setSpacing(4);
    row->addWidget(m_combo, 1);
    row->addWidget(m_addManage);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    layout->addWidget(m_caption);
    layout->addLayout(row);
    setFocusProxy(m_combo);
    setErrorFlag(false);

    connect(m_combo, &QComboBox::activated, this,
            [this](int index) { emit valueChosen(m_combo->itemData(index)); });
    connect(m_combo, &TapAwareComboBox::tapped, this, &StandardDropdown::tapped);
    connect(m_addManage, &QToolButton::clicked, this, [this] {
        // Looked up at click time, so the action can be replaced without reconnecting.
        if (m_addManageAction)
            m_addManageAction();
    });
}

void StandardDropdown::setItems(const QList<Item>& items) {
    // Read before clear() loses it. With 2 selected, new values 2 and 3 leave row 0 selected; if 2
    // is gone nothing is selected, whatever row Qt picked while adding.
    const QVariant selected = selectedValue();
    const QSignalBlocker blocker(m_combo);
    m_combo->clear();
    for (const Item& item : items)
        m_combo->addItem(item.first, item.second);
    setSelectedValue(selected);
}

void StandardDropdown::setSelectedValue(const QVariant& value) {
    const QSignalBlocker blocker(m_combo);
    // -1 deselects, and stays for a null value or one that no row holds; among equal values the
    // first row wins.
    int index = -1;
    if (!value.isNull())
        for (int i = 0; i < m_combo->count(); ++i)
            if (m_combo->itemData(i) == value) {
                index = i;
                break;
            }
    m_combo->setCurrentIndex(index);
}

QVariant StandardDropdown::selectedValue() const {
    return m_combo->currentIndex() >= 0 ? m_combo->currentData() : QVariant();
}

void StandardDropdown::setAddManageAction(std::function<void()> action) {
    m_addManageAction = std::move(action);
    m_addManage->setVisible(bool(m_addManageAction));
}

void StandardDropdown::setErrorFlag(bool error) {
    m_caption->setError(error);
}

void StandardDropdown::setEnabled(bool enabled) {
    // Only the combo changes; the caption and the add button keep their state.
    // QWidget::setEnabled() is not virtual, so a call through a QWidget pointer does not come
    // here.
    m_combo->setEnabled(enabled);
}

} // namespace orvanta

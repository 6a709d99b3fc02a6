/*
 * Ties a button's enabled state to whether it holds an action, so setAction() is the one place
 * that changes both.
 */
#include "widgets/standard_elevated_button.h"

#include "widgets/field_label.h"

namespace orvanta {

StandardElevatedButton::StandardElevatedButton(const QString& text, std::function<void()> action,
                                               QWidget* parent)
    : QPushButton(text, parent) {
    setFixedHeight(FieldLabel::kControlHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(text);
    // Inside a dialog, Enter in another field would otherwise be able to press this button.
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] {
        if (m_action)
            m_action();
    });
    setAction(std::move(action));
}

void StandardElevatedButton::setAction(std::function<void()> action) {
    m_action = std::move(action);
    setEnabled(bool(m_action));
}

} // namespace orvanta

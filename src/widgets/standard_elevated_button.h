#pragma once

#include <QPushButton>

#include <functional>

namespace orvanta {

// A full-width button, 40 high; disabled while it has no action.
class StandardElevatedButton : public QPushButton {
    Q_OBJECT
public:
    explicit StandardElevatedButton(const QString& text, std::function<void()> action = {},
                                    QWidget* parent = nullptr);
    void setAction(std::function<void()> action);

private:
    std::function<void()> m_action;
};

} // namespace orvanta

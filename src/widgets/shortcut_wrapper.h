#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QDialog;

namespace orvanta {

// Wraps a screen: F2 saves when the screen gives a save action, Escape closes,
// Tab moves on. F3 and F4 are taken and do nothing; Delete keeps editing text.
// Escape closes only the innermost thing: an open drop-down list keeps its
// Escape, and a screen holding unsaved typing asks before it goes.
class ShortcutWrapper : public QWidget {
    Q_OBJECT
public:
    ShortcutWrapper(QWidget* screen, std::function<void()> save, std::function<void()> close,
                    QWidget* parent = nullptr);
    QWidget* screen() const { return m_screen; }
    // What counts as unsaved work; by default text the user typed into the screen.
    void setUnsavedCheck(std::function<bool()> unsaved);
    // Runs `leave` at once, or after the user agreed to discard unsaved work.
    void confirmLeave(std::function<void()> leave);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void escape();

    QWidget* m_screen;
    std::function<void()> m_close;
    std::function<bool()> m_unsaved;
    QPointer<QDialog> m_asking;
    bool m_focused = false;
};

} // namespace orvanta

#pragma once

#include <QColor>
#include <QObject>

class QAbstractButton;

namespace orvanta {

// Draws a button as a rounded shape filled in one colour with its caption over
// it: a form's main action, a confirmed delete, the bill's round icons. It takes
// the place of a style sheet per button, which ran every paint of the button
// through the style-sheet engine and restyled it on each change of state.
class ButtonFill : public QObject {
public:
    struct Look {
        QColor fill;
        QColor text;
        QColor disabledFill;
        QColor disabledText;
        int radius = 4;
        bool bold = false;
    };
    static Look primary();
    static Look danger();

    // The button keeps its type, caption, size and behaviour; only its drawing changes.
    static void apply(QAbstractButton* button, const Look& look);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ButtonFill(const Look& look, QAbstractButton* button);
    void paint(QAbstractButton* button) const;

    Look m_look;
};

} // namespace orvanta

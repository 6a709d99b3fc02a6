/*
 * Holds fixed colours and the helpers that put them on widgets through a palette, a font or a
 * style-sheet string. The colour functions keep no state; standardIcon() alone has a cache, filled
 * from the application's style at the first request for each icon.
 */
#include "widgets/styles.h"

#include <QApplication>
#include <QHash>
#include <QWidget>

namespace orvanta::Styles {

QColor primary() {
    return QColor(0x1f, 0x4e, 0x79);
}
QColor success() {
    return QColor(0x2e, 0x7d, 0x32);
}
QColor error() {
    return QColor(0xc6, 0x28, 0x28);
}
QColor edited() {
    return QColor(0xfb, 0xf3, 0xe4);
}
QColor mutedText() {
    return QColor(0x78, 0x90, 0x9c);
}
QColor border() {
    return QColor(0xdd, 0xe3, 0xe8);
}

QColor disabledFill() {
    return QColor(0xec, 0xef, 0xf1);
}
QColor disabledInk() {
    return QColor(0xb0, 0xbe, 0xc5);
}

QColor captionText() {
    return QColor(0x3d, 0x47, 0x52);
}
QColor requiredMark() {
    return QColor(0x26, 0x32, 0x38);
}

void styleText(QWidget* label, const QColor& colour, qreal points, QFont::Weight weight) {
    if (colour.isValid()) {
        QPalette palette = label->palette();
        // A QLabel draws with WindowText and input widgets with Text, so setting both serves
        // either kind.
        palette.setColor(QPalette::WindowText, colour);
        palette.setColor(QPalette::Text, colour);
        label->setPalette(palette);
    }
    QFont font = label->font();
    if (points > 0)
        font.setPointSizeF(points);
    // Set on every call, so the default weight turns a bold label back to normal.
    font.setWeight(weight);
    label->setFont(font);
}

void styleHeading(QWidget* label) {
    styleText(label, primary(), 13, QFont::Bold);
}

// name() gives #rrggbb without alpha, so primary() becomes "background: #1f4e79".
QString messageBar(const QColor& background) {
    return QStringLiteral("background: %1; color: white; padding: 10px 18px; border-radius: 6px;")
        .arg(background.name());
}

QColor listHeaderFill() {
    return QColor(0xee, 0xf2, 0xf6);
}

QIcon standardIcon(QStyle::StandardPixmap which) {
    // Kept to the end of the run, never destroyed after the application is.
    static auto* const icons = new QHash<int, QIcon>();
    auto it = icons->find(int(which));
    // A cached icon stays as it is even if the application's style changes later.
    if (it == icons->end())
        it = icons->insert(int(which), QApplication::style()->standardIcon(which));
    return *it;
}

} // namespace orvanta::Styles

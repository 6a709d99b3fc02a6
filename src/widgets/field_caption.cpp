/*
 * Paints a one-line caption itself, so that the asterisk can follow the words as they are shown.
 * setLabel and setError only change state, and paintEvent draws from it. The size hints add the
 * same asteriskWidth that paintEvent sets aside, so the two must stay in step.
 */
#include "widgets/field_caption.h"

#include "widgets/styles.h"

#include <QPainter>

namespace orvanta {

FieldCaption::FieldCaption(QWidget* parent) : QLabel(parent) {
    // Keeps QLabel from taking words that look like markup for rich text when it measures them.
    setTextFormat(Qt::PlainText);
    QFont captionFont = font();
    captionFont.setPointSizeF(10);
    setFont(captionFont);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, Styles::captionText());
    setPalette(colours);
}

void FieldCaption::setLabel(const FieldLabel& label) {
    m_required = label.required;
    setText(label.text);
    // QLabel ignores a text it already has, but a change of m_required alone still changes the
    // size hints, so the layout is told here.
    updateGeometry();
}

void FieldCaption::setError(bool error) {
    if (m_error == error)
        return;
    m_error = error;
    update();
}

QColor FieldCaption::asteriskColor() const {
    return m_error ? Styles::error() : Styles::requiredMark();
}

QString FieldCaption::asteriskText() const {
    return text().isEmpty() ? QStringLiteral("*") : QStringLiteral(" *");
}

QFont FieldCaption::asteriskFont() const {
    QFont bold = font();
    bold.setBold(true);
    return bold;
}

int FieldCaption::asteriskWidth() const {
    return m_required ? QFontMetrics(asteriskFont()).horizontalAdvance(asteriskText()) : 0;
}

QSize FieldCaption::sizeHint() const {
    return QLabel::sizeHint() + QSize(asteriskWidth(), 0);
}

QSize FieldCaption::minimumSizeHint() const {
    return QLabel::minimumSizeHint() + QSize(asteriskWidth(), 0);
}

void FieldCaption::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect area = contentsRect();
    const int starWidth = asteriskWidth();
    // The asterisk's room is taken off first: in a narrow column the words are cut and the
    // asterisk stays.
    QRect words = area.adjusted(0, 0, -starWidth, 0);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    const QString shown =
        fontMetrics().elidedText(text(), Qt::ElideRight, std::max(0, words.width()));
    painter.drawText(words, Qt::AlignLeft | Qt::AlignVCenter, shown);
    if (!m_required)
        return;
    // Measured from the words as shown, so the asterisk follows them and not the right edge: 60
    // pixels of words put it 60 pixels from the left.
    const int after = area.left() + fontMetrics().horizontalAdvance(shown);
    painter.setFont(asteriskFont());
    painter.setPen(asteriskColor());
    painter.drawText(QRect(after, area.top(), starWidth, area.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, asteriskText());
}

} // namespace orvanta

/*
 * Shows a figure and gives the label an accessible name made of caption and figure.
 */
#include "widgets/figure_label.h"

namespace orvanta {

FigureLabel::FigureLabel(const QString& caption, QWidget* parent)
    : QLabel(parent), m_caption(caption.trimmed()) {
    // setText adds the colon itself, so "Balance:" with "₹50.00" is read as "Balance: ₹50.00" and
    // not with two colons.
    if (m_caption.endsWith(QLatin1Char(':')))
        m_caption.chop(1);
    setText(QString());
}

void FigureLabel::mousePressEvent(QMouseEvent* event) {
    // Switched on before QLabel sees the press, so that this same press can begin a selection.
    if (!(textInteractionFlags() & Qt::TextSelectableByMouse))
        setTextInteractionFlags(Qt::TextSelectableByMouse);
    QLabel::mousePressEvent(event);
}

void FigureLabel::setText(const QString& text) {
    QLabel::setText(text);
    const QString figure = text.simplified();
    // Some figures are shown with their caption already ("Total:  ₹118.00").
    if (figure.isEmpty())
        setAccessibleName(m_caption);
    else if (figure.startsWith(m_caption))
        setAccessibleName(figure);
    else
        setAccessibleName(m_caption + QStringLiteral(": ") + figure);
}

} // namespace orvanta

#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QString>
#include <QStyle>

class QWidget;

// The program's colours and the style sheets built from them, in one place.
namespace orvanta::Styles {

QColor primary();      // headers, primary buttons, headings
QColor success();      // saved messages, "Active"
QColor error();        // refusals, "Inactive", delete symbols
QColor edited();       // the background of the row being edited
QColor mutedText();    // empty-list texts, placeholders
QColor border();       // card and field borders
QColor captionText();  // the caption above a form field
QColor requiredMark(); // a required field's asterisk

// Gives a label's text its colour (unless invalid), and a size in points (unless
// 0) and weight, through its palette and font: a style sheet of its own would
// draw the label through the style-sheet engine and restyle it on each change.
void styleText(QWidget* label, const QColor& colour, qreal points = 0,
               QFont::Weight weight = QFont::Normal);
// A section heading inside a card.
void styleHeading(QWidget* label);
// The light grey fill of a disabled drop-down or an empty picture box.
QColor disabledFill();
// The blue-grey of a disabled filled button, or of a caption on a disabled light one.
QColor disabledInk();
// A short message along the bottom of a screen.
QString messageBar(const QColor& background);
// The band behind a list's column names.
QColor listHeaderFill();
// One of the style's own icons, read once: the style reads its picture files
// again on every request.
QIcon standardIcon(QStyle::StandardPixmap which);

} // namespace orvanta::Styles

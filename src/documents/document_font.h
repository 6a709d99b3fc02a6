#pragma once

#include <QFont>

namespace orvanta {

// The face every document is drawn with. Liberation Sans has Helvetica's
// metrics; naming it keeps the layout the same wherever fontconfig would map
// "Helvetica" elsewhere. Letters it lacks (the Indian scripts, the rupee sign
// on older faces) come from the platform's fallback for their script, Noto on
// Linux, Nirmala UI on Windows: the PDF writer embeds every face it draws
// with, and the receipt is drawn as an image with the same faces.
inline QFont documentFont(bool bold) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::Helvetica);
    font.setBold(bold);
    return font;
}

} // namespace orvanta

#pragma once

#include <QString>

namespace orvanta {

// A label that contains "*" shows the text before it, one space and a bold
// asterisk, red while the control is in error (`FieldCaption`); other labels
// show unchanged.
struct FieldLabel {
    QString text; // the words, without the asterisk
    bool required = false;
    static FieldLabel parse(const QString& label);
    // The height of every labelled input.
    static constexpr int kControlHeight = 40;
};

} // namespace orvanta

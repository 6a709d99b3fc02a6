#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace orvanta {

// The platform's image-file picker; tests install a replacement that answers
// with a file (or nothing) without a dialog.
class ImagePicker {
public:
    // The picked file, or an empty text when the user cancelled.
    static QString pickImage(QWidget* parent);
    static void setReplacement(std::function<QString()> replacement);
};

} // namespace orvanta

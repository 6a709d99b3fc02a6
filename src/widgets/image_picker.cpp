/*
 * Asks for an image through FileDialog, or through the replacement function while one is set;
 * setting an empty function brings the dialog back.
 */
#include "widgets/image_picker.h"

#include "widgets/file_dialog.h"

#include <QStandardPaths>

namespace orvanta {

namespace {
// Returns a reference so that setReplacement can assign to it; the static is made at first use,
// whatever the start-up order.
std::function<QString()>& replacement() {
    static std::function<QString()> value;
    return value;
}
} // namespace

QString ImagePicker::pickImage(QWidget* parent) {
    if (replacement())
        return replacement()();
    return FileDialog::openFile(parent, QStringLiteral("Select Image"),
                                QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
                                QStringLiteral("Images (*.png *.jpg *.jpeg *.bmp *.gif *.webp)"));
}

void ImagePicker::setReplacement(std::function<QString()> r) {
    replacement() = std::move(r);
}

} // namespace orvanta

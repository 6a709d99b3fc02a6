#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace orvanta {

struct SaveFileRequest {
    QString title;
    QString proposedName; // a file name, offered in the documents folder
    QString extension;    // without the dot: "pdf"
};

// The platform's file-save dialog. The real one needs widgets and is installed
// at start-up (installPdfSaveDialog); tests install one that answers at once.
class SaveFileDialog {
public:
    // The chosen path, or nothing when the user cancels.
    using Implementation =
        std::function<std::optional<QString>(QWidget* parent, const SaveFileRequest& request)>;

    // Throws std::runtime_error while no dialog is installed.
    static std::optional<QString> ask(QWidget* parent, const SaveFileRequest& request);
    // An empty implementation uninstalls the dialog.
    static void setImplementation(Implementation implementation);
};

} // namespace orvanta

/*
 * Forwards save requests to the implementation installed last, and throws when there is none.
 */
#include "platform/save_file_dialog.h"

#include <stdexcept>

namespace orvanta {

namespace {
// A function-local static is constructed on first use, so it exists however early it is asked for.
SaveFileDialog::Implementation& installed() {
    static SaveFileDialog::Implementation implementation;
    return implementation;
}
} // namespace

std::optional<QString> SaveFileDialog::ask(QWidget* parent, const SaveFileRequest& request) {
    if (!installed())
        throw std::runtime_error("No save dialog is available");
    return installed()(parent, request);
}

void SaveFileDialog::setImplementation(Implementation implementation) {
    installed() = std::move(implementation);
}

} // namespace orvanta

#include "widgets/pdf_save_dialog.h"

#include "platform/folders.h"
#include "widgets/file_dialog.h"

#include <QDir>

namespace orvanta {

std::optional<QString> askSavePath(QWidget* parent, const SaveFileRequest& request) {
    // A dialog object rather than the static helper, so that a logout that
    // rejects every open dialog also closes this one.
    FileDialog dialog(
        parent, request.title, QDir(Folders::documents()).filePath(request.proposedName),
        QStringLiteral("%1 files (*.%2)").arg(request.extension.toUpper(), request.extension));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(request.extension);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

void installPdfSaveDialog() {
    SaveFileDialog::setImplementation(askSavePath);
}

} // namespace orvanta

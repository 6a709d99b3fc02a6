#pragma once

#include "platform/save_file_dialog.h"

namespace orvanta {

// The desktop's file-save dialog behind SaveFileDialog: titled as asked,
// opening in the documents folder with the proposed name, filtered to the
// extension, which it also adds when the user leaves it out.
std::optional<QString> askSavePath(QWidget* parent, const SaveFileRequest& request);

// Makes askSavePath the program's save dialog; called once at start-up.
void installPdfSaveDialog();

} // namespace orvanta

#pragma once

#include <QFileDialog>

namespace orvanta {

// Every file dialog of the program. It lists folders by name and file
// metadata only and never opens a file to learn its type: closing any
// descriptor of the database's files would drop the POSIX locks SQLite holds
// on them, and another connection would then take the live write-ahead log
// for an abandoned one. The desktop's own dialog is not used, since it may
// read contents in this process.
//
// Nor may the user pick the database itself, see accept().
class FileDialog : public QFileDialog {
    Q_OBJECT
public:
    FileDialog(QWidget* parent, const QString& caption, const QString& directory = QString(),
               const QString& filter = QString());

    // Modal pickers; an empty text when the user cancelled.
    static QString openFile(QWidget* parent, const QString& caption, const QString& directory,
                            const QString& filter);
    static QString existingFolder(QWidget* parent, const QString& caption,
                                  const QString& directory);

    // For the file dialogs Qt opens itself (the print dialog's "Print to
    // file"): none is the desktop's, and each gets the name-only icons as it is
    // shown. Called once at start.
    static void guardQtsOwnDialogs();

public slots:
    // Refuses the database and its journal files: saving a PDF over them, or
    // reading them as a picture, would both open them outside SQLite.
    void accept() override;
};

} // namespace orvanta

#pragma once

#include <QByteArray>
#include <QString>

namespace orvanta::test {

// A PDF read back by poppler's tools, the way a reader of the file sees it.
struct PdfReadBack {
    QString text; // pdftotext -layout: rows of a table stay on one line
    int pages = 0;
    QString pageSize; // as pdfinfo reports it: "595 x 842 pts (A4)"
};

// Empty text and 0 pages when the tools fail; the failure is reported through
// gtest's ADD_FAILURE.
PdfReadBack readPdf(const QByteArray& pdf);

// pdffonts' table of the fonts a PDF uses (name, type, encoding, emb, sub,
// uni, object, generation).
QString pdfFonts(const QByteArray& pdf);

} // namespace orvanta::test

/*
 * Reads PDF bytes back by writing them to a temporary file and running poppler's command-line
 * tools on it. readPdf takes the text from pdftotext and the page count and size from pdfinfo,
 * while pdfFonts returns the pdffonts table as it is. Both share the two helpers, which report a
 * failure to gtest and return an empty or false result.
 */
#include "pdf_text.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orvanta::test {

namespace {
QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // waitForFinished is also false when the program can't be started, so a tool that isn't
    // installed ends up here too.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString()
                      << " failed: " << process.readAllStandardError().toStdString()
                      << process.errorString().toStdString();
        return QString();
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

bool writeTo(const QString& path, const QByteArray& pdf) {
    QFile file(path);
    // A short write counts as a failure. The file is closed when the function returns, so its data
    // is flushed before a tool opens it.
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size()) {
        ADD_FAILURE() << "cannot write " << path.toStdString();
        return false;
    }
    return true;
}
} // namespace

QString pdfFonts(const QByteArray& pdf) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("document.pdf"));
    return writeTo(path, pdf) ? run(QStringLiteral("pdffonts"), {path}) : QString();
}

PdfReadBack readPdf(const QByteArray& pdf) {
    PdfReadBack result;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("document.pdf"));
    if (!writeTo(path, pdf))
        return result;
    result.text =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    const QString info = run(QStringLiteral("pdfinfo"), {path});
    const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)"),
                                   QRegularExpression::MultilineOption);
    const QRegularExpression size(QStringLiteral("^Page size:\\s+(.+)$"),
                                  QRegularExpression::MultilineOption);
    // Without a match captured(1) is empty and toInt gives 0.
    result.pages = pages.match(info).captured(1).toInt();
    result.pageSize = size.match(info).captured(1).trimmed();
    return result;
}

} // namespace orvanta::test

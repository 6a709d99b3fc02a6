#include "documents/invoice_pdf.h"
#include "pdf_text.h"
#include "sample_documents.h"

#include <QFont>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QRawFont>
#include <QTextLayout>

#include <gtest/gtest.h>

using namespace orvanta;
using orvanta::test::billDocument;
using orvanta::test::teaLine;

namespace {

const char* const kNames[] = {"मसाला चाय", "இஞ்சி டீ", "মশলা চা", "ಮಸಾಲೆ ಚಹಾ", "મસાલા ચા"};

// Names in Indian scripts need fonts that have them (fonts-noto-core on
// Linux): the platform falls back on them for letters the Latin faces lack.

// The glyphs a text is drawn with; glyph 0 is the empty box of a missing letter.
QList<QGlyphRun> glyphsOf(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    return layout.glyphRuns();
}

TEST(IndianScripts, ScreensDrawEveryLetterWithARealGlyph) {
    for (const char* name : kNames) {
        const QList<QGlyphRun> runs = glyphsOf(QString::fromUtf8(name), QGuiApplication::font());
        ASSERT_FALSE(runs.isEmpty()) << name;
        for (const QGlyphRun& run : runs) {
            EXPECT_FALSE(run.glyphIndexes().contains(0))
                << name << " drawn with " << run.rawFont().familyName().toStdString();
        }
    }
}

TEST(IndianScripts, TheInvoicePdfEmbedsTheirFontAndGivesTheNamesBack) {
    DocumentLine tea = teaLine();
    tea.productName = QString::fromUtf8(kNames[0]);
    DocumentLine ginger = teaLine();
    ginger.productName = QString::fromUtf8(kNames[1]);
    InvoiceDocument d = billDocument(DocumentKind::SalesInvoice, {tea, ginger});
    d.partyName = QString::fromUtf8(kNames[2]);
    const QByteArray pdf = buildInvoicePdf(d);

    const QString text = orvanta::test::readPdf(pdf).text;
    EXPECT_TRUE(text.contains(QString::fromUtf8("मसाला चाय"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8("Customer: মশলা চা"))) << text.toStdString();

    const QString fonts = orvanta::test::pdfFonts(pdf);
    for (const char* script : {"Devanagari", "Tamil", "Bengali"})
        EXPECT_TRUE(fonts.contains(script)) << script << "\n" << fonts.toStdString();
    // Every font line ends in its emb/sub/uni flags: all embedded.
    const QStringList lines = fonts.split('\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_FALSE(lines.isEmpty());
    for (const QString& line : lines) {
        const QStringList fields = line.split(' ', Qt::SkipEmptyParts);
        ASSERT_GE(fields.size(), 7) << line.toStdString();
        EXPECT_EQ(fields.at(fields.size() - 5), "yes") << "not embedded: " << line.toStdString();
    }
}

} // namespace

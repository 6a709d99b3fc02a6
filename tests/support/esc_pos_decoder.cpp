/*
 * Reads an ESC/POS byte stream back into a picture and counts of commands, so printed output can
 * be compared as an image. The decoder walks the bytes once, matching a command at each position
 * and stepping over its full length, and stops at the first thing it can't match. Raster bands are
 * gathered on the way and stacked only afterwards, when their total height is known. A failed
 * decode still returns the counts and bands read before the error. The other function reduces an
 * ordinary image to the same pure black and white RGB32 form.
 */
#include "support/esc_pos_decoder.h"

#include <QList>

#include <algorithm>

namespace orvanta::test {

QImage printedDots(const QImage& image) {
    QImage out = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        // scanLine detaches from shared pixel data, so the caller's image stays unchanged even
        // when it was RGB32 already.
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            line[x] = qGray(line[x]) < 128 ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
    }
    return out;
}

DecodedReceipt decodeEscPos(const QByteArray& bytes) {
    DecodedReceipt decoded;
    QList<QImage> bands;
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and the sizes
    // below would come out wrong.
    auto byteAt = [&bytes](qsizetype i) { return static_cast<uchar>(bytes.at(i)); };
    qsizetype i = 0;
    auto fail = [&](const char* what) {
        decoded.error = QStringLiteral("%1 at byte %2").arg(QLatin1String(what)).arg(i);
    };
    while (i < bytes.size() && decoded.error.isEmpty()) {
        const qsizetype left = bytes.size() - i;
        if (byteAt(i) == 0x1B && left >= 2 && byteAt(i + 1) == '@') {
            ++decoded.initializes;
            i += 2;
        } else if (byteAt(i) == 0x1B && left >= 3 && byteAt(i + 1) == 'd') {
            ++decoded.feeds;
            i += 3;
        } else if (byteAt(i) == 0x1B && left >= 5 && byteAt(i + 1) == 'p') {
            ++decoded.drawerKicks;
            i += 5;
        } else if (byteAt(i) == 0x1D && left >= 4 && byteAt(i + 1) == 'V' && byteAt(i + 2) == 66) {
            ++decoded.cuts;
            i += 4;
        } else if (byteAt(i) == 0x1D && left >= 8 && byteAt(i + 1) == 'v' && byteAt(i + 2) == '0') {
            // Both sizes are little-endian: 0x48 0x00 is 72 bytes, a width of 576 dots, and 0x2C
            // 0x01 is 300 rows.
            const int rowBytes = byteAt(i + 4) | (byteAt(i + 5) << 8);
            const int rows = byteAt(i + 6) | (byteAt(i + 7) << 8);
            // Checked in qsizetype before any pixel is read, as the loops below index data without
            // bounds checks.
            if (left < 8 + qsizetype(rowBytes) * rows) {
                fail("a raster band cut short");
                break;
            }
            QImage band(rowBytes * 8, rows, QImage::Format_RGB32);
            const uchar* data = reinterpret_cast<const uchar*>(bytes.constData()) + i + 8;
            for (int y = 0; y < rows; ++y) {
                auto* line = reinterpret_cast<QRgb*>(band.scanLine(y));
                for (int x = 0; x < rowBytes * 8; ++x) {
                    // The highest bit is the leftmost dot: x = 10 reads byte 1 with mask 0x20.
                    const bool black = data[y * rowBytes + x / 8] & (0x80 >> (x % 8));
                    line[x] = black ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
                }
            }
            bands.append(band);
            i += 8 + qsizetype(rowBytes) * rows;
        } else {
            fail("an unknown command");
        }
    }
    int height = 0;
    for (const QImage& band : bands) {
        // An earlier parse error is kept over this one.
        if (band.width() != bands.first().width() && decoded.error.isEmpty())
            decoded.error = QStringLiteral("bands of different widths");
        height += band.height();
    }
    if (!bands.isEmpty()) {
        decoded.image = QImage(bands.first().width(), height, QImage::Format_RGB32);
        decoded.image.fill(Qt::white);
        int y = 0;
        for (const QImage& band : bands) {
            // A wider band is cropped to the first one's width; a narrower one leaves white at its
            // right.
            const int width = std::min(band.width(), decoded.image.width());
            for (int row = 0; row < band.height(); ++row, ++y)
                std::copy_n(reinterpret_cast<const QRgb*>(band.constScanLine(row)), width,
                            reinterpret_cast<QRgb*>(decoded.image.scanLine(y)));
        }
    }
    return decoded;
}

} // namespace orvanta::test

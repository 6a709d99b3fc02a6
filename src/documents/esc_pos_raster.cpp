/*
 * Builds the byte stream of a receipt print job by joining printer commands with the receipt's
 * bands as bitmaps. receiptJob sets the order, and the other functions each return one
 * self-contained command.
 */
#include "documents/esc_pos_raster.h"

#include "documents/receipt_layout.h"

#include <initializer_list>

namespace orvanta::esc_pos {

namespace {
constexpr int kEsc = 0x1B;
constexpr int kGs = 0x1D;
constexpr int kFeedLines = 4;

QByteArray bytesOf(std::initializer_list<int> values) {
    QByteArray bytes;
    for (int value : values)
        bytes.append(static_cast<char>(value));
    return bytes;
}
} // namespace

QByteArray initialize() {
    return bytesOf({kEsc, '@'});
}

QByteArray rasterImage(const QImage& band) {
    // The threshold turns each dot plainly dark or light, with no dither pattern to blur letters.
    // Format_Mono also puts the leftmost dot in the highest bit.
    const QImage mono = band.format() == QImage::Format_Mono
                            ? band
                            : band.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
    // The printer prints a set bit; make sure colour index 1 is the dark one.
    const bool inverted = mono.colorCount() == 2 && qGray(mono.color(1)) > qGray(mono.color(0));
    const int rowBytes = (mono.width() + 7) / 8;
    const int rows = mono.height();
    QByteArray bytes;
    bytes.reserve(8 + rowBytes * rows);
    bytes.append(bytesOf({kGs, 'v', '0', 0}));
    // Sizes go low byte first: 300 rows are sent as 0x2C, 0x01.
    bytes.append(char(rowBytes & 0xFF)).append(char(rowBytes >> 8));
    bytes.append(char(rows & 0xFF)).append(char(rows >> 8));
    // Dots past the width in the last byte of a row stay blank.
    const int spare = rowBytes * 8 - mono.width();
    // A band 9 dots wide takes 2 bytes a row with 7 spare bits, giving the mask 0x80.
    const uchar lastMask = static_cast<uchar>(0xFF << spare);
    for (int y = 0; y < rows; ++y) {
        const uchar* line = mono.constScanLine(y);
        for (int x = 0; x < rowBytes; ++x) {
            // Inversion comes before the mask; the other way round, the spare bits would turn into
            // printed dots.
            uchar byte = inverted ? static_cast<uchar>(~line[x]) : line[x];
            if (x == rowBytes - 1)
                byte &= lastMask;
            bytes.append(static_cast<char>(byte));
        }
    }
    return bytes;
}

QByteArray feed() {
    return bytesOf({kEsc, 'd', kFeedLines});
}

QByteArray feedAndCut() {
    return bytesOf({kGs, 'V', 66, 0});
}

QByteArray drawerKick() {
    return bytesOf({kEsc, 'p', 0, 25, 250});
}

QByteArray receiptJob(const ReceiptLayout& receipt, const JobOptions& options) {
    QByteArray job = initialize();
    if (options.kickDrawer)
        job += drawerKick();
    for (int i = 0; i < receipt.bandCount(); ++i)
        job += rasterImage(receipt.band(i));
    job += options.cut ? feedAndCut() : feed();
    return job;
}

} // namespace orvanta::esc_pos

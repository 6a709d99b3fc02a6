/*
 * Turns text into a QR image: libqrencode works out the modules, and each dark one is painted as a
 * square of pixels.
 */
#include "widgets/upi_qr_code.h"

#include <qrencode.h>

#include <memory>

namespace orvanta {

QImage qrCodeImage(const QString& text, int scale) {
    const QByteArray data = text.toUtf8();
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString8bit(data.constData(), 0, QR_ECLEVEL_M), &QRcode_free);
    if (!code || scale < 1)
        return {};
    // Counted on both sides: a 21 module code at scale 6 becomes (21 + 8) * 6 = 174 pixels wide.
    constexpr int kQuiet = 4;
    const int modules = code->width + 2 * kQuiet;
    QImage image(modules * scale, modules * scale, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Only the lowest bit of a module's byte tells dark from light.
    for (int y = 0; y < code->width; ++y)
        for (int x = 0; x < code->width; ++x)
            if (code->data[y * code->width + x] & 1)
                for (int dy = 0; dy < scale; ++dy)
                    for (int dx = 0; dx < scale; ++dx)
                        image.setPixel((x + kQuiet) * scale + dx, (y + kQuiet) * scale + dy,
                                       qRgb(0, 0, 0));
    return image;
}

} // namespace orvanta

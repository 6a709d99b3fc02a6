#pragma once

#include <QImage>
#include <QString>

namespace orvanta {

// The text as a QR code (libqrencode, error correction M): black modules of
// `scale` pixels on white with a four-module quiet zone. A null image when the
// text cannot be encoded.
QImage qrCodeImage(const QString& text, int scale = 6);

} // namespace orvanta

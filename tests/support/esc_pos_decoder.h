#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace orvanta::test {

// A printer's reading of an ESC/POS job: the GS v 0 raster bands stacked
// into one image (black dots black), and the commands around them counted.
struct DecodedReceipt {
    QImage image; // Format_RGB32; null when no band arrived
    int initializes = 0;
    int cuts = 0;
    int drawerKicks = 0;
    int feeds = 0;
    QString error; // the first thing that is not a command this printer knows
};

DecodedReceipt decodeEscPos(const QByteArray& bytes);

// An image as the printer prints it: every dot black or white, in RGB32.
QImage printedDots(const QImage& image);

} // namespace orvanta::test

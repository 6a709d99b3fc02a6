#pragma once

#include <QByteArray>
#include <QImage>

namespace orvanta {

class ReceiptLayout;

// The bytes an ESC/POS receipt printer takes: the receipt as raster images
// (GS v 0), so it prints every letter as drawn, whatever fonts the printer has.
namespace esc_pos {

// ESC @: the printer's defaults, whatever a previous job left set.
QByteArray initialize();
// GS v 0, normal density: one band of a one-bit image (colour index 1 prints),
// rows of width/8 bytes rounded up, the most significant bit leftmost.
QByteArray rasterImage(const QImage& band);
// GS V 66 0: feeds the last line to the cutter and cuts, leaving a hinge
// where the cutter can.
QByteArray feedAndCut();
// ESC d 4: feeds the last line past the tear bar when there is no cutter.
QByteArray feed();
// ESC p 0 25 250: a 50 ms pulse on drawer pin 2, which opens the cash drawer.
QByteArray drawerKick();

struct JobOptions {
    bool cut = false;
    bool kickDrawer = false;
};

// The whole job: initialise, the drawer kick first (the drawer opens while
// the receipt prints), every band of the receipt, then the cut or a feed.
QByteArray receiptJob(const ReceiptLayout& receipt, const JobOptions& options);

} // namespace esc_pos

} // namespace orvanta

#pragma once

#include "platform/printer_address.h"

#include <QByteArray>
#include <QString>

namespace orvanta {

// Sends a receipt's bytes to the printer at an address, raw: a network
// printer's port, a printer device, a serial port or a raw CUPS queue.
// Blocks until the printer has taken every byte or has failed to, so it runs
// off the window's thread; never waits longer than its time-outs without the
// printer taking data.
class ReceiptPrinter {
public:
    struct Timeouts {
        int connectMs = 3000; // reaching the printer
        int writeMs = 5000;   // the longest the printer may take no data
    };

    // Empty when the printer took every byte, else why not in the shop's words
    // ("Receipt printer not reachable at 192.168.1.50:9100").
    static QString send(const PrinterAddress& address, const QByteArray& bytes,
                        const Timeouts& timeouts);
    static QString send(const PrinterAddress& address, const QByteArray& bytes) {
        return send(address, bytes, Timeouts{});
    }
};

} // namespace orvanta

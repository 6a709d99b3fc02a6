#pragma once

#include "documents/receipt_layout.h"
#include "platform/settings.h"

#include <QByteArray>

#include <functional>

class QObject;

namespace orvanta {

// One receipt to print: what it shows and the printer it goes to.
struct ReceiptJob {
    InvoiceDocument document;
    ReceiptExtras extras;
    Settings::ReceiptPrinterValues printer;
    bool kickDrawer = false; // open the cash drawer as it prints
};

struct ReceiptOutcome {
    bool printed = false;
    QString message; // what the screen shows: "Receipt printed" or why not
};

// The job for a bill just paid (or reprinted, when `firstPrint` is false): the
// printer settings, the footer, and the drawer kick for the first print of a
// cash payment when the settings ask for one.
ReceiptJob receiptJobFor(const InvoiceDocument& document, ReceiptExtras extras, bool firstPrint);

// The reprint of a saved sales invoice (its master row as the detail window
// holds it) with the time it was saved and, when `paid`, the method of its
// last payment. Data-store errors propagate.
ReceiptJob savedSalesReceiptJob(DBHelper& db, const DbRow& master, bool paid);

// "Print test receipt": a short bill with the rupee sign and names in
// Devanagari, Tamil and Malayalam, on the printer as typed, cut and with the
// drawer kicked when those are ticked.
ReceiptJob testReceiptJob(const Settings::ReceiptPrinterValues& printer);

// The receipt laid out on the job's roll.
std::unique_ptr<ReceiptLayout> layoutReceipt(const ReceiptJob& job);

// The ESC/POS bytes of the job: its receipt as raster bands, the drawer kick
// when the job asks for it, and the cut when the settings ask for it.
QByteArray receiptBytes(const ReceiptJob& job);

// Lays the receipt out and sends it on a thread of its own, one receipt at a
// time, and returns at once; `finished` runs on `context`'s thread with the
// outcome, unless `context` is gone by then. The receipt is never part of a
// bill's saving: whatever happens here, the bill stays saved and paid.
using ReceiptFinished = std::function<void(const ReceiptOutcome&)>;
void printReceipt(const ReceiptJob& job, QObject* context, ReceiptFinished finished);

} // namespace orvanta

#pragma once

#include "documents/invoice_document.h"

#include <QString>

#include <functional>

class QObject;
class QWidget;

namespace orvanta {

// The three ways an invoice document leaves the program: saved where the user
// chooses (entry screens' "PDF"), shared (detail screens' "PDF"; a save dialog
// on the desktop) and printed (every screen's "Print": written to the private
// print folder, opened through the shell, removed 5 seconds later).

// What the screen shows afterwards.
struct DocumentActionResult {
    enum class Outcome { Succeeded, Cancelled, Refused, Failed };
    Outcome outcome = Outcome::Succeeded;
    QString message; // empty: nothing to show
    int seconds = 0; // how long the message stays
};

// Builds the document when the action needs it; may throw (data store, words).
using DocumentBuilder = std::function<InvoiceDocument()>;

// The entry screens' texts for saving a kind of document.
struct SaveTexts {
    QString missingNumberMessage; // "No Sales invoice available to save"
    QString dialogTitle;          // "Save Sales Invoice as PDF"
    QString fileNamePrefix;       // "SalesInvoice_"
};
SaveTexts saveTexts(DocumentKind kind);

// An invoice number made safe to stand in a file name (path separators and
// characters no file system accepts become "_"); "temp" when there is none.
QString fileNameNumber(const QString& invoiceNumber);

// Where the print action writes the invoice: print folder + "invoice_" +
// number (or "temp") + ".pdf".
QString printFilePath(const QString& invoiceNumber);

// "PDF" on an entry screen. Without an invoice number: the kind's message for
// 2 seconds. Otherwise builds the document, asks for a path (proposing prefix +
// number + ".pdf"), writes it and answers "PDF saved successfully at:\n" + path
// (3 seconds), nothing when cancelled, or "Failed to save PDF: " + error (3 seconds).
DocumentActionResult saveInvoicePdf(DocumentKind kind, const QString& invoiceNumber,
                                    const DocumentBuilder& build, QWidget* parent = nullptr);

// "PDF" on a detail screen: the document under the name "invoice_" + number +
// ".pdf" through a save dialog. Nothing is shown on success or cancel; a
// failure answers "Failed to save PDF: " + error (3 seconds).
DocumentActionResult shareInvoicePdf(DocumentKind kind, const QString& invoiceNumber,
                                     const DocumentBuilder& build, QWidget* parent = nullptr);

// "Print" on any screen; returns at once and reports through `finished`:
// "Print completed successfully" once the shell has opened the file and the
// file has been removed 5 seconds later, or "Printing failed: " + error
// (1 second each; the purchase entry screen shows success for 4). Every step
// is written to the console. `finished` is not called once `context` (the
// screen) is gone; the file is still removed.
using PrintFinished = std::function<void(const DocumentActionResult&)>;
void printInvoicePdf(const QString& invoiceNumber, const DocumentBuilder& build, QObject* context,
                     PrintFinished finished);

// The same actions for the two sources a screen has, as one call each.
DocumentActionResult saveBillPdf(DBHelper& db, InvoiceKind billKind, const BillDocumentSource& bill,
                                 QWidget* parent = nullptr);
void printBillPdf(DBHelper& db, InvoiceKind billKind, const BillDocumentSource& bill,
                  QObject* context, PrintFinished finished);
// The detail screens: `savedKind` is InvoiceKind::Sales or InvoiceKind::Purchase
// and `master` the invoice's master row.
DocumentActionResult shareSavedInvoicePdf(DBHelper& db, InvoiceKind savedKind, const DbRow& master,
                                          QWidget* parent = nullptr);
void printSavedInvoicePdf(DBHelper& db, InvoiceKind savedKind, const DbRow& master,
                          QObject* context, PrintFinished finished);

} // namespace orvanta

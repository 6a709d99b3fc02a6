#pragma once

#include "documents/invoice_document.h"

#include <QByteArray>

namespace orvanta {

// The document as PDF bytes: one A4 page, continued on further pages only when
// its lines do not fit the first. Throws DocumentError when the document
// cannot be formed (a negative or non-numeric grand total has no words).
// Needs a QGuiApplication for its fonts.
QByteArray buildInvoicePdf(const InvoiceDocument& document);

} // namespace orvanta

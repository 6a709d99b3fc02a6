#pragma once

#include "billing/report_session.h"

class QPagedPaintDevice;

namespace orvanta {

// Draws the printed report on the device (a printer or a PDF writer): A4
// portrait, 2 cm margins, the company header and the page footer on every page,
// the table continued over as many pages as it needs with its header repeated.
// Throws DocumentError when the device cannot be painted on.
void paintReport(QPagedPaintDevice& device, const ReportPrintout& printout);

} // namespace orvanta

/*
 * Builds document data by hand, so a caller gets a complete document without a database. Figures
 * for each line are worked out from the raw lines first, and the summary is then made from those
 * figures together with the charged amounts.
 */
#pragma once

#include "documents/invoice_figures.h"

namespace orvanta::test {

// A bill line priced 118.00, quantity 2, 10 % discount and 18 % tax.
inline DocumentLine teaLine() {
    DocumentLine line;
    line.productId = 1;
    line.productName = QStringLiteral("Masala Tea");
    line.quantity = 2;
    line.unitPrice = 118;
    line.discountPercentage = 10;
    line.taxPercentage = 18;
    return line;
}

// A document of an entry screen's kind from its lines, without the data store.
inline InvoiceDocument billDocument(DocumentKind kind, const QList<DocumentLine>& lines,
                                    double flatDiscount = 0,
                                    const QString& number = QStringLiteral("SINV-2025-0007")) {
    InvoiceDocument d;
    d.kind = kind;
    d.company = {QStringLiteral("Velmora Stores"),  QStringLiteral("12 MG Road, Pune"),
                 QStringLiteral("9876543210"),      QStringLiteral("shop@velmora.in"),
                 QStringLiteral("27ABCDE1234F1Z5"), true};
    d.partyName = QStringLiteral("Asha Rao");
    d.invoiceNumber = number;
    d.dateText = QStringLiteral("15/03/2025");
    d.timeText = QStringLiteral("10:30 AM");
    for (const DocumentLine& line : lines)
        d.lines.append(billLineFigures(kind, line, QStringLiteral("0902")));
    // Runs after the loop because it reads the finished d.lines. The flat discount enters here,
    // through the charged figures, and leaves the line figures as they are.
    d.summary = documentSummary(kind, d.lines, billChargedFigures(kind, lines, flatDiscount));
    return d;
}

} // namespace orvanta::test

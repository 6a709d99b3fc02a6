#pragma once

#include "billing/gst_states.h"
#include "documents/invoice_document.h"

#include <QStringList>

#include <array>

namespace orvanta {

// What each part of an invoice document says, as texts, so that every cell
// and figure can be checked without drawing.

// The sales invoice and its reprint: a regular shop's are a "TAX INVOICE" when
// the shop has a GSTIN and some line carries tax, a "BILL OF SUPPLY" when it
// has none or every line is at 0 %; a composition dealer's are always a "BILL
// OF SUPPLY"; an unregistered shop's a plain "INVOICE". The other kinds keep
// their titles ("PURCHASE INVOICE", "CREDIT NOTE", "DEBIT NOTE").
QString documentTitle(const InvoiceDocument& document);

// Whether the document shows tax: not on a composition dealer's or an
// unregistered shop's sales, credit notes and reprints.
bool showsTax(const InvoiceDocument& document);

// The line a composition dealer's sale documents carry.
QString compositionText();

// Under the company name: the address, then "Phone: ", "Email: " and "GST: "
// (no GSTIN line for an unregistered shop), and the composition line on a
// composition dealer's sale documents.
QStringList companyLines(const InvoiceDocument& document);

// The label/value rows of the invoice box: "Invoice No:" ("N/A" without a
// number), "Date:" and, except on the reprints, "Time:".
struct LabelledValue {
    QString label;
    QString value;
};
QList<LabelledValue> invoiceBoxRows(const InvoiceDocument& document);

// "Customer: " or "Supplier: " with the party's name.
QString partyText(const InvoiceDocument& document);

// Under the party's name when the party has a GSTIN: the address, "GSTIN: "
// and the state with its code (the GSTIN's first two digits). Then
// "Place of Supply: <code>-<state>": the document's place of supply when it
// has one; on documents from before, a buyer's GSTIN state as they printed.
QStringList partyDetailLines(const InvoiceDocument& document);

// A rate as it is, with up to two decimals and no trailing zeros, + "%":
// "2.5%", "9%", "0%".
QString percentText(double percentage);

// The item table: thirteen columns of these widths (points across the
// page's content width) and 45 rows of lines and empty rows together.
inline constexpr int kItemColumns = 13;
inline constexpr int kItemTableRows = 45;
inline constexpr int kDescriptionColumn = 1;
const std::array<QString, kItemColumns>& itemTableHeadings();
const std::array<double, kItemColumns>& itemColumnWidths();

// The columns a document's item table has: the thirteen above within a state;
// "IGST" and "IGST Amt" in place of the four CGST/SGST columns across states;
// "Cess" and "Cess Amt" before "Total" when any line has cess; no tax columns
// where the document shows no tax.
struct ItemColumn {
    QString heading;
    double width = 0;
};
QList<ItemColumn> itemColumns(const InvoiceDocument& document);

// One line's cells; `position` counts from 1. Without a document: the
// thirteen intra-state columns.
QStringList lineCells(const LineFigures& line, int position);
QStringList lineCells(const InvoiceDocument& document, const LineFigures& line, int position);
// The rows of lines followed by empty rows up to 45 (none past 45 lines).
QList<QStringList> itemTableRows(const InvoiceDocument& document);
// The separate total row: "Total" under "Description" and the sums of the
// net, taxable value, tax amount and total columns.
QStringList totalRowCells(const InvoiceDocument& document);

// "Net Amount", the GST row ("Total GST(Incl.)" on the entry screens' kinds,
// "Total GST" on the reprints), "Total Discount", "Flat Discount" when there is
// one, "Round Off" when the printed figures miss the grand total by a paisa or
// more, and last "Grand Total".
struct SummaryRow {
    QString label;
    QString figure;
    QString text() const { return label + QStringLiteral(" :  ") + figure; }
};
QList<SummaryRow> summaryRows(const InvoiceDocument& document);

// "Amount in words: " + the grand total in words + " only". Throws
// DocumentError when the grand total is negative or not a number.
QString amountInWordsText(const InvoiceDocument& document);

QString termsHeading();
// The three numbered terms, one text with line breaks between them.
QString termsText(DocumentKind kind);

// The captions under the left and right signature lines.
struct SignatureCaptions {
    QString left;
    QString right;
};
SignatureCaptions signatureCaptions(const InvoiceDocument& document);

// Height of the area holding the item table's heading and rows.
double itemTableAreaHeight(DocumentKind kind);

} // namespace orvanta

#pragma once

#include "billing/supply_place.h"
#include "db/db_row.h"
#include "db/invoice_kind.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

namespace orvanta {

class DBHelper;

// The six invoice documents: four built from the bill of an entry screen, two
// rebuilt from the saved rows on the detail screens.
enum class DocumentKind {
    SalesInvoice,
    PurchaseInvoice,
    CreditNote,
    DebitNote,
    SalesReprint,
    PurchaseReprint,
};

bool isReprint(DocumentKind kind);
// Sales invoices and credit notes name a customer; the others a supplier.
bool namesCustomer(DocumentKind kind);
// The document of an entry screen's bill: sales, purchase, sales return
// (credit note) or purchase return (debit note).
DocumentKind documentKindOf(InvoiceKind billKind);

// One line of a bill as an entry screen holds it.
struct DocumentLine {
    QVariant productId;
    QString productName;
    double quantity = 0;
    double unitPrice = 0; // sellingPrice on sales and credit notes, purchasePrice otherwise
    double taxPercentage = 0;
    double discountPercentage = 0;
    double cessPercentage = 0;
    bool interState = false; // IGST in place of CGST and SGST
};

// From an InvoiceLine map ("productId", "productName", "quantity",
// "sellingPrice" or "purchasePrice" as the kind says, "taxPercentage",
// "discountPercentage"). A missing or unreadable number counts as 0.
DocumentLine documentLineFromMap(const QVariantMap& line, InvoiceKind billKind);

// What an entry screen knows of its bill.
struct BillDocumentSource {
    QList<DocumentLine> lines;
    QString partyName;     // the chosen customer or supplier; empty when none
    QString invoiceNumber; // the saved number; empty when there is none
    QDateTime billDate;
    double flatDiscount = 0; // taken off the grand total of a sales or purchase invoice
    QVariant partyId;        // customerId or supplierId: the buyer's or supplier's details
};

// The shop's details with the fallbacks already applied.
struct CompanyDetails {
    QString name;
    QString address;
    QString contactNumber;
    QString email;
    QString gst;
    bool hasGstin = false; // the record carries a GSTIN: its sales invoices are tax invoices
};

// What a tax invoice adds under the party's name; shown only when the party
// has a GSTIN.
struct PartyDetails {
    QString address;
    QString gstin;
};

// One line of the item table; money figures are rounded to the paisa.
struct LineFigures {
    QString description;
    QString hsnCode;
    double quantity = 0;
    double rate = 0;
    double discountPercentage = 0;
    double gross = 0;    // quantity x rate
    double discount = 0; // gross - net
    double net = 0;      // the amount charged for the line before tax on top
    double taxableValue = 0;
    double taxPercentage = 0; // the whole GST rate; the table shows its halves
    double halfTaxAmount = 0; // the CGST amount, equal to the SGST amount (within a state)
    bool interState = false;  // IGST at the whole rate in place of the halves
    double igstAmount = 0;
    double cessPercentage = 0;
    double cessAmount = 0;
    double total = 0;
};

struct SummaryFigures {
    double netAmount = 0;
    double gst = 0;
    double discount = 0;
    double flatDiscount = 0; // shown as its own row when there is one
    double roundOff = 0;     // shown as "Round Off" when it is not zero
    double grandTotal = 0;   // the amount spelled in words
};

// Everything one document shows; built afresh for every PDF or print.
struct InvoiceDocument {
    DocumentKind kind = DocumentKind::SalesInvoice;
    CompanyDetails company;
    // How the shop was registered for this document (Regular on a record from
    // before) and where its goods were supplied (a state code; empty when
    // unknown, as on invoices saved before places were kept).
    Registration registration = Registration::Regular;
    QString placeOfSupply;
    bool interState = false; // IGST columns in place of CGST and SGST
    bool fromBefore = false; // a reprint of an invoice saved before registrations were kept
    QString partyName;
    QString partyAddress;  // with partyGstin only
    QString partyGstin;    // empty when the party has none
    QString invoiceNumber; // empty: the box reads "N/A"
    QString dateText;
    QString timeText; // empty on the reprints, which have no time row
    QList<LineFigures> lines;
    SummaryFigures summary;
};

// The company record with each missing field replaced by its fallback
// ("Company Name", "Company Address", "Phone", "Email", "GST"). Errors propagate.
CompanyDetails readCompanyDetails(DBHelper& db);

// The address and GSTIN of the customer (or supplier) with that id; empty
// when there is none. Errors propagate.
PartyDetails readPartyDetails(DBHelper& db, bool customer, const QVariant& partyId);

// The document of an entry screen's bill (sales invoice, purchase invoice,
// credit note, debit note). Reads the company and each line's product details;
// data-store errors propagate.
InvoiceDocument buildBillDocument(DBHelper& db, InvoiceKind billKind,
                                  const BillDocumentSource& bill);

// A saved invoice rebuilt from its master row (as the detail screens hold it)
// and its detail rows. Data-store errors propagate.
InvoiceDocument buildSalesReprint(DBHelper& db, const DbRow& salesMaster);
InvoiceDocument buildPurchaseReprint(DBHelper& db, const DbRow& purchaseMaster);

// A stored date-time shown as "yyyy-MM-dd": read as "yyyy-MM-dd HH:mm:ss", else
// as ISO 8601; a text that is neither is shown unchanged, an empty one as "N/A".
QString formatStoredDate(const QVariant& stored);

// A value read as a real number: numbers as they are, texts parsed; null and
// unreadable texts give 0.
double numberOf(const QVariant& value);

} // namespace orvanta

#pragma once

#include "db/failure.h"
#include "db/invoice_kind.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace orvanta {

class DBHelper;

// One line of a bill as it is written: detail row, ledger row and stock move.
struct SavingLine {
    QVariant productId;
    QString productName;
    QVariant productSupplierId;
    double quantity = 0;
    double unitPrice = 0; // selling price on sales and sales returns, purchase price otherwise
    QVariant mrp;
    QVariant uom;
    QVariant taxId;
    double taxAmount = 0; // GST and cess together
    double gstRate = 0;
    double cessRate = 0;
    double igstAmount = 0;
    double cgstAmount = 0;
    double sgstAmount = 0;
    double cessAmount = 0;
    QVariant discountId;
    double discountAmount = 0;
    bool nonStock = false;
};

struct InvoiceDraft {
    InvoiceKind kind = InvoiceKind::Sales;
    QString invoiceDate; // the bill's date-time in the stored form
    double value = 0;
    double totalTax = 0;
    double totalDiscount = 0;
    QVariant partyId;      // customer or supplier
    QString placeOfSupply; // the state code; empty when unknown
    QString registration;  // the shop's registration type when it was made
    QVariant comments;     // null when empty
    qint64 userId = 0;
    QString userName;         // stamps the stock records
    QVariant originInvoiceId; // returns: the invoice the goods came with
    QList<SavingLine> lines;
};

// Writes a whole invoice or nothing: the number is generated inside one
// transaction, then the master and, per line, the detail, the ledger row and
// the stock change. Any failure rolls everything back. A return against an
// invoice is checked, inside the same transaction, against what that invoice
// still has to return; a purchase return may not take stock below zero.
// Answers the number written. A bill that broke a rule (a return limit, stock)
// fails as Refused with the rule's words; any other failure's words are shown
// after "Error saving ...: ".
Result<QString> saveInvoice(DBHelper& db, const InvoiceDraft& draft);

} // namespace orvanta

#pragma once

#include "db/db_row.h"
#include "db/invoice_kind.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace orvanta {

class DBHelper;

// One product of the invoice goods are returned against: its line as it was
// billed (price, rates, supplier link), how much the invoice holds and how much
// earlier returns against that invoice already took back.
struct ReturnableLine {
    // In the form of a product details row, so a bill line is made from it the
    // usual way; the price column holds the invoice's own unit price.
    DbRow row;
    double invoiced = 0;
    double returnedEarlier = 0;
    double left() const { return invoiced - returnedEarlier; }
};

// One of the party's invoices as the return screens list it.
struct PartyInvoice {
    QString number;
    QString date; // yyyy-MM-dd
    double amount = 0;
};

// The lines of the invoice a return is made against, with what may still be
// returned of each product. Empty (no invoice): no limit.
class ReturnableLines {
public:
    ReturnableLines() = default;
    // Throws DbError. `returnKind` is SalesReturn or PurchaseReturn.
    static ReturnableLines load(const DBHelper& db, InvoiceKind returnKind,
                                const QString& invoiceId);
    // A page of the party's invoices that goods can be returned against, newest
    // first: those whose number, date (yyyy-MM-dd) or amount (two decimals)
    // contains the text (case ignored; all for an empty text), skipping `offset`.
    static QList<PartyInvoice> invoicesOf(const DBHelper& db, InvoiceKind returnKind,
                                          const QVariant& partyId, const QString& text, int limit,
                                          int offset = 0);
    // Whether the number is one of the party's invoices.
    static bool isInvoiceOf(const DBHelper& db, InvoiceKind returnKind, const QString& invoiceId,
                            const QVariant& partyId);

    InvoiceKind kind() const { return m_kind; }
    QString invoiceId() const { return m_invoiceId; }
    bool hasInvoice() const { return !m_invoiceId.isEmpty(); }
    const QList<ReturnableLine>& lines() const { return m_lines; }
    // The invoice's product, or null when it is not on the invoice.
    const ReturnableLine* find(const QVariant& productId) const;
    // The rows the scan field offers: the invoice's products.
    DbRows rows() const;

    // The messages of the limits ("sold" or "purchased" by kind).
    QString addRefusal(const ReturnableLine& line, double alreadyReturning) const;
    QString saveRefusal(const QString& productName, const ReturnableLine* line,
                        double returning) const;
    QString notOnInvoice(const QString& productName) const;

private:
    InvoiceKind m_kind = InvoiceKind::SalesReturn;
    QString m_invoiceId;
    QList<ReturnableLine> m_lines;
};

} // namespace orvanta

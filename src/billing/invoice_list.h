#pragma once

#include "billing/invoice_payments.h"
#include "db/db_row.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace orvanta {

class DBHelper;

// One status group of an invoice list: its key ("pending", "received",
// "unknown", ...) and how many invoices of the range it holds.
struct InvoiceGroup {
    QString key;
    qint64 count = 0;
};

struct InvoiceGroups {
    QList<InvoiceGroup> shown; // in the order the list shows them
    qint64 inRange = 0;        // every invoice of the range, shown or not
};

// The saved invoices of one side in a range of whole days, grouped by status
// as the Sales Pending and Purchase Pending lists show them. The database
// filters, counts and sorts; rows carry only the columns the list shows:
// invoiceNumber, invoiceDate, partyName, value, tax, discount, status.
class InvoiceList {
public:
    static constexpr int kPageSize = 100;

    InvoiceList(DBHelper& db, PaymentSide side);

    // Why a range cannot be listed, or nothing when it can.
    static std::optional<QString> rangeProblem(const QDate& start, const QDate& end);
    // A status's group: lower case, "partial" joins "pending", none is "unknown".
    static QString groupKeyOf(const QString& status);

    // Errors propagate.
    InvoiceGroups groups(const QDate& start, const QDate& end) const;
    // One page of a group, highest invoice number first, continuing below
    // `after` when given. Errors propagate.
    DbRows page(const QDate& start, const QDate& end, const QString& groupKey,
                const std::optional<QString>& after, int limit = kPageSize) const;
    // The master row of one invoice with its party's name (customerName or
    // supplierName), as the detail screen and the reprint read it; nothing when
    // there is no such invoice. Errors propagate.
    std::optional<DbRow> master(const QString& invoiceNumber) const;

private:
    DBHelper& m_db;
    PaymentSide m_side;
};

} // namespace orvanta

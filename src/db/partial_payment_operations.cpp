/*
 * Reads the invoices that still have something owing, the payments made on them and the per-party
 * summaries, and records a payment on an invoice master. The sales and purchase methods are thin
 * pairs over shared helpers: pendingInvoices assembles a paged query from one side's SQL pieces,
 * and recordPayment updates one master row. Two separate figures are at work: the pending lists
 * compute from paidAmount, while recordPayment writes TotalPaid and status. The SQL differs
 * slightly between the file and the server, in the tie-breaking key and in where undated rows
 * sort.
 */
#include "db/partial_payment_operations.h"

#include "db/db_helper.h"
#include "db/reported.h"

namespace orvanta {

namespace {

// One side's pieces of the pending query. `select` ends inside its WHERE clause, so each filter
// starts with AND and can be appended or left out on its own. Both filters hold one `?`, whose
// value must be appended at the same moment.
struct PendingQuery {
    QString select; // %1 is the tie-breaking key
    QString partyFilter;
    QString invoiceFilter;
    QString dateColumn;
    QString rowidColumn;     // the file's: the order of writing
    QString serverKeyColumn; // the server's rows have none: the invoice number
};

// What is owed is the value less the invoice's paidAmount (the sum of its
// payment rows, see paid_amounts.h). Within half a paisa counts as settled, so
// an invoice of 9.4905 paid 9.49 leaves the list. The filter is the partial
// index's own condition, so only the owing invoices are read, in its order: by
// date, ties by the key, which `rowKey` carries so a page resumes after its last
// row.
const PendingQuery kSalesPending = {
    QStringLiteral(
        "SELECT %1 as rowKey, sm.salesInvoiceId as invoiceNumber, sm.salesInvoiceDate as "
        "date, c.customerName, "
        "sm.salesValue as invoiceTotal, sm.salesValue - sm.paidAmount as pending, sm.salesValue "
        "- sm.paidAmount as balance, CASE WHEN sm.salesValue - sm.paidAmount < 0.005 THEN 'Paid' "
        "WHEN sm.paidAmount > 0 THEN 'Partial' ELSE 'Pending' END as status FROM SalesMasters sm "
        "LEFT JOIN Customer c ON sm.customerId = c.customerId WHERE salesValue - paidAmount >= "
        "0.005"),
    QStringLiteral(" AND sm.customerId = ?"),
    QStringLiteral(" AND sm.salesInvoiceId = ?"),
    QStringLiteral("sm.salesInvoiceDate"),
    QStringLiteral("sm.rowid"),
    QStringLiteral("sm.salesInvoiceId")};

const PendingQuery kPurchasePending = {
    QStringLiteral(
        "SELECT %1 as rowKey, pm.purchaseInvoiceId as invoiceNumber, pm.purchaseInvoiceDate "
        "as date, "
        "s.supplierName, pm.purchaseValue as invoiceTotal, pm.purchaseValue - pm.paidAmount as "
        "pending, pm.purchaseValue - pm.paidAmount as balance, CASE WHEN pm.purchaseValue - "
        "pm.paidAmount < 0.005 THEN 'Paid' WHEN pm.paidAmount > 0 THEN 'Partial' ELSE 'Pending' "
        "END as status FROM PurchaseMasters pm LEFT JOIN Supplier s ON pm.supplierId = "
        "s.supplierId WHERE purchaseValue - paidAmount >= 0.005"),
    QStringLiteral(" AND pm.supplierId = ?"),
    QStringLiteral(" AND pm.purchaseInvoiceId = ?"),
    QStringLiteral("pm.purchaseInvoiceDate"),
    QStringLiteral("pm.rowid"),
    QStringLiteral("pm.purchaseInvoiceId")};

// Adds the optional parts to the side's select in the order the SQL needs: filters, page position,
// sorting, limit. `values` grows in step with the question marks, so a part that is moved must
// take its values along.
Result<DbRows> pendingInvoices(DBHelper& db, const PendingQuery& query,
                               const PendingSelection& selection, const QString& failureLine) {
    return reported(failureLine, QStringLiteral("The pending invoices could not be read"), [&] {
        const bool server = db.onServer();
        // The same key serves as rowKey, in the page condition and in the sorting. If one of the
        // three used another column, pages would skip or repeat invoices that share a date.
        const QString& rowid = server ? query.serverKeyColumn : query.rowidColumn;
        QString sql = query.select.arg(rowid);
        QVariantList values;
        if (selection.partyId) {
            sql += query.partyFilter;
            values.append(*selection.partyId);
        }
        if (selection.invoiceNumber) {
            sql += query.invoiceFilter;
            values.append(*selection.invoiceNumber);
        }
        const QString& date = query.dateColumn;
        if (selection.after) {
            // Undated invoices come last, so a page that ended on one goes on among them.
            const QVariant afterDate = selection.after->value(QStringLiteral("date"));
            const QVariant afterKey = selection.after->value(QStringLiteral("rowKey"));
            // The last row was undated, so the dated invoices have all been given already and the
            // key alone decides what is left.
            if (afterDate.isNull()) {
                sql += QStringLiteral(" AND %1 IS NULL AND %2 < ?").arg(date, rowid);
                values.append(afterKey);
            } else {
                // The pair compares by date first, then by key: after a Monday invoice with key 17
                // come Monday's 16 and all of Sunday's, but not Monday's 18. Comparing with a null
                // date gives NULL, which would drop the undated invoices, so they are let in
                // separately.
                sql += QStringLiteral(" AND ((%1, %2) < (?, ?) OR %1 IS NULL)").arg(date, rowid);
                values << afterDate << afterKey;
            }
        }
        // The server sorts NULLs first when descending; SQLite last.
        sql += (server ? QStringLiteral(" ORDER BY %1 DESC NULLS LAST, %2 DESC")
                       : QStringLiteral(" ORDER BY %1 DESC, %2 DESC"))
                   .arg(date, rowid);
        // A limit of 0 or less adds no clause and reads everything that matches.
        if (selection.limit > 0) {
            sql += QStringLiteral(" LIMIT ?");
            values.append(selection.limit);
        }
        return db.query(sql, values);
    });
}

// A stored amount as a decimal number; null reads as 0, anything else unreadable fails.
double amountOf(const QVariant& value, const QString& column) {
    if (value.isNull())
        return 0.0;
    bool ok = false;
    const double amount = value.toString().toDouble(&ok);
    if (!ok)
        throw DbError(QStringLiteral("Invalid number in %1: %2").arg(column, value.toString()));
    return amount;
}

// Reads the master, adds the amount to its TotalPaid and derives the status from the new sum.
// Table and column names can't be bound as values, so they are put into the SQL and must be the
// program's own; the invoice number and the figures are bound.
Result<void> recordPayment(DBHelper& db, const QString& table, const QString& idColumn,
                           const QString& valueColumn, const QString& invoiceNumber, double amount,
                           const QString& failureLine) {
    // The return type is written out because the lambda returns both std::unexpected and `{}`,
    // from which it could not be deduced.
    return reported(failureLine, [&]() -> Result<void> {
        const auto master = db.queryFirst(
            QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(table, idColumn), {invoiceNumber});
        if (!master)
            return std::unexpected(
                Failure::notFound(QStringLiteral("Invoice %1 is not there").arg(invoiceNumber)));
        // An unreadable stored amount throws here or on the next figure, before the UPDATE, so the
        // row stays as it was.
        const double paid =
            amountOf(master->value(QStringLiteral("TotalPaid")), QStringLiteral("TotalPaid")) +
            amount;
        const double value = amountOf(master->value(valueColumn), valueColumn);
        // For a value of 100 with 40 paid before, an amount of 60 leaves 0 and gives "Paid", and
        // 30 leaves 30 and gives "Partial". "Pending" needs a paid sum of exactly 0. A null value
        // counts as 0, so such an invoice becomes "Paid" at once.
        const QString status = value - paid < 0.005 ? QStringLiteral("Paid")
                               : paid != 0.0        ? QStringLiteral("Partial")
                                                    : QStringLiteral("Pending");
        db.execute(QStringLiteral("UPDATE %1 SET TotalPaid = ?, status = ? WHERE %2 = ?")
                       .arg(table, idColumn),
                   {paid, status, invoiceNumber});
        return {};
    });
}

// Newest payments first, undated ones last as SQLite sorts them.
QString newestPaymentsFirst(const DBHelper& db) {
    return db.onServer() ? QStringLiteral(" ORDER BY paymentDate DESC NULLS LAST")
                         : QStringLiteral(" ORDER BY paymentDate DESC");
}

} // namespace

Result<DbRows>
PartialPaymentOperations::getSalesPendingInvoices(const PendingSelection& selection) {
    return pendingInvoices(m_db, kSalesPending, selection,
                           QStringLiteral("Error getting sales pending invoices: "));
}

Result<DbRows>
PartialPaymentOperations::getPurchasePendingInvoices(const PendingSelection& selection) {
    return pendingInvoices(m_db, kPurchasePending, selection,
                           QStringLiteral("Error getting pending invoices: "));
}

Result<DbRows> PartialPaymentOperations::getSalesPaymentHistory(const QString& invoiceNumber) {
    // The invoice number goes into the failure line as well, to tell which history could not be
    // read.
    return reported(QStringLiteral("Error getting sales payment history %1: ").arg(invoiceNumber),
                    QStringLiteral("The payments could not be read"), [&] {
                        return m_db.query(
                            QStringLiteral("SELECT * FROM view_ReceivableHistory WHERE "
                                           "salesInvoiceId = ?") +
                                newestPaymentsFirst(m_db),
                            {invoiceNumber});
                    });
}

Result<DbRows> PartialPaymentOperations::getPurchasePaymentHistory(const QString& invoiceNumber) {
    return reported(
        QStringLiteral("Error getting payment history for invoice %1: ").arg(invoiceNumber),
        QStringLiteral("The payments could not be read"), [&] {
            return m_db.query(QStringLiteral("SELECT * FROM view_payablehistory WHERE "
                                             "purchaseInvoiceId = ?") +
                                  newestPaymentsFirst(m_db),
                              {invoiceNumber});
        });
}

Result<DbRows> PartialPaymentOperations::getReceivablePaymentReport() {
    return paymentReport(QStringLiteral("view_ReceivablePaymentReport"));
}

Result<DbRows> PartialPaymentOperations::getPayablePaymentReport() {
    return paymentReport(QStringLiteral("view_PayablePaymentReport"));
}

// The view has to offer a paymentDate column, since the sorting names it.
Result<DbRows> PartialPaymentOperations::paymentReport(const QString& view) {
    return reported(QStringLiteral("Error getting payment history: "),
                    QStringLiteral("The payments could not be read"), [&] {
                        return m_db.query(QStringLiteral("SELECT * FROM %1").arg(view) +
                                          newestPaymentsFirst(m_db));
                    });
}

// In a file this view gives one row per customer and counts settled invoices too, with 0 pending.
// There is no ORDER BY, so a caller that needs an order has to sort the rows.
DbRows PartialPaymentOperations::getReceivableReportsSummary() {
    return m_db.query(QStringLiteral("SELECT * FROM view_ReceivableReportsInvoices"));
}

DbRows PartialPaymentOperations::getPayableReportsSummary() {
    return m_db.query(QStringLiteral("SELECT * FROM view_PayableReportsInvoices"));
}

// A negative amount lowers TotalPaid, and the status is worked out again from the lower sum.
Result<void> PartialPaymentOperations::updateSalesInvoicePayment(const QString& invoiceNumber,
                                                                 double amount) {
    return recordPayment(m_db, QStringLiteral("salesMasters"), QStringLiteral("salesInvoiceId"),
                         QStringLiteral("salesValue"), invoiceNumber, amount,
                         QStringLiteral("Update sales invoice payment failed: "));
}

Result<void> PartialPaymentOperations::updatePurchaseInvoicePayment(const QString& invoiceNumber,
                                                                    double amount) {
    return recordPayment(m_db, QStringLiteral("purchaseMasters"),
                         QStringLiteral("purchaseInvoiceId"), QStringLiteral("purchaseValue"),
                         invoiceNumber, amount,
                         QStringLiteral("Update purchase invoice payment failed: "));
}

} // namespace orvanta

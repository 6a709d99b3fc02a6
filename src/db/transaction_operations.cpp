/*
 * Builds and runs the statements behind sales, purchases, their returns, the stock ledger and
 * payments, with the tables and columns mostly picked by InvoiceKind. Inserts go through
 * invoice_rows, and failures of the writes and the quantity lookups come back as a Result carrying
 * a text made for that operation. The number generators and the two listings are not wrapped, so
 * their errors reach the caller as exceptions. No method here opens a Transaction, so a caller
 * that needs a master, its lines, the ledger and a payment stored together must hold one around
 * the calls.
 */
#include "db/transaction_operations.h"

#include "db/db_helper.h"
#include "db/reported.h"

namespace orvanta {

namespace {

// Prefixes for one kind's failures; each ends in a colon and a space so that the error's own text
// can follow it.
struct KindTexts {
    QString insertFailed;
    QString itemFailed;
    QString statusFailed;
};

// Builds all three texts from the kind's display name, so a kind named "Sales" would give "Insert
// Sales failed: ". It runs on each write, successful or not, because the text is an argument built
// before the statement runs.
KindTexts textsOf(InvoiceKind kind) {
    const QString name = invoiceKindInfo(kind).name;
    return {QStringLiteral("Insert %1 failed: ").arg(name),
            QStringLiteral("Insert %1 item failed: ").arg(name),
            QStringLiteral("Failed to update %1 status: ").arg(name)};
}

// Shared by sales, purchases and both returns, so that they fail with the same wording; the id is
// the one invoice_rows::insertMaster returns.
Result<qint64> insertMasterOr(DBHelper& db, InvoiceKind kind, const Record& record) {
    return reported(textsOf(kind).insertFailed,
                    [&] { return invoice_rows::insertMaster(db, kind, record); });
}

Result<void> insertDetailOr(DBHelper& db, InvoiceKind kind, const Record& record) {
    return reported(textsOf(kind).itemFailed,
                    [&] { invoice_rows::insertDetail(db, kind, record); });
}

// Reads one invoice's lines into a map by product. One unreadable row fails the whole lookup, so a
// caller does not get a partial map; an invoice without lines gives an empty map, which is a
// success.
Result<QuantityMap> quantitiesOf(DBHelper& db, InvoiceKind kind, const QString& invoiceId,
                                 const QString& failureLine) {
    const InvoiceKindInfo& k = invoiceKindInfo(kind);
    return reported(failureLine, QStringLiteral("The invoice's quantities could not be read"), [&] {
        QuantityMap quantities;
        // Table and column names cannot be bound as values, so they come from the kind's own info,
        // while the invoice id is bound.
        const DbRows rows =
            db.query(QStringLiteral("SELECT productId, quantity FROM %1 WHERE %2 = ?")
                         .arg(k.detailTable, k.idColumn),
                     {invoiceId});
        for (const DbRow& row : rows) {
            const QVariant productId = row.value(QStringLiteral("productId"));
            // A null id would convert to 0 and be filed as product 0, so it stops the read
            // instead.
            if (productId.isNull())
                throw DbError(QStringLiteral("Null product id on invoice ") + invoiceId);
            bool ok = false;
            // Read through text so that ok can tell a bad value from a real zero: "2.5" gives 2.5,
            // while a null becomes "" and is refused.
            const double quantity = row.value(QStringLiteral("quantity")).toString().toDouble(&ok);
            if (!ok)
                throw DbError(QStringLiteral("Invalid double: ") +
                              row.value(QStringLiteral("quantity")).toString());
            quantities.insert(productId.toLongLong(), quantity);
        }
        return quantities;
    });
}

} // namespace

QString InvoiceNumberOperations::generateSalesInvoiceId() {
    return invoice_rows::nextNumber(m_db, InvoiceKind::Sales);
}

QString InvoiceNumberOperations::generatePurchaseInvoiceId() {
    return invoice_rows::nextNumber(m_db, InvoiceKind::Purchase);
}

Result<qint64> InvoiceOperations::insertMasters(const Record& record) {
    return insertMasterOr(m_db, m_kind, record);
}

Result<void> InvoiceOperations::insertDetails(const Record& record) {
    return insertDetailOr(m_db, m_kind, record);
}

// Sets the status and, when an amount is given, raises TotalPaid inside the same UPDATE, without
// reading it first. The amount is this payment and not the new total: a stored 100 with 50 passed
// becomes 150.
Result<void> InvoiceOperations::updateStatus(const QString& invoiceId, const QString& status,
                                             std::optional<double> totalPaid) {
    const InvoiceKindInfo& k = invoiceKindInfo(m_kind);
    return reported(textsOf(m_kind).statusFailed, [&] {
        // Tests whether an amount was passed, not its value, so 0.0 still takes this branch and
        // adds nothing.
        if (totalPaid)
            m_db.execute(
                QStringLiteral("UPDATE %1 SET status = ?, TotalPaid = TotalPaid + ? WHERE %2 = ?")
                    .arg(k.masterTable, k.idColumn),
                {status, *totalPaid, invoiceId});
        else
            m_db.execute(QStringLiteral("UPDATE %1 SET status = ? WHERE %2 = ?")
                             .arg(k.masterTable, k.idColumn),
                         {status, invoiceId});
    });
}

// Lists masters for the Sales or Purchase kind, the two this query is written for: anything but
// Sales reads the purchase tables. The LEFT JOIN keeps an invoice whose party no longer exists,
// with a null name.
DbRows InvoiceOperations::getMasters(const DateRange& range) {
    const bool sales = m_kind == InvoiceKind::Sales;
    const QString alias = sales ? QStringLiteral("sm") : QStringLiteral("pm");
    const InvoiceKindInfo& k = invoiceKindInfo(m_kind);
    QString sql = sales
                      ? QStringLiteral("SELECT sm.*, c.customerName FROM SalesMasters sm LEFT "
                                       "JOIN Customer c ON sm.customerId = c.customerId WHERE 1=1")
                      : QStringLiteral("SELECT pm.*, s.supplierName FROM PurchaseMasters pm "
                                       "LEFT JOIN Supplier s ON pm.supplierId = s.supplierId "
                                       "WHERE 1=1");
    // Filled in the same order as the placeholders are added, start before end; WHERE 1=1 lets
    // either bound be appended with AND, whether or not the other is there.
    QVariantList values;
    if (range.startDate) {
        sql += QStringLiteral(" AND date(%1.%2) >= date(?)").arg(alias, k.dateColumn);
        values.append(*range.startDate);
    }
    if (range.endDate) {
        // date() drops the time on both sides, so an invoice stamped in the evening of 2024-03-31
        // still falls within an end date of 2024-03-31.
        sql += QStringLiteral(" AND date(%1.%2) <= date(?)").arg(alias, k.dateColumn);
        values.append(*range.endDate);
    }
    // Sorted by invoice id and not by date, so a back-dated invoice keeps the place its number
    // gives it.
    sql += QStringLiteral(" ORDER BY %1.%2 DESC").arg(alias, k.idColumn);
    return m_db.query(sql, values);
}

// Joins each stored line to its product as it stands now. A line whose product is gone is kept
// with null product columns, and no row order is asked for.
DbRows InvoiceOperations::getDetailsByInvoiceId(const QString& invoiceId) {
    const InvoiceKindInfo& k = invoiceKindInfo(m_kind);
    const QString table = m_kind == InvoiceKind::Sales ? QStringLiteral("SalesDetails")
                                                       : QStringLiteral("PurchaseDetails");
    return m_db.query(QStringLiteral("SELECT pd.*, p.productName, p.HSNCode, p.uom, p.taxId, "
                                     "p.discountId FROM %1 pd LEFT JOIN Products p ON "
                                     "pd.productId = p.productId WHERE pd.%2 = ?")
                          .arg(table, k.idColumn),
                      {invoiceId});
}

QString SalesReturnOperations::generateSalesReturnInvoiceId() {
    return invoice_rows::nextNumber(m_db, InvoiceKind::SalesReturn);
}

Result<qint64> SalesReturnOperations::insertSalesReturnMasters(const Record& record) {
    return insertMasterOr(m_db, InvoiceKind::SalesReturn, record);
}

Result<void> SalesReturnOperations::insertSalesReturnDetails(const Record& record) {
    return insertDetailOr(m_db, InvoiceKind::SalesReturn, record);
}

// Reads the original sale's lines, not those of returns, so quantities returned earlier are not
// taken off the result.
Result<QuantityMap>
SalesReturnOperations::getSoldQuantitiesByInvoice(const QString& salesInvoiceId) {
    return quantitiesOf(m_db, InvoiceKind::Sales, salesInvoiceId,
                        QStringLiteral("Error getting sold quantities: "));
}

QString PurchaseReturnOperations::generatePurchaseReturnInvoiceId() {
    return invoice_rows::nextNumber(m_db, InvoiceKind::PurchaseReturn);
}

Result<qint64> PurchaseReturnOperations::insertPurchaseReturnMasters(const Record& record) {
    return insertMasterOr(m_db, InvoiceKind::PurchaseReturn, record);
}

Result<void> PurchaseReturnOperations::insertPurchaseReturnDetails(const Record& record) {
    return insertDetailOr(m_db, InvoiceKind::PurchaseReturn, record);
}

// The purchase side of the same lookup: what the original invoice bought, before any returns.
Result<QuantityMap>
PurchaseReturnOperations::getPurchasedQuantitiesByInvoice(const QString& purchaseInvoiceId) {
    return quantitiesOf(m_db, InvoiceKind::Purchase, purchaseInvoiceId,
                        QStringLiteral("Error getting purchased quantities: "));
}

Result<void> StockLedgerOperations::insertStockLedger(const Record& record) {
    return reported(QStringLiteral("Insert stock ledger failed: "),
                    [&] { invoice_rows::insertLedger(m_db, record); });
}

// Stores the payment row through invoice_rows. It does not call updateStatus, which is the method
// here that adds an amount to TotalPaid.
Result<qint64> PaymentOperations::insertPayment(const QString& flag, const QString& invoiceId,
                                                const QString& paymentDate,
                                                const QString& paymentMethod,
                                                const QString& paymentStatus, double paymentAmount,
                                                const QString& comments) {
    return reported(QStringLiteral("Insert payment failed: "), [&] {
        return invoice_rows::insertPayment(m_db, flag, invoiceId, paymentDate, paymentMethod,
                                           paymentStatus, paymentAmount, comments);
    });
}

} // namespace orvanta

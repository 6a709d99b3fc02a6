#pragma once

#include "db/db_row.h"
#include "db/failure.h"
#include "db/invoice_rows.h"

#include <QMap>

#include <optional>

namespace orvanta {

class DBHelper;

// Optional "yyyy-MM-dd" bounds of a master list; both include their whole day.
struct DateRange {
    std::optional<QString> startDate = std::nullopt;
    std::optional<QString> endDate = std::nullopt;
};

class InvoiceNumberOperations {
public:
    explicit InvoiceNumberOperations(DBHelper& db) : m_db(db) {}
    // Errors propagate. Nothing is reserved: two calls before an insert agree.
    QString generateSalesInvoiceId();
    QString generatePurchaseInvoiceId();

private:
    DBHelper& m_db;
};

// Sales and purchases share one shape; the kind picks tables and texts.
class InvoiceOperations {
public:
    InvoiceOperations(DBHelper& db, InvoiceKind kind) : m_db(db), m_kind(kind) {}
    Result<qint64> insertMasters(const Record& record);
    Result<void> insertDetails(const Record& record);
    // With an amount, it is added to TotalPaid.
    Result<void> updateStatus(const QString& invoiceId, const QString& status,
                              std::optional<double> totalPaid = std::nullopt);
    // Masters with the party's name, highest number first. Errors propagate.
    DbRows getMasters(const DateRange& range = {});
    // Lines with the product's current name, HSN code, unit, tax and discount.
    DbRows getDetailsByInvoiceId(const QString& invoiceId);

protected:
    DBHelper& m_db;
    InvoiceKind m_kind;
};

class SalesOperations : public InvoiceOperations {
public:
    explicit SalesOperations(DBHelper& db) : InvoiceOperations(db, InvoiceKind::Sales) {}
    Result<qint64> insertSalesMasters(const Record& r) { return insertMasters(r); }
    Result<void> insertSalesDetails(const Record& r) { return insertDetails(r); }
    Result<void> updateSalesStatus(const QString& id, const QString& status,
                                   std::optional<double> totalPaid = std::nullopt) {
        return updateStatus(id, status, totalPaid);
    }
    DbRows getSalesMasters(const DateRange& range = {}) { return getMasters(range); }
    DbRows getSalesDetailsByInvoiceId(const QString& id) { return getDetailsByInvoiceId(id); }
};

class PurchaseOperations : public InvoiceOperations {
public:
    explicit PurchaseOperations(DBHelper& db) : InvoiceOperations(db, InvoiceKind::Purchase) {}
    Result<qint64> insertPurchaseMasters(const Record& r) { return insertMasters(r); }
    Result<void> insertPurchaseDetails(const Record& r) { return insertDetails(r); }
    Result<void> updatePurchaseStatus(const QString& id, const QString& status,
                                      std::optional<double> totalPaid = std::nullopt) {
        return updateStatus(id, status, totalPaid);
    }
    DbRows getPurchaseMasters(const DateRange& range = {}) { return getMasters(range); }
    DbRows getPurchaseDetailsByInvoiceId(const QString& id) { return getDetailsByInvoiceId(id); }
};

// Product id to quantity on one invoice; the row read last wins.
using QuantityMap = QMap<qint64, double>;

class SalesReturnOperations {
public:
    explicit SalesReturnOperations(DBHelper& db) : m_db(db) {}
    QString generateSalesReturnInvoiceId();
    Result<qint64> insertSalesReturnMasters(const Record& record);
    Result<void> insertSalesReturnDetails(const Record& record);
    // A failure, after its console line, when any row cannot be read.
    Result<QuantityMap> getSoldQuantitiesByInvoice(const QString& salesInvoiceId);

private:
    DBHelper& m_db;
};

class PurchaseReturnOperations {
public:
    explicit PurchaseReturnOperations(DBHelper& db) : m_db(db) {}
    QString generatePurchaseReturnInvoiceId();
    Result<qint64> insertPurchaseReturnMasters(const Record& record);
    Result<void> insertPurchaseReturnDetails(const Record& record);
    Result<QuantityMap> getPurchasedQuantitiesByInvoice(const QString& purchaseInvoiceId);

private:
    DBHelper& m_db;
};

class StockLedgerOperations {
public:
    explicit StockLedgerOperations(DBHelper& db) : m_db(db) {}
    Result<void> insertStockLedger(const Record& record);

private:
    DBHelper& m_db;
};

class PaymentOperations {
public:
    explicit PaymentOperations(DBHelper& db) : m_db(db) {}
    // The new paymentId. An absent comment is stored as "".
    Result<qint64> insertPayment(const QString& flag, const QString& invoiceId,
                                 const QString& paymentDate, const QString& paymentMethod,
                                 const QString& paymentStatus, double paymentAmount,
                                 const QString& comments = QString());

private:
    DBHelper& m_db;
};

} // namespace orvanta

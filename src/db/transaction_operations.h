#pragma once

#include "db/db_row.h"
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
    // The new row id, or -1.
    qint64 insertMasters(const Record& record);
    bool insertDetails(const Record& record);
    // With an amount, it is added to TotalPaid.
    bool updateStatus(const QString& invoiceId, const QString& status,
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
    qint64 insertSalesMasters(const Record& r) { return insertMasters(r); }
    bool insertSalesDetails(const Record& r) { return insertDetails(r); }
    bool updateSalesStatus(const QString& id, const QString& status,
                           std::optional<double> totalPaid = std::nullopt) {
        return updateStatus(id, status, totalPaid);
    }
    DbRows getSalesMasters(const DateRange& range = {}) { return getMasters(range); }
    DbRows getSalesDetailsByInvoiceId(const QString& id) { return getDetailsByInvoiceId(id); }
};

class PurchaseOperations : public InvoiceOperations {
public:
    explicit PurchaseOperations(DBHelper& db) : InvoiceOperations(db, InvoiceKind::Purchase) {}
    qint64 insertPurchaseMasters(const Record& r) { return insertMasters(r); }
    bool insertPurchaseDetails(const Record& r) { return insertDetails(r); }
    bool updatePurchaseStatus(const QString& id, const QString& status,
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
    qint64 insertSalesReturnMasters(const Record& record);
    bool insertSalesReturnDetails(const Record& record);
    // Empty, after its console line, when any row cannot be read.
    QuantityMap getSoldQuantitiesByInvoice(const QString& salesInvoiceId);

private:
    DBHelper& m_db;
};

class PurchaseReturnOperations {
public:
    explicit PurchaseReturnOperations(DBHelper& db) : m_db(db) {}
    QString generatePurchaseReturnInvoiceId();
    qint64 insertPurchaseReturnMasters(const Record& record);
    bool insertPurchaseReturnDetails(const Record& record);
    QuantityMap getPurchasedQuantitiesByInvoice(const QString& purchaseInvoiceId);

private:
    DBHelper& m_db;
};

class StockLedgerOperations {
public:
    explicit StockLedgerOperations(DBHelper& db) : m_db(db) {}
    bool insertStockLedger(const Record& record);

private:
    DBHelper& m_db;
};

class PaymentOperations {
public:
    explicit PaymentOperations(DBHelper& db) : m_db(db) {}
    // The new paymentId, or -1. An absent comment is stored as "".
    qint64 insertPayment(const QString& flag, const QString& invoiceId, const QString& paymentDate,
                         const QString& paymentMethod, const QString& paymentStatus,
                         double paymentAmount, const QString& comments = QString());

private:
    DBHelper& m_db;
};

} // namespace orvanta

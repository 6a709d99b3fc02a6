#pragma once

#include "db/db_row.h"

#include <optional>

namespace orvanta {

class DBHelper;

// Money still owed on invoices. What is pending always follows from the payment
// rows of the invoice's side, never from TotalPaid.
class PartialPaymentOperations {
public:
    explicit PartialPaymentOperations(DBHelper& db) : m_db(db) {}

    // Invoices with something pending, newest first; empty on failure.
    DbRows getSalesPendingInvoices(std::optional<qint64> customerId = std::nullopt);
    DbRows getPurchasePendingInvoices(std::optional<qint64> supplierId = std::nullopt);
    DbRows getSalesPaymentHistory(const QString& invoiceNumber);
    DbRows getPurchasePaymentHistory(const QString& invoiceNumber);
    DbRows getReceivablePaymentReport();
    DbRows getPayablePaymentReport();
    // Errors propagate.
    DbRows getReceivableReportsSummary();
    DbRows getPayableReportsSummary();
    // Adds the amount to TotalPaid and sets "Paid", "Partial" or "Pending": 1, or 0.
    int updateSalesInvoicePayment(const QString& invoiceNumber, double amount);
    int updatePurchaseInvoicePayment(const QString& invoiceNumber, double amount);

private:
    DBHelper& m_db;
};

} // namespace orvanta

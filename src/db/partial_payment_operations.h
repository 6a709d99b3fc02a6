#pragma once

#include "db/db_row.h"
#include "db/failure.h"

#include <optional>

namespace orvanta {

class DBHelper;

// Which invoices with something pending to read, newest first.
struct PendingSelection {
    std::optional<qint64> partyId = {};        // one customer's or supplier's, or everyone's
    std::optional<QString> invoiceNumber = {}; // that invoice alone, while it is owing
    std::optional<DbRow> after = {};           // those after this row of an earlier page
    int limit = 0;                             // 0: every one
};

// Money still owed on invoices. What is pending always follows from the payment
// rows of the invoice's side, never from TotalPaid.
class PartialPaymentOperations {
public:
    explicit PartialPaymentOperations(DBHelper& db) : m_db(db) {}

    // Invoices with something pending, newest first.
    Result<DbRows> getSalesPendingInvoices(const PendingSelection& selection = {});
    Result<DbRows> getPurchasePendingInvoices(const PendingSelection& selection = {});
    Result<DbRows> getSalesPaymentHistory(const QString& invoiceNumber);
    Result<DbRows> getPurchasePaymentHistory(const QString& invoiceNumber);
    Result<DbRows> getReceivablePaymentReport();
    Result<DbRows> getPayablePaymentReport();
    // Errors propagate.
    DbRows getReceivableReportsSummary();
    DbRows getPayableReportsSummary();
    // Adds the amount to TotalPaid and sets "Paid", "Partial" or "Pending";
    // NotFound for an unknown invoice.
    Result<void> updateSalesInvoicePayment(const QString& invoiceNumber, double amount);
    Result<void> updatePurchaseInvoicePayment(const QString& invoiceNumber, double amount);

private:
    // Every payment of the view, newest first; the view name is the program's own.
    Result<DbRows> paymentReport(const QString& view);

    DBHelper& m_db;
};

} // namespace orvanta

#pragma once

#include "billing/invoice_payments.h"
#include "billing/payment_method.h"
#include "db/db_row.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;

namespace orvanta {

class FigureLabel;

class DBHelper;
class MessageBar;
class ReceiptActions;
class RowTableView;

// One saved sales or purchase invoice in its own window: its lines, totals and
// payment position (paid is the sum of its payment rows), a cash payment with
// change, the UPI code or card details, the reprinted invoice as PDF or print
// (and, for a sale, as a receipt),
// and a new bill of its kind opened inside the window.
class InvoiceDetailPage : public QWidget {
    Q_OBJECT
public:
    InvoiceDetailPage(DBHelper& db, PaymentSide side, const QString& invoiceNumber,
                      const QString& userName, qint64 userId, QWidget* parent = nullptr);

    const DbRow& invoiceRow() const { return m_invoiceRow; }
    bool isPaid() const { return m_isPaid; }
    // Back from a new bill to the invoice; false when the invoice is in view.
    bool closeNewBill();

private:
    QWidget* buildLines();
    QWidget* buildSummary();
    void loadLines();
    void refreshInvoice();
    void checkPaymentStatus();
    void showPaymentMethodDialog();
    // The amount taken by `method` ("Cash", "Card", "UPI"), then its payment.
    void showAmountDialog(double remaining, const QString& method);
    void pay(const QString& amountText, const QString& method);
    void generatePdf();
    void generatePrint();
    void printReceipt();
    void newBill();
    void showMessage(const QString& text, int milliseconds, bool error = false);

    DBHelper& m_db;
    PaymentSide m_side;
    QString m_invoiceNumber;
    QString m_userName;
    qint64 m_userId;
    DbRow m_invoiceRow;
    PaymentPosition m_position;
    bool m_isPaid = false;
    QString m_paymentMethod = paymentMethodText(PaymentMethod::Cash);

    QWidget* m_details;
    QPointer<QWidget> m_newBill; // a new bill over the details, while it is open
    RowTableView* m_lines = nullptr;
    QLabel* m_linesError = nullptr;
    FigureLabel* m_subTotal = nullptr;
    FigureLabel* m_tax = nullptr;
    FigureLabel* m_discount = nullptr;
    FigureLabel* m_total = nullptr;
    FigureLabel* m_date = nullptr;
    FigureLabel* m_totalAmount = nullptr;
    FigureLabel* m_amountPaid = nullptr;
    FigureLabel* m_balance = nullptr;
    FigureLabel* m_status = nullptr;
    FigureLabel* m_party = nullptr;
    QPushButton* m_pay = nullptr;
    MessageBar* m_messages;
    ReceiptActions* m_receipts = nullptr;
};

} // namespace orvanta

#pragma once

#include "billing/invoice_payments.h"
#include "billing/party_search.h"
#include "db/db_row.h"

#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace orvanta {

class FigureLabel;
class PartyPickerField;

class DBHelper;
class MessageBar;
class RowTableView;

// The invoices of one side still owed, optionally of one party; the chosen
// invoice's figures and payment history; a part payment with its mode and a
// comment. Receivables (customers) and Payable (suppliers) are this screen.
// Payments go through InvoicePayments, so a payment above the balance, an
// unreadable or non-positive amount is refused with a message.
// "Reports" pushes the side's payment reports on the screen's own navigation
// area; at 800 pixels or less the panels stack in one scrolling column.
class PendingPaymentsPage : public QWidget {
    Q_OBJECT
public:
    PendingPaymentsPage(DBHelper& db, PaymentSide side, std::function<void()> close,
                        QWidget* parent = nullptr);

    void refreshAllData();
    // Escape: back from a page pushed on the screen's navigation area, or close.
    void goBackOrClose();

private:
    static constexpr int kPageSize = 50;

    // The filter's parties, "All …" first when nothing is typed.
    QList<Party> findFilterParties(const QString& text, int limit, int offset) const;
    Party allParties() const;
    void loadPaymentList();
    void loadPaymentHistory(const QString& invoiceNumber);
    void makePayment();
    void presentPage(QWidget* page);
    void goBack();
    void selectRow(int row);
    void showSelection();
    QString partyNameColumn() const;

    DBHelper& m_db;
    PaymentSide m_side;
    std::function<void()> m_close;
    DbRow m_selected; // empty when nothing is selected
    PartyPickerField* m_filter;
    RowTableView* m_list;
    RowTableView* m_history;
    QLabel* m_historyTitle;
    FigureLabel* m_invoiceNo;
    FigureLabel* m_party;
    FigureLabel* m_total;
    FigureLabel* m_balance;
    FigureLabel* m_paid;
    FigureLabel* m_status;
    QLineEdit* m_amount;
    QComboBox* m_mode;
    QLineEdit* m_comments;
    QPushButton* m_pay;
    MessageBar* m_messages;
    QStackedWidget* m_navigation;
};

} // namespace orvanta

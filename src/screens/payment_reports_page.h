#pragma once

#include "billing/payment_report.h"

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QToolButton;

namespace orvanta {

class DBHelper;
class ResponsivePanels;
class RowTableView;

// The receivables or payables report of one side: the per-party summary with its
// search and count beside the payment history with its running balances. Rules
// and reads live in PaymentReport; this page only shows them. Reached from the
// pending-invoice screen, which hands it the back action.
class PaymentReportsPage : public QWidget {
    Q_OBJECT
public:
    PaymentReportsPage(DBHelper& db, PaymentSide side, std::function<void()> back,
                       QWidget* parent = nullptr);

private:
    void loadAllData();
    void handleInvoiceSelected(int row);
    void filterPaymentHistory(const QString& text);
    void clearFilters();
    void showSummary();
    void showHistory();
    QString historyConsoleTitle() const;

    PaymentReport m_report;
    std::function<void()> m_back;
    bool m_loaded = false;
    QToolButton* m_backButton;
    QLineEdit* m_summarySearch;
    QLabel* m_count;
    RowTableView* m_summary;
    QLineEdit* m_historySearch;
    RowTableView* m_history;
    ResponsivePanels* m_panels;
};

} // namespace orvanta

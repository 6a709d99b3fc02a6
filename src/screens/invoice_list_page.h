#pragma once

#include "billing/invoice_payments.h"
#include "db/db_row.h"

#include <QDateTime>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace orvanta {

class DBHelper;
class MessageBar;
class RowTableView;

// "Sales Pending" and "Purchase Pending": the invoices of one side in a date
// range, one table per status group (a sale paid at the counter is left out),
// each read a page at a time as it is scrolled. Choosing an invoice opens its
// detail window and closes the list.
class InvoiceListPage : public QWidget {
    Q_OBJECT
public:
    using OpenInvoice = std::function<void(const QString& invoiceNumber)>;
    InvoiceListPage(DBHelper& db, PaymentSide side, OpenInvoice openInvoice,
                    std::function<void()> close, QWidget* parent = nullptr);

    QDateTime rangeStart() const { return m_start; }
    QDateTime rangeEnd() const { return m_end; }
    // A picked range: whole days from midnight; a start after the end is
    // refused with a message and the list stays as it was.
    void setDateRange(const QDate& start, const QDate& end);
    void loadInvoices();

private:
    void selectDateRange();
    void openInvoice(const DbRow& row);
    QWidget* groupView(const QString& key, qint64 count);
    QString rangeText() const;

    DBHelper& m_db;
    PaymentSide m_side;
    OpenInvoice m_openInvoice;
    std::function<void()> m_close;
    QDateTime m_start;
    QDateTime m_end;
    QPushButton* m_rangeButton;
    QLabel* m_empty;
    QWidget* m_groups;
    QVBoxLayout* m_groupsLayout;
    MessageBar* m_messages;
};

} // namespace orvanta

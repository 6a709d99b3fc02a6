#pragma once

#include "screens/return_entry_screen.h"

class QPushButton;

namespace orvanta {

class ReceiptActions;

// Goods a customer brings back (credit note): the customer (the walk-in "Cash" by
// default), one of the customer's sales invoices, its products up to what is
// left to return; saving raises stock on each line's own link. A saved
// credit note prints as a receipt with "Print Receipt (F8)".
class SalesReturnPageSimple : public ReturnEntryScreen {
    Q_OBJECT
public:
    SalesReturnPageSimple(DBHelper& db, const QString& userName, qint64 userId,
                          std::function<void()> close = {}, QWidget* parent = nullptr);

protected:
    void billCleared(const QList<QVariant>& returned) override;
    void rendered() override;

private:
    void selectDefaultCustomer();
    void printReceipt();

    QString m_userName;
    ReceiptActions* m_receipts = nullptr;
    QPushButton* m_printReceipt = nullptr;
};

} // namespace orvanta

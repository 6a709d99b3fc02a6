#pragma once

#include "screens/return_entry_screen.h"

namespace orvanta {

// Goods a customer brings back (credit note): the customer (the walk-in "Cash" by
// default), one of the customer's sales invoices, its products up to what is
// left to return; saving raises stock on each line's own link.
class SalesReturnPageSimple : public ReturnEntryScreen {
    Q_OBJECT
public:
    SalesReturnPageSimple(DBHelper& db, const QString& userName, qint64 userId,
                          std::function<void()> close = {}, QWidget* parent = nullptr);

protected:
    QList<StandardDropdown::Item> readParties() override;
    void billCleared(const QList<QVariant>& returned) override;

private:
    void selectDefaultCustomer();

    DbRows m_customers;
};

} // namespace orvanta

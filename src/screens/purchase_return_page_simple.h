#pragma once

#include "screens/return_entry_screen.h"

namespace orvanta {

// Goods sent back to a supplier (debit note): an active supplier, one of its
// purchase invoices, that invoice's products up to what is left to return and
// what is in stock; saving lowers stock on each line's own link.
class PurchaseReturnPageSimple : public ReturnEntryScreen {
    Q_OBJECT
public:
    PurchaseReturnPageSimple(DBHelper& db, const QString& userName, qint64 userId,
                             std::function<void()> close = {}, QWidget* parent = nullptr);

protected:
    void billCleared(const QList<QVariant>& returned) override;
};

} // namespace orvanta

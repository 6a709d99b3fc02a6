#include "screens/purchase_return_page_simple.h"

#include "db/db_helper.h"
#include "db/master_data_operations.h"

namespace orvanta {

PurchaseReturnPageSimple::PurchaseReturnPageSimple(DBHelper& db, const QString& userName,
                                                   qint64 userId, std::function<void()> close,
                                                   QWidget* parent)
    : ReturnEntryScreen(db, InvoiceKind::PurchaseReturn, userName, userId, std::move(close),
                        {QStringLiteral("Supplier"), QStringLiteral("Select supplier first"),
                         QStringLiteral("Please select a supplier first"),
                         QStringLiteral("Purchase Summary"), QStringLiteral("Select Product")},
                        QStringLiteral("Purchase Invoice"), parent) {
    setObjectName(QStringLiteral("purchaseReturnPage"));
    build();
    refreshParties();
    render();
}

QList<StandardDropdown::Item> PurchaseReturnPageSimple::readParties() {
    return activeSupplierItems(db());
}

void PurchaseReturnPageSimple::billCleared(const QList<QVariant>& returned) {
    Q_UNUSED(returned);
    chooseParty(QVariant());
}

} // namespace orvanta

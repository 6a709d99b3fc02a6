/*
 * Sets up ReturnEntryScreen for goods returned against purchase invoices, supplying the supplier
 * wording and the invoice kind, and resets the supplier in its billCleared() hook.
 */
#include "screens/purchase_return_page_simple.h"

#include "db/db_helper.h"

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
    render();
}

void PurchaseReturnPageSimple::billCleared(const QList<QVariant>& returned) {
    Q_UNUSED(returned);
    // A default Party replaces the chosen supplier whatever was returned, so the list of returned
    // items has no part in it.
    chooseParty(Party());
}

} // namespace orvanta

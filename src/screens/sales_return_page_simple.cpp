#include "screens/sales_return_page_simple.h"

#include "db/db_helper.h"
#include "db/master_data_operations.h"

namespace orvanta {

SalesReturnPageSimple::SalesReturnPageSimple(DBHelper& db, const QString& userName, qint64 userId,
                                             std::function<void()> close, QWidget* parent)
    : ReturnEntryScreen(db, InvoiceKind::SalesReturn, userName, userId, std::move(close),
                        {QStringLiteral("Customer"), QStringLiteral("Select customer first"),
                         QStringLiteral("Please select a customer first"),
                         QStringLiteral("Sales Summary"), QStringLiteral("Select Product")},
                        QStringLiteral("Sales Invoice"), parent) {
    setObjectName(QStringLiteral("salesReturnPage"));
    build();
    selectDefaultCustomer();
}

void SalesReturnPageSimple::selectDefaultCustomer() {
    refreshParties();
    chooseParty(walkInCustomerOrFirst(m_customers));
    render();
}

QList<StandardDropdown::Item> SalesReturnPageSimple::readParties() {
    m_customers = CustomerOperations(db()).getAllCustomer();
    return customerItems(m_customers);
}

void SalesReturnPageSimple::billCleared(const QList<QVariant>& returned) {
    Q_UNUSED(returned);
    selectDefaultCustomer();
}

} // namespace orvanta

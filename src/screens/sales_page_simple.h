#pragma once

#include "billing/saleable_products.h"
#include "screens/bill_entry_screen.h"

namespace orvanta {

// The sales counter: pick the customer (the default one is preselected), scan
// or search products, adjust quantities against the live stock, watch the
// totals, save, take payment and print the invoice.
class SalesPageSimple : public BillEntryScreen {
    Q_OBJECT
public:
    SalesPageSimple(DBHelper& db, const QString& userName, qint64 userId,
                    std::function<void()> close = {}, QWidget* parent = nullptr);

    const SaleableProducts& saleable() const { return m_saleable; }

protected:
    QList<StandardDropdown::Item> readParties() override;
    const ProductCatalogue* catalogue() const override { return &m_saleable; }
    void showProductList() override;
    void navigateToPartyPage() override;
    void billCleared(const QList<QVariant>& sold) override;

private:
    void loadInitialData();
    void selectDefaultCustomer();
    std::optional<double> availableStock(const QVariant& productId);

    DbRows m_customers;
    SaleableProducts m_saleable{db()};
};

} // namespace orvanta

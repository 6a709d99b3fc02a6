#pragma once

#include "billing/saleable_products.h"
#include "screens/bill_entry_screen.h"

namespace orvanta {

// Purchase entry: choose an active supplier, add that supplier's products at
// their purchase prices, save (stock rises on each line's own link), pay in
// full and print the purchase invoice.
class PurchasePageSimple : public BillEntryScreen {
    Q_OBJECT
public:
    PurchasePageSimple(DBHelper& db, const QString& userName, qint64 userId,
                       std::function<void()> close = {}, QWidget* parent = nullptr);

    // "Save", the save icon and F2; the controller's own checks apply.
    void savePurchase() { save(); }
    const ProductRows& supplierProducts() const { return m_supplierProducts; }

protected:
    const ProductCatalogue* catalogue() const override { return &m_supplierProducts; }
    void showProductList() override;
    void navigateToPartyPage() override;
    void partyChanged() override;
    void lineClicked(int row) override { editQuantity(row); }

private:
    ProductRows m_supplierProducts;
};

} // namespace orvanta

#pragma once

#include "billing/saleable_products.h"
#include "documents/receipt_output.h"
#include "screens/bill_entry_screen.h"

#include <optional>

class QPushButton;

namespace orvanta {

class ReceiptActions;

// The sales counter: pick the customer (the default one is preselected), scan
// or search products, adjust quantities against the live stock, watch the
// totals, save, take payment and print the invoice. A paid bill's receipt
// goes to the receipt printer behind the window when the settings say so;
// "Print Receipt (F8)" prints the last paid bill's again.
class SalesPageSimple : public BillEntryScreen {
    Q_OBJECT
public:
    SalesPageSimple(DBHelper& db, const QString& userName, qint64 userId,
                    std::function<void()> close = {}, QWidget* parent = nullptr);

    const SaleableProducts& saleable() const { return m_saleable; }
    QPushButton* printReceiptButton() const { return m_printReceipt; }

protected:
    const ProductCatalogue* catalogue() const override { return &m_saleable; }
    void showProductList() override;
    void navigateToPartyPage() override;
    void billCleared(const QList<QVariant>& sold) override;
    void billPaid(const BillDocumentSource& paid) override;

private:
    void loadInitialData();
    void selectDefaultCustomer();
    std::optional<double> availableStock(const QVariant& productId);
    void printLastReceipt();

    SaleableProducts m_saleable{db()};
    QString m_userName;
    ReceiptActions* m_receipts;
    QPushButton* m_printReceipt;
    std::optional<ReceiptJob> m_lastReceipt; // the last paid bill, as its receipt printed
};

} // namespace orvanta

#pragma once

#include "billing/return_catalogue.h"
#include "screens/bill_entry_screen.h"

#include <optional>

namespace orvanta {

class InvoicePickerField;

// What the two return screens share: the party's invoice the goods come back
// against (a field listing the party's invoices from the database as it is
// entered and typed in; it takes a number only when it equals one of them), the
// products offered (that invoice's lines at the prices they were billed at;
// before an invoice, the product details searched in the database, one
// supplier's on a purchase return) and the quantity caption of what is left to
// return. Opening reads neither invoices nor products. No payment.
class ReturnEntryScreen : public BillEntryScreen {
    Q_OBJECT
public:
    ~ReturnEntryScreen() override;

    InvoicePickerField* invoiceField() const { return m_invoice; }
    // "Save", the save icon and, where the screen has it, F2.
    void saveReturn() { save(); }

protected:
    ReturnEntryScreen(DBHelper& db, InvoiceKind kind, const QString& userName, qint64 userId,
                      std::function<void()> close, const Texts& texts, const QString& invoiceLabel,
                      QWidget* parent);

    const ProductCatalogue* catalogue() const override;
    void showProductList() override;
    void navigateToPartyPage() override {}
    void partyChanged() override;
    void lineClicked(int row) override { editQuantity(row); }
    QWidget* headExtra(QWidget* head) override;
    QString quantityCaption(int row) const override;
    void rendered() override;

    void chooseInvoice(const QString& typed);
    void loadProducts();

private:
    QString m_invoiceLabel;
    InvoicePickerField* m_invoice = nullptr;
    ReturnCatalogue m_products;                   // the chosen invoice's
    std::optional<ProductDetailsSearch> m_search; // before an invoice, with a party
};

} // namespace orvanta

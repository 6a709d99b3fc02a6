#pragma once

#include "billing/saleable_products.h"
#include "screens/bill_entry_screen.h"

class QCompleter;
class QLineEdit;
class QStringListModel;

namespace orvanta {

// The products a return offers, and for a barcode not among them while an
// invoice is chosen, the product it belongs to: adding that one is refused
// with a message naming the invoice rather than passing in silence.
class ReturnCatalogue : public ProductRows {
public:
    ReturnCatalogue() = default;
    ReturnCatalogue(DbRows rows, const DBHelper* db) : ProductRows(std::move(rows), {}), m_db(db) {}
    std::optional<DbRow> byBarcode(const QString& code) const override;

private:
    const DBHelper* m_db = nullptr; // set while an invoice is chosen
};

// What the two return screens share: the party's invoice the goods come back
// against (an auto-complete field that takes a number only when it equals one
// of the party's invoices), the products offered (that invoice's lines at the
// prices they were billed at; before an invoice, the products the kind reads)
// and the quantity caption of what is left to return. No payment.
class ReturnEntryScreen : public BillEntryScreen {
    Q_OBJECT
public:
    QLineEdit* invoiceField() const { return m_invoice; }
    const ReturnCatalogue& offeredProducts() const { return m_products; }
    // "Save", the save icon and, where the screen has it, F2.
    void saveReturn() { save(); }

protected:
    ReturnEntryScreen(DBHelper& db, InvoiceKind kind, const QString& userName, qint64 userId,
                      std::function<void()> close, const Texts& texts, const QString& invoiceLabel,
                      QWidget* parent);

    // The products offered while no invoice is chosen.
    virtual DbRows readProductsWithoutInvoice() = 0;

    const ProductCatalogue* catalogue() const override { return &m_products; }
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
    QLineEdit* m_invoice = nullptr;
    QStringListModel* m_invoiceNumbers = nullptr;
    QCompleter* m_completer = nullptr;
    ReturnCatalogue m_products;
};

} // namespace orvanta

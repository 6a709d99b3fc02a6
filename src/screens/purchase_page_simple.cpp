/*
 * Takes purchase entries for one supplier at a time on top of BillEntryScreen. When the party
 * changes, partyChanged() reads that supplier's products into m_supplierProducts, which
 * catalogue() exposes and showProductList() offers for picking. A picked row goes to addProduct(),
 * so the list has to match the bill's party before the dialog opens.
 */
#include "screens/purchase_page_simple.h"

#include "billing/money.h"
#include "db/db_helper.h"
#include "db/failure.h"
#include "db/master_data_operations.h"
#include "documents/number_text.h"
#include "screens/supplier.h"
#include "widgets/confirm_dialog.h"
#include "widgets/product_list_dialog.h"

namespace orvanta {

PurchasePageSimple::PurchasePageSimple(DBHelper& db, const QString& userName, qint64 userId,
                                       std::function<void()> close, QWidget* parent)
    : BillEntryScreen(db, InvoiceKind::Purchase, userName, userId, std::move(close),
                      {QStringLiteral("Supplier"), QStringLiteral("Select supplier first"),
                       QStringLiteral("Please select a supplier first"),
                       QStringLiteral("Invoice Items"), QStringLiteral("Select Product")},
                      {}, parent) {
    setObjectName(QStringLiteral("purchasePage"));
    build();
    render();
}

void PurchasePageSimple::partyChanged() {
    if (!bill().hasParty()) {
        m_supplierProducts = ProductRows();
        return;
    }
    Result<ProductRows> products =
        capture(QStringLiteral("The supplier's products could not be read"),
                [this] { return readSupplierProducts(db(), bill().partyId()); });
    if (!products) {
        showFailure(products.error());
        // Emptied on failure too, so the previous supplier's products cannot be added to this
        // bill; showProductList() then answers with its no-products message.
        m_supplierProducts = ProductRows();
        return;
    }
    m_supplierProducts = std::move(*products);
}

void PurchasePageSimple::showProductList() {
    if (m_supplierProducts.rows().isEmpty()) {
        showMessage(QStringLiteral("No products found for this supplier"));
        return;
    }
    ProductListDialog::Columns columns{
        [this](const DbRow& row) -> std::pair<QString, bool> {
            // A product without a stock figure counts as 0. The flag tests the unrounded value:
            // 0.4 is not flagged although the text has no decimals, while 0 and -2 are.
            const double stock =
                m_supplierProducts.stockOf(row.value(QStringLiteral("productId"))).value_or(0.0);
            return {formatFixed(stock, 0), stock <= 0};
        },
        [](const DbRow& row) {
            // The selling price stands in only when the purchase price is null; a stored purchase
            // price of 0 is kept.
            QVariant price = row.value(QStringLiteral("purchasePrice"));
            if (price.isNull())
                price = row.value(QStringLiteral("sellingPrice"));
            return price.isNull() ? QStringLiteral("0") : price.toString();
        }};
    focusScanAfter(ProductListDialog::ask(this, QStringLiteral("Select Product"),
                                          m_supplierProducts, columns,
                                          [this](const DbRow& row) { addProduct(row); }));
}

void PurchasePageSimple::navigateToPartyPage() {
    openPartyPage(QStringLiteral("Supplier"), [this](std::function<void()> close) {
        return new SupplierPage(db(), std::move(close), [this] { refreshParties(); });
    });
}

} // namespace orvanta

#include "screens/purchase_page_simple.h"

#include "billing/money.h"
#include "db/db_error.h"
#include "db/db_helper.h"
#include "db/master_data_operations.h"
#include "documents/number_text.h"
#include "platform/console.h"
#include "screens/supplier.h"
#include "widgets/confirm_dialog.h"
#include "widgets/product_list_dialog.h"

namespace orvanta {

namespace {

// The columns a purchase line and the product list need, one supplier's links.
const QString kSupplierProducts = QStringLiteral(
    "SELECT productId, productName, barCodeNumber, purchasePrice, sellingPrice, mrp, "
    "taxPercentage, cessPercentage, taxId, discountPercentage, discountId, uom, "
    "productSupplierId, HSNCode, nonStock, supplierId FROM productDetails WHERE supplierId = ?");

} // namespace

PurchasePageSimple::PurchasePageSimple(DBHelper& db, const QString& userName, qint64 userId,
                                       std::function<void()> close, QWidget* parent)
    : BillEntryScreen(db, InvoiceKind::Purchase, userName, userId, std::move(close),
                      {QStringLiteral("Supplier"), QStringLiteral("Select supplier first"),
                       QStringLiteral("Please select a supplier first"),
                       QStringLiteral("Invoice Items"), QStringLiteral("Select Product")},
                      {}, parent) {
    setObjectName(QStringLiteral("purchasePage"));
    build();
    refreshParties();
    render();
}

QList<StandardDropdown::Item> PurchasePageSimple::readParties() {
    return activeSupplierItems(db());
}

void PurchasePageSimple::partyChanged() {
    if (!bill().hasParty()) {
        m_supplierProducts = ProductRows();
        return;
    }
    try {
        const DbRows rows = db().query(kSupplierProducts, {bill().partyId()});
        QHash<qint64, double> stock;
        for (const DbRow& row : db().query(
                 QStringLiteral(
                     "SELECT i.productId, i.currentStock FROM inventory i JOIN productSupplier ps "
                     "ON ps.productId = i.productId WHERE ps.supplierId = ? "
                     "ORDER BY i.productId, i.inventoryId"),
                 {bill().partyId()})) {
            const qint64 id = row.value(QStringLiteral("productId")).toLongLong();
            if (!stock.contains(id))
                stock.insert(id, realOf(row.value(QStringLiteral("currentStock"))));
        }
        m_supplierProducts = ProductRows(rows, stock);
    } catch (const std::exception& e) {
        console(QStringLiteral("Error loading supplier products: ") + errorText(e));
        m_supplierProducts = ProductRows();
    }
}

void PurchasePageSimple::showProductList() {
    if (m_supplierProducts.rows().isEmpty()) {
        showMessage(QStringLiteral("No products found for this supplier"));
        return;
    }
    ProductListDialog::Columns columns{
        [this](const DbRow& row) -> std::pair<QString, bool> {
            const double stock =
                m_supplierProducts.stockOf(row.value(QStringLiteral("productId"))).value_or(0.0);
            return {formatFixed(stock, 0), stock <= 0};
        },
        [](const DbRow& row) {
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

/*
 * Runs a sales counter on top of BillEntryScreen, which is handed the labels and a stock lookup
 * here. Construction builds the screen, adds a receipt button with an F8 shortcut, then picks a
 * starting customer. When a bill is paid, billPaid turns it into a receipt job and keeps it in
 * m_lastReceipt, so printLastReceipt can repeat it without going back to the bill. Clearing a bill
 * puts the starting customer back for the next sale.
 */
#include "screens/sales_page_simple.h"

#include "billing/money.h"
#include "billing/payment_method.h"
#include "db/db_error.h"
#include "db/db_helper.h"
#include "db/master_data_operations.h"
#include "db/product_operations.h"
#include "documents/number_text.h"
#include "platform/console.h"
#include "screens/customer.h"
#include "widgets/bill_totals_panel.h"
#include "widgets/confirm_dialog.h"
#include "widgets/product_list_dialog.h"
#include "widgets/receipt_actions.h"

#include <QPushButton>
#include <QShortcut>

namespace orvanta {

// The stock lookup given to the base captures this before the fields of this class exist. That
// works because availableStock reads through db() and uses none of those fields.
SalesPageSimple::SalesPageSimple(DBHelper& db, const QString& userName, qint64 userId,
                                 std::function<void()> close, QWidget* parent)
    : BillEntryScreen(
          db, InvoiceKind::Sales, userName, userId, std::move(close),
          {QStringLiteral("Customer"), QStringLiteral("Select customer first"),
           QStringLiteral("Please select a customer first"), QStringLiteral("Invoice Items"),
           QStringLiteral("All Products")},
          [this](const QVariant& productId) { return availableStock(productId); }, parent) {
    setObjectName(QStringLiteral("salesPage"));
    m_userName = userName;
    build();
    m_receipts = new ReceiptActions(this, messageBar());
    m_printReceipt = totalsPanel()->addButton(QStringLiteral("Print Receipt (F8)"),
                                              QStringLiteral("printReceiptButton"));
    m_printReceipt->setEnabled(false);
    connect(m_printReceipt, &QPushButton::clicked, this, &SalesPageSimple::printLastReceipt);
    auto* key = new QShortcut(QKeySequence(Qt::Key_F8), this);
    // F8 reacts only while the focus is on this page or one of its children, so another page can
    // use the same key.
    key->setContext(Qt::WidgetWithChildrenShortcut);
    connect(key, &QShortcut::activated, this, &SalesPageSimple::printLastReceipt);
    loadInitialData();
}

void SalesPageSimple::billPaid(const BillDocumentSource& paid) {
    // The bill is saved and paid whatever happens to its receipt.
    try {
        ReceiptExtras extras;
        extras.salesman = m_userName;
        extras.paymentMethod = paymentMethodText(controller().paymentMethod());
        m_lastReceipt =
            receiptJobFor(buildBillDocument(db(), InvoiceKind::Sales, paid), extras, true);
    } catch (const std::exception& e) {
        // Dropping the old job stops F8 from printing the previous bill's receipt in place of this
        // one.
        m_lastReceipt.reset();
        showMessage(QStringLiteral("Receipt not printed: ") + errorText(e), 4000);
        return;
    }
    m_printReceipt->setEnabled(true);
    // The job is kept whether or not it prints now, so F8 also works with automatic printing
    // switched off.
    if (m_lastReceipt->printer.autoPrint)
        m_receipts->print(*m_lastReceipt, false);
    // A reprint never opens the drawer again.
    m_lastReceipt->kickDrawer = false;
}

void SalesPageSimple::printLastReceipt() {
    // The F8 shortcut stays active while the button is disabled, so the missing job has to be
    // caught here.
    if (!m_lastReceipt)
        return;
    // The settings may have changed since the bill was paid.
    const Settings::ReceiptPrinterValues printer = Settings::receiptPrinterValues();
    // Only the printer settings are renewed; the lines, salesman and payment method stay as they
    // were at payment.
    m_lastReceipt->printer = printer;
    m_receipts->print(*m_lastReceipt, true);
    focusScanSoon();
}

void SalesPageSimple::loadInitialData() {
    selectDefaultCustomer();
}

void SalesPageSimple::selectDefaultCustomer() {
    chooseParty(walkInCustomerOrFirst());
    render();
}

// Keeps "none" and "unknown" apart: a product without an inventory record gives 0.0, a failed
// query gives nullopt.
std::optional<double> SalesPageSimple::availableStock(const QVariant& productId) {
    try {
        const DbRows records = InventoryOperations(db()).getInventoryByProductId(productId);
        return records.isEmpty() ? 0.0
                                 : realOf(records.first().value(QStringLiteral("currentStock")));
    } catch (const std::exception& e) {
        console(QStringLiteral("Stock check failed: ") + errorText(e));
        return std::nullopt;
    }
}

void SalesPageSimple::billCleared(const QList<QVariant>& sold) {
    // The catalogue reads stock when asked, so nothing is reloaded here.
    Q_UNUSED(sold);
    selectDefaultCustomer();
}

void SalesPageSimple::showProductList() {
    // Returns the stock text and whether to warn. A non-stock product never warns, a stock of 0
    // warns, and an unknown stock shows "N/A" and warns too.
    auto stockOf = [this](const DbRow& row) -> std::pair<QString, bool> {
        if (row.value(QStringLiteral("nonStock")).toLongLong() == 1)
            return {QStringLiteral("Non-Stock"), false};
        const auto stock = m_saleable.stockOf(row.value(QStringLiteral("productId")));
        return {stock ? formatFixed(*stock, 0) : QStringLiteral("N/A"), !stock || *stock <= 0};
    };
    ProductListDialog::Columns columns{
        stockOf, [](const DbRow& row) {
            const QVariant price = row.value(QStringLiteral("sellingPrice"));
            return price.isNull() ? QStringLiteral("0") : price.toString();
        }};
    focusScanAfter(ProductListDialog::ask(
        this, QStringLiteral("All Products"), m_saleable, columns,
        [this, stockOf](const DbRow& row) {
            const auto [text, low] = stockOf(row);
            // The warning does not block the choice; addProduct gets the row either way.
            if (low)
                showMessage(QStringLiteral("Warning: %1 has low/zero stock "
                                           "(Available: %2)")
                                .arg(row.value(QStringLiteral("productName")).toString(), text),
                            2000);
            addProduct(row);
        }));
}

void SalesPageSimple::navigateToPartyPage() {
    openPartyPage(QStringLiteral("Customer"), [this](std::function<void()> close) {
        return new CustomerPage(db(), std::move(close), [this] { refreshParties(); });
    });
}

} // namespace orvanta

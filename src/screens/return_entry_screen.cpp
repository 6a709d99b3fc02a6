/*
 * Handles the origin invoice of a return and the products it allows. Choosing a party empties the
 * invoice field and reloads the products; choosing an invoice passes the number to the bill,
 * reloads the products and renders again. loadProducts keeps either m_products or m_search filled
 * to suit, and catalogue picks between them. The screen's own widget, the invoice field, exists
 * only once headExtra has run, so the hooks test for it.
 */
#include "screens/return_entry_screen.h"

#include "db/db_error.h"
#include "db/db_helper.h"
#include "documents/number_text.h"
#include "platform/console.h"
#include "widgets/invoice_picker_field.h"
#include "widgets/product_list_dialog.h"
#include "widgets/product_scan_field.h"
#include "widgets/styles.h"

#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace orvanta {

ReturnEntryScreen::ReturnEntryScreen(DBHelper& db, InvoiceKind kind, const QString& userName,
                                     qint64 userId, std::function<void()> close, const Texts& texts,
                                     const QString& invoiceLabel, QWidget* parent)
    : BillEntryScreen(db, kind, userName, userId, std::move(close), texts, {}, parent),
      m_invoiceLabel(invoiceLabel) {}

ReturnEntryScreen::~ReturnEntryScreen() {
    // Closing the window takes the focus from a typed-in invoice field, whose
    // editingFinished would then reach a screen half torn down.
    if (m_invoice)
        m_invoice->disconnect(this);
}

// Gives the invoice's lines once there is an invoice, otherwise the database search. Without a
// party there is no search, and the empty m_products stands in, so the result is not null.
// loadProducts replaces what it points to, so it should not be kept across that call.
const ProductCatalogue* ReturnEntryScreen::catalogue() const {
    if (controller().returnable().hasInvoice() || !m_search)
        return &m_products;
    return &*m_search;
}

QWidget* ReturnEntryScreen::headExtra(QWidget* head) {
    auto* box = new QWidget(head);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    auto* caption = new QLabel(m_invoiceLabel, box);
    Styles::styleText(caption, Styles::captionText(), 10);
    const bool sales = controller().kind() == InvoiceKind::SalesReturn;
    m_invoice = new InvoicePickerField(
        this, sales ? QStringLiteral("Sales invoices") : QStringLiteral("Purchase invoices"), box);
    m_invoice->setObjectName(QStringLiteral("originInvoiceField"));
    m_invoice->setAccessibleName(m_invoiceLabel);
    m_invoice->setPlaceholderText(QStringLiteral("🔍 ") + m_invoiceLabel);
    m_invoice->setMinimumHeight(40);
    // A failed lookup is logged and gives an empty list, which keeps the exception out of the
    // field's event handling.
    m_invoice->setSearch([this](const QString& text, int limit, int offset) {
        try {
            return controller().partyInvoices(text, limit, offset);
        } catch (const std::exception& e) {
            console(QStringLiteral("Error loading invoices: ") + errorText(e));
            return QList<PartyInvoice>();
        }
    });
    layout->addWidget(caption);
    layout->addWidget(m_invoice);
    // Picking from the list and leaving the field both end in chooseInvoice, which ignores a
    // number that is already the bill's.
    connect(m_invoice, &InvoicePickerField::invoiceChosen, this, &ReturnEntryScreen::chooseInvoice);
    connect(m_invoice, &QLineEdit::editingFinished, this,
            [this] { chooseInvoice(m_invoice->text()); });
    return box;
}

// The invoice belonged to the former party, so its number is removed before the products are
// loaded for the new one.
void ReturnEntryScreen::partyChanged() {
    if (m_invoice)
        m_invoice->clear();
    loadProducts();
}

// Takes a number from the list or the keyboard. A repeat of the current number is dropped, so
// leaving the field does not reload the products; empty text goes on to the bill even when no
// invoice is set.
void ReturnEntryScreen::chooseInvoice(const QString& typed) {
    if (typed.trimmed() == bill().originInvoiceId() && !typed.trimmed().isEmpty())
        return;
    if (!bill().chooseOriginInvoice(typed)) {
        // The bill refused the number, so the field goes back to the invoice the bill still holds.
        m_invoice->setText(bill().originInvoiceId());
        return;
    }
    // Removes spaces typed around an accepted number: " 1042 " becomes "1042".
    if (bill().originInvoiceId() == typed.trimmed())
        m_invoice->setText(bill().originInvoiceId());
    loadProducts();
    render();
    if (!bill().originInvoiceId().isEmpty())
        focusScanSoon();
}

// Chooses the source of products: the invoice's returnable rows, a database search when there is
// only a party, or nothing without either. The source not in use is emptied.
void ReturnEntryScreen::loadProducts() {
    const bool sales = bill().kind() == InvoiceKind::SalesReturn;
    try {
        if (bill().returnable().hasInvoice()) {
            const DbRows rows = bill().returnable().rows();
            console(QStringLiteral("Filtered to %1 products%2")
                        .arg(rows.size())
                        .arg(sales ? QString() : QStringLiteral(" after supplier filter")));
            m_products = ReturnCatalogue(rows, &db());
            m_search.reset();
        } else {
            m_products = ReturnCatalogue();
            if (bill().hasParty())
                m_search.emplace(db(), sales ? QVariant() : bill().partyId());
            else
                m_search.reset();
        }
    } catch (const std::exception& e) {
        console((sales ? QStringLiteral("Error loading products for sales invoice: ")
                       : QStringLiteral("Error loading products for invoice: ")) +
                errorText(e));
        // Both sources are emptied after a failure, so products of an earlier invoice or party are
        // not offered.
        m_products = ReturnCatalogue();
        m_search.reset();
    }
}

// Gives an empty caption for a row outside the bill and for a product not among the returnable
// lines. What is left is shown without decimals and not below 0: 3 left reads "Maximum allowed:
// 3", and -1 reads 0.
QString ReturnEntryScreen::quantityCaption(int row) const {
    const QList<InvoiceLine>& lines = controller().bill().lines();
    if (row < 0 || row >= lines.size())
        return {};
    const ReturnableLine* line = controller().returnable().find(lines[row].productId);
    if (!line)
        return {};
    return QStringLiteral("Maximum allowed: ") + formatFixed(std::max(0.0, line->left()), 0);
}

void ReturnEntryScreen::showProductList() {
    const QString priceColumn = controller().bill().rules().priceColumn;
    // The first column shows what is left to return, with a flag that is true when nothing is; a
    // product without a returnable line, as before an invoice is chosen, gets "-". The second
    // shows the price, with "0" for a null one.
    ProductListDialog::Columns columns{
        [this](const DbRow& row) -> std::pair<QString, bool> {
            const ReturnableLine* line =
                controller().returnable().find(row.value(QStringLiteral("productId")));
            if (!line)
                return {QStringLiteral("-"), false};
            return {formatFixed(std::max(0.0, line->left()), 0), line->left() <= 0};
        },
        [priceColumn](const DbRow& row) {
            const QVariant price = row.value(priceColumn);
            return price.isNull() ? QStringLiteral("0") : price.toString();
        }};
    focusScanAfter(ProductListDialog::ask(this, QStringLiteral("Select Product"), *catalogue(),
                                          columns, [this](const DbRow& row) { addProduct(row); }));
}

// Sets the invoice field from the bill's state: usable only with a party that can still be
// selected, and otherwise naming the choice that has to come first.
void ReturnEntryScreen::rendered() {
    if (!m_invoice)
        return;
    const bool open = controller().hasParty() && controller().partySelectable();
    m_invoice->setEnabled(open);
    m_invoice->setRefusal(controller().hasParty() ? QString()
                          : controller().kind() == InvoiceKind::SalesReturn
                              ? QStringLiteral("Please select a customer first")
                              : QStringLiteral("Please select a supplier first"));
    if (!controller().hasParty())
        m_invoice->setPlaceholderText(controller().kind() == InvoiceKind::SalesReturn
                                          ? QStringLiteral("Please select a customer first")
                                          : QStringLiteral("Please select a supplier first"));
    else
        m_invoice->setPlaceholderText(QStringLiteral("🔍 ") + m_invoiceLabel);
    // A purchase return is made against one of the supplier's invoices only.
    if (controller().kind() == InvoiceKind::PurchaseReturn && controller().hasParty() &&
        controller().originInvoiceId().isEmpty() && controller().bill().isEmpty()) {
        scanField()->setEnabled(false);
        scanField()->setPlaceholderText(QStringLiteral("Select purchase invoice first"));
    }
}

} // namespace orvanta

/*
 * Draws and runs a whole sales screen in one widget: a head with date and customer, a line table
 * with a scan field, and a totals panel. Products come in by scan, suggestion or list dialog and
 * pass through _addProductToCart into m_bill, which holds the lines and does the sums. Edits to
 * the lines go on to _calculateTotal, which renews m_totalAmount and redraws through renderLines
 * and renderState. The order of work is customer, lines, save, payment: m_isSaved opens payment
 * and the document buttons, and a confirmed payment clears the cart and reloads the data for the
 * next bill.
 */
#include "screens/salesbarcode.h"

#include "billing/invoice_saving.h"
#include "billing/money.h"
#include "db/db_error.h"
#include "db/db_helper.h"
#include "db/master_data_operations.h"
#include "db/product_operations.h"
#include "db/transaction.h"
#include "db/transaction_operations.h"
#include "documents/invoice_output.h"
#include "documents/number_text.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "screens/customer.h"
#include "screens/master_screen_parts.h"
#include "widgets/commonwidgets.h"
#include "widgets/confirm_dialog.h"
#include "widgets/message_bar.h"
#include "widgets/row_table.h"

#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvanta {

namespace {

QString money(double value) {
    return formatMoney(value);
}

// The order here is shared with the header labels and the widths array in buildItems and with the
// texts array in renderLines. A new column needs an entry at the same position in all three,
// before ColumnCount.
enum Column {
    SerialColumn,
    BarcodeColumn,
    ProductColumn,
    QtyColumn,
    RateColumn,
    DiscColumn,
    TaxColumn,
    TotalColumn,
    DelColumn,
    ColumnCount
};

QLabel* panelValue(QWidget* parent, const QString& name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QToolButton* roundButton(const QString& label, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(label);
    button->setToolTip(label);
    button->setAccessibleName(label);
    button->setFixedSize(64, 40);
    button->setStyleSheet(
        QStringLiteral("QToolButton { border-radius: 20px; background: #e3edf7; font-weight: 600; }"
                       "QToolButton:disabled { background: #eceff1; color: #b0bec5; }"));
    return button;
}

} // namespace

// The chosen text itself is handed to insertPayment as the method, so rewording an entry changes
// what new payments are recorded with.
const QStringList SalesPageSimple::kPaymentMethods = {"Cash", "Card", "UPI", "Bank Transfer"};

// The three build methods must run before _loadInitialData, because that ends in renderState,
// which writes to widgets from the head, the items card and the panel. m_bill gets a callback to
// availableStock, so it can ask the database for stock whenever it needs a figure.
SalesPageSimple::SalesPageSimple(DBHelper& db, const QString& userName, qint64 userId,
                                 std::function<void()> close, QWidget* parent)
    : QWidget(parent), m_db(db), m_userName(userName), m_userId(userId), m_close(std::move(close)),
      m_bill(InvoiceKind::Sales, [this](const QVariant& productId) { return availableStock(productId); }) {
    setObjectName(QStringLiteral("salesPage"));
    // m_pickedDate is the day shown in the date field, while m_billDate is replaced with the full
    // date and time once the sale is saved.
    m_billDate = Clock::now();
    m_pickedDate = m_billDate.date();

    auto* left = new QVBoxLayout();
    left->setSpacing(10);
    left->addWidget(buildHead());
    left->addWidget(buildItems(), 1);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(12);
    layout->addLayout(left, 1);
    layout->addWidget(buildPanel());
    m_messages = new MessageBar(this);

    // The list is a plain child of the page and sits in no layout; showSuggestions places it by
    // hand. It takes no focus, so typing goes on in the scan field while it is open.
    m_suggestions = new QListWidget(this);
    m_suggestions->setObjectName(QStringLiteral("suggestions"));
    m_suggestions->setFocusPolicy(Qt::NoFocus);
    m_suggestions->setMaximumHeight(200);
    m_suggestions->setStyleSheet(QStringLiteral("QListWidget { border: 1px solid #90a4ae; }"));
    m_suggestions->hide();
    // Handles mouse clicks and also Enter, since eventFilter emits this same signal. The number
    // stored under UserRole is an index into m_matching, checked against its size because that
    // list is replaced on each search.
    connect(m_suggestions, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        const int row = item->data(Qt::UserRole).toInt();
        if (row >= 0 && row < m_matching.size())
            _addProductToCart(m_matching[row]);
        // Clearing emits textChanged and so restarts the suggestion timer. When it fires,
        // showSuggestions finds an empty field and keeps the list hidden.
        m_scan->clear();
        m_suggestions->hide();
        focusScanSoon();
    });

    // Each change of text restarts the 300 ms wait, so a search runs once the typing pauses. With
    // keys at 0, 100 and 200 ms it runs once, at about 500 ms.
    m_suggestTimer.setSingleShot(true);
    m_suggestTimer.setInterval(300);
    connect(&m_suggestTimer, &QTimer::timeout, this, [this] {
        _filterProducts();
        showSuggestions();
    });
    // Giving the page the focus puts the cursor straight into the scan field.
    setFocusProxy(m_scan);
    _loadInitialData();
}

QWidget* SalesPageSimple::buildHead() {
    QFrame* head = makeCard(this);
    m_invoiceNumber = new QLineEdit(head);
    m_invoiceNumber->setObjectName(QStringLiteral("invoiceNumberField"));
    // The number comes from the database and is never typed, so the field is read-only and skipped
    // when tabbing.
    m_invoiceNumber->setReadOnly(true);
    m_invoiceNumber->setFocusPolicy(Qt::NoFocus);
    m_invoiceNumber->setAccessibleName(QStringLiteral("Invoice"));
    m_invoiceNumber->setMinimumHeight(40);
    // The panel shows the picked date until the sale is saved, hence the redraw after a pick.
    m_date = new DatePickerField(
        QStringLiteral("Date"), m_pickedDate,
        [this](QDate picked) {
            m_pickedDate = picked;
            renderState();
        },
        head, QStringLiteral("yyyy-MM-dd"));
    m_customer = new StandardDropdown(QStringLiteral("Customer"), head);
    m_customer->setObjectName(QStringLiteral("customerField"));
    m_customer->setAddManageAction([this] { _navigateToCustomerPage(); });
    m_comments = new StandardTextField(QStringLiteral("Comments"), head);
    m_comments->setObjectName(QStringLiteral("commentsField"));

    auto* invoiceBox = new QVBoxLayout();
    invoiceBox->setSpacing(3);
    auto* invoiceCaption = new QLabel(QStringLiteral("Invoice"), head);
    invoiceCaption->setStyleSheet(QStringLiteral("color: #3d4752; font-size: 10pt;"));
    invoiceBox->addWidget(invoiceCaption);
    invoiceBox->addWidget(m_invoiceNumber);

    auto* amountBox = new QFrame(head);
    amountBox->setObjectName(QStringLiteral("billAmountBox"));
    amountBox->setStyleSheet(QStringLiteral(
        "#billAmountBox { background: #1f4e79; border-radius: 8px; } #billAmountBox QLabel { "
        "color: white; }"));
    auto* amountCaption = new QLabel(QStringLiteral("BILL AMOUNT"), amountBox);
    amountCaption->setStyleSheet(QStringLiteral("font-size: 10pt; font-weight: 600;"));
    m_billAmount = new QLabel(amountBox);
    m_billAmount->setObjectName(QStringLiteral("billAmount"));
    m_billAmount->setStyleSheet(QStringLiteral("font-size: 24pt; font-weight: bold;"));
    auto* amountLayout = new QVBoxLayout(amountBox);
    amountLayout->setContentsMargins(18, 8, 18, 8);
    amountLayout->addWidget(amountCaption);
    amountLayout->addWidget(m_billAmount);
    amountBox->setMinimumWidth(230);

    auto* grid = new QGridLayout(head);
    grid->setContentsMargins(16, 12, 16, 12);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);
    grid->addLayout(invoiceBox, 0, 0);
    grid->addWidget(m_date, 0, 1);
    grid->addWidget(m_customer, 0, 2);
    grid->addWidget(m_comments, 1, 0, 1, 3);
    // The amount box fills the fourth column over both rows, while the comments field lies under
    // the first three columns.
    grid->addWidget(amountBox, 0, 3, 2, 1);
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(2, 3);

    connect(m_customer, &StandardDropdown::valueChosen, this, &SalesPageSimple::_selectCustomer);
    // Opening the dropdown reads the customers again, so one added elsewhere in the meantime
    // appears in it.
    connect(m_customer, &StandardDropdown::tapped, this, &SalesPageSimple::_refreshCustomers);
    return head;
}

QWidget* SalesPageSimple::buildItems() {
    QFrame* card = makeCard(this);
    m_table = new QTableWidget(0, ColumnCount, card);
    m_table->setObjectName(QStringLiteral("itemsTable"));
    m_table->setHorizontalHeaderLabels(
        {QStringLiteral("S.No"), QStringLiteral("Barcode"), QStringLiteral("Product"),
         QStringLiteral("Qty"), QStringLiteral("Rate"), QStringLiteral("Disc%"),
         QStringLiteral("Tax%"), QStringLiteral("Total"), QStringLiteral("Del")});
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(38);
    // The table itself can be neither edited nor selected. Changes go through the quantity, delete
    // and rate widgets that renderLines puts into its cells.
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setAlternatingRowColors(true);
    m_table->setShowGrid(false);
    QHeaderView* header = m_table->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionResizeMode(ProductColumn, QHeaderView::Stretch);
    // One width per Column, in the same order. The 0 marks the product column, which stretches and
    // is skipped below; the fixed ones add up to 690 pixels.
    const int widths[] = {50, 130, 0, 120, 100, 70, 70, 100, 50};
    for (int c = 0; c < ColumnCount; ++c)
        if (widths[c] > 0)
            m_table->setColumnWidth(c, widths[c]);
    m_table->setStyleSheet(QStringLiteral("QHeaderView::section { background: #eef2f6; "
                                          "font-weight: 600; border: none; padding: 6px; }"));

    // The entry row under the lines: the scan field takes a scanner's burst and Enter.
    auto* entry = new QHBoxLayout();
    entry->setSpacing(8);
    m_entryNumber = new QLabel(card);
    m_entryNumber->setFixedWidth(42);
    m_entryNumber->setAlignment(Qt::AlignCenter);
    m_scan = new QLineEdit(card);
    m_scan->setObjectName(QStringLiteral("scanField"));
    m_scan->setAccessibleName(QStringLiteral("Scan/Search"));
    m_scan->setMinimumHeight(40);
    // The filter sees key presses before the field does, which lets the arrows, Enter and Escape
    // work the suggestion list.
    m_scan->installEventFilter(this);
    m_showAll = new QToolButton(card);
    m_showAll->setObjectName(QStringLiteral("showAllProducts"));
    m_showAll->setText(QStringLiteral("☰"));
    m_showAll->setToolTip(QStringLiteral("Show all products"));
    m_showAll->setAccessibleName(QStringLiteral("Show all products"));
    m_showAll->setFixedSize(40, 40);
    auto* placeholder = new QLabel(QStringLiteral("Select product...      -"), card);
    placeholder->setStyleSheet(QStringLiteral("color: #90a4ae;"));
    entry->addWidget(m_entryNumber);
    entry->addWidget(m_scan, 2);
    entry->addWidget(m_showAll);
    entry->addWidget(placeholder, 1);

    auto* icons = new QHBoxLayout();
    icons->setSpacing(10);
    // The order fixes the indexes used later: 0 closes, 1 makes the PDF, 2 prints and 3 saves. The
    // connections below and renderState both rely on it.
    for (const QString& label : {QStringLiteral("Close"), QStringLiteral("PDF"),
                                 QStringLiteral("Print"), QStringLiteral("Save")}) {
        QToolButton* button = roundButton(label, card);
        icons->addWidget(button);
        m_iconButtons.append(button);
    }
    icons->addStretch();

    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);
    layout->addWidget(m_table, 1);
    layout->addLayout(entry);
    layout->addLayout(icons);

    // Enter reaches this only when eventFilter has not already used it to pick a suggestion.
    connect(m_scan, &QLineEdit::returnPressed, this, &SalesPageSimple::_handleBarcodeOrSearch);
    connect(m_scan, &QLineEdit::textChanged, this, [this] { m_suggestTimer.start(); });
    connect(m_showAll, &QToolButton::clicked, this, &SalesPageSimple::_showAllProductsDialog);
    connect(m_iconButtons[0], &QToolButton::clicked, this, &SalesPageSimple::_close);
    connect(m_iconButtons[1], &QToolButton::clicked, this, &SalesPageSimple::_saveInvoicePdf);
    connect(m_iconButtons[2], &QToolButton::clicked, this, &SalesPageSimple::_generatePrint);
    connect(m_iconButtons[3], &QToolButton::clicked, this, &SalesPageSimple::_saveSale);
    return card;
}

QWidget* SalesPageSimple::buildPanel() {
    QFrame* panel = makeCard(this);
    panel->setFixedWidth(320);
    auto* title = new QLabel(QStringLiteral("Invoice Items"), panel);
    title->setStyleSheet(QStringLiteral("font-size: 14pt; font-weight: bold; color: #1f4e79;"));
    m_panelNumber = panelValue(panel, QStringLiteral("panelInvoiceNumber"));
    m_panelDate = panelValue(panel, QStringLiteral("panelDate"));
    m_panelItems = panelValue(panel, QStringLiteral("panelItems"));
    m_panelSubtotal = panelValue(panel, QStringLiteral("panelSubtotal"));
    m_panelTax = panelValue(panel, QStringLiteral("panelTax"));
    m_panelDiscount = panelValue(panel, QStringLiteral("panelDiscount"));
    m_panelTotal = panelValue(panel, QStringLiteral("panelTotal"));
    m_panelTotal->setStyleSheet(QStringLiteral("font-size: 14pt; font-weight: bold;"));
    // eventFilter compares with exactly this text to recognise an untouched field, and _clearCart
    // puts the same text back. Change it in all three places together.
    m_flatDiscount = new QLineEdit(QStringLiteral("0.00"), panel);
    m_flatDiscount->setObjectName(QStringLiteral("flatDiscountField"));
    m_flatDiscount->setAccessibleName(QStringLiteral("Flat Discount"));
    m_flatDiscount->setPlaceholderText(QStringLiteral("0.00"));
    m_flatDiscount->setAlignment(Qt::AlignRight);
    m_flatDiscount->setMaximumWidth(120);
    m_flatDiscount->installEventFilter(this);

    auto* form = new QFormLayout();
    form->setLabelAlignment(Qt::AlignLeft);
    form->setHorizontalSpacing(12);
    form->setVerticalSpacing(8);
    form->addRow(QStringLiteral("Invoice Number"), m_panelNumber);
    form->addRow(QStringLiteral("Date"), m_panelDate);
    form->addRow(QStringLiteral("Total Items"), m_panelItems);
    form->addRow(QStringLiteral("Sub Total"), m_panelSubtotal);
    form->addRow(QStringLiteral("Total Tax (Incl.)"), m_panelTax);
    form->addRow(QStringLiteral("Total Discount"), m_panelDiscount);
    form->addRow(QStringLiteral("Flat Discount"), m_flatDiscount);
    form->addRow(QStringLiteral("Total Amount"), m_panelTotal);

    m_save = makeButton(QStringLiteral("Save"), panel, true);
    m_save->setObjectName(QStringLiteral("saveButton"));
    m_pay = makeButton(QStringLiteral("Process Payment"), panel, true);
    m_pay->setObjectName(QStringLiteral("paymentButton"));
    m_pdf = makeButton(QStringLiteral("PDF"), panel);
    m_pdf->setObjectName(QStringLiteral("pdfButton"));
    m_print = makeButton(QStringLiteral("Print"), panel);
    m_print->setObjectName(QStringLiteral("printButton"));
    m_new = makeButton(QStringLiteral("New"), panel);
    m_new->setObjectName(QStringLiteral("newButton"));
    auto* documents = new QHBoxLayout();
    documents->addWidget(m_pdf);
    documents->addWidget(m_print);

    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(18, 16, 18, 16);
    layout->setSpacing(10);
    layout->addWidget(title);
    layout->addLayout(form);
    layout->addStretch();
    layout->addWidget(m_save);
    layout->addWidget(m_pay);
    layout->addLayout(documents);
    layout->addWidget(m_new);

    // textChanged also fires when code sets the text, which is why _clearCart blocks the field's
    // signals while it resets it.
    connect(m_flatDiscount, &QLineEdit::textChanged, this, &SalesPageSimple::_calculateTotal);
    connect(m_save, &QPushButton::clicked, this, &SalesPageSimple::_saveSale);
    connect(m_pay, &QPushButton::clicked, this, &SalesPageSimple::_processPayment);
    connect(m_pdf, &QPushButton::clicked, this, &SalesPageSimple::_saveInvoicePdf);
    connect(m_print, &QPushButton::clicked, this, &SalesPageSimple::_generatePrint);
    connect(m_new, &QPushButton::clicked, this, &SalesPageSimple::_clearCart);
    return panel;
}

// ---- loading and customers ----

void SalesPageSimple::_loadInitialData() {
    // Runs at start-up and again after _clearCart. The starting customer is the one named exactly
    // "Walk-in Customer", otherwise the first in the list. With no customers at all the id stays
    // null and renderState keeps scanning disabled.
    m_customers = CustomerOperations(m_db).getAllCustomer();
    QVariant defaultCustomer;
    for (const DbRow& row : std::as_const(m_customers))
        if (row.value(QStringLiteral("customerName")).toString() ==
            QLatin1String("Walk-in Customer")) {
            defaultCustomer = row.value(QStringLiteral("customerId"));
            break;
        }
    if (defaultCustomer.isNull() && !m_customers.isEmpty())
        defaultCustomer = m_customers.first().value(QStringLiteral("customerId"));

    // The products and their stock are read together as one snapshot for the suggestions and the
    // product dialog. Quantity checks in m_bill do not depend on it, as they ask availableStock
    // for the current figure.
    m_saleable = SaleableProducts(ProductDetailsViewOperations(m_db).getAllProductDetails(),
                                  readStockByProduct(m_db));
    m_matching = m_saleable.rows();
    // The refresh reapplies m_selectedCustomerId, which still holds its earlier value at this
    // point, so the default is set only afterwards.
    _refreshCustomers();
    m_selectedCustomerId = defaultCustomer;
    m_customer->setSelectedValue(defaultCustomer);
    // Needs the customer set above, because it does nothing while the customer is null.
    _generateAndSetSalesInvoiceId();
    // Ends in renderState, which enables the scan field for the chosen customer before the focus
    // is requested below.
    renderLines();
    if (!m_selectedCustomerId.isNull())
        focusScanSoon();
}

void SalesPageSimple::_refreshCustomers() {
    m_customers = CustomerOperations(m_db).getAllCustomer();
    QList<StandardDropdown::Item> items;
    for (const DbRow& row : std::as_const(m_customers))
        items.append({row.value(QStringLiteral("customerName")).toString(),
                      row.value(QStringLiteral("customerId"))});
    m_customer->setItems(items);
    // The selection is applied again after the refill, so new items do not cost the user the
    // customer already chosen.
    m_customer->setSelectedValue(m_selectedCustomerId);
}

void SalesPageSimple::_navigateToCustomerPage() {
    // Both ways out, the page's own close callback and the wrapper's, accept the dialog, so
    // leaving by either reads the customers again. The page can also trigger that refresh itself
    // while it is still open.
    openScreenDialog(
        this, QStringLiteral("Customer"),
        [this](QDialog* dialog) {
            auto* page = new CustomerPage(
                m_db, [dialog] { dialog->accept(); }, [this] { _refreshCustomers(); });
            return new ShortcutWrapper(page, {}, [dialog] { dialog->accept(); });
        },
        [this](bool accepted) {
            if (accepted)
                _refreshCustomers();
        });
}

void SalesPageSimple::_selectCustomer(const QVariant& customerId) {
    // Once a product is on the bill the customer is fixed. A choice that still arrives is undone
    // by showing the stored customer again.
    if (!m_customerSelectable) {
        m_customer->setSelectedValue(m_selectedCustomerId);
        return;
    }
    m_selectedCustomerId = customerId;
    _generateAndSetSalesInvoiceId();
    renderState();
    focusScanSoon();
}

void SalesPageSimple::_generateAndSetSalesInvoiceId() {
    // A bill keeps the first number it gets: changing the customer does not draw another one.
    // _clearCart empties the field, and that is what lets the next bill have a new number.
    if (!m_invoiceNumber->text().isEmpty() || m_selectedCustomerId.isNull())
        return;
    try {
        const QString number = InvoiceNumberOperations(m_db).generateSalesInvoiceId();
        m_invoiceNumber->setText(number);
        // Until the sale is saved this is only a preview, and _saveSale overwrites it. Use
        // m_isSaved, not this id, to tell whether an invoice exists.
        m_savedInvoiceId = number;
    } catch (const std::exception& e) {
        // A failure here is only logged. The panel then shows "Not generated", and saving can
        // still go ahead, since the draft is made without this number.
        console(QStringLiteral("Invoice number preview failed: ") + errorText(e));
    }
}

// ---- products ----

std::optional<double> SalesPageSimple::availableStock(const QVariant& productId) {
    // The caller can tell three cases apart: a figure from the first inventory record, 0.0 when
    // the product has no record, and nullopt when the query failed and the stock is unknown.
    try {
        const DbRows records = InventoryOperations(m_db).getInventoryByProductId(productId);
        return records.isEmpty() ? 0.0
                                 : realOf(records.first().value(QStringLiteral("currentStock")));
    } catch (const std::exception& e) {
        console(QStringLiteral("Stock check failed: ") + errorText(e));
        return std::nullopt;
    }
}

void SalesPageSimple::_filterProducts() {
    m_matching = m_saleable.matching(m_scan->text());
}

void SalesPageSimple::showSuggestions() {
    m_suggestions->clear();
    const QString text = m_scan->text().trimmed();
    // The timer may fire after the field was cleared or the user moved elsewhere; a list popping
    // up then would cover the page for nothing.
    if (text.isEmpty() || !m_scan->hasFocus()) {
        m_suggestions->hide();
        return;
    }
    if (m_selectedCustomerId.isNull()) {
        m_suggestions->addItem(QStringLiteral("Please select a customer first"));
    } else {
        m_matching = m_saleable.suggestions(text);
        // Shows at most 50 rows, though m_matching may hold more. The loop index is stored with
        // each item, so m_matching must stay as it is while the list is open, or a pick would
        // fetch a different product.
        for (int i = 0; i < m_matching.size() && i < 50; ++i) {
            const DbRow& row = m_matching[i];
            const QString barcode = row.value(QStringLiteral("barCodeNumber")).toString();
            const QVariant price = row.value(QStringLiteral("sellingPrice"));
            auto* item = new QListWidgetItem(
                QStringLiteral("%1    %2    ₹%3")
                    .arg(row.value(QStringLiteral("productName")).toString(),
                         barcode.isEmpty() ? QStringLiteral("No Barcode") : barcode,
                         price.isNull() ? QStringLiteral("0.00") : price.toString()));
            item->setData(Qt::UserRole, i);
            m_suggestions->addItem(item);
        }
        if (m_matching.isEmpty())
            m_suggestions->addItem(QStringLiteral("No products found"));
    }
    // The list opens upwards, ending at the top edge of the field. Say the field starts at y 500
    // and is 40 high, so below.y() is 540. Three rows of 20 give a height of 66 and a top of 540 -
    // 66 - 40 = 434, which ends at 500. Ten such rows would need 206 and are capped at 200.
    const QPoint below = m_scan->mapTo(this, QPoint(0, m_scan->height()));
    const int height = std::min(200, m_suggestions->sizeHintForRow(0) * m_suggestions->count() + 6);
    m_suggestions->setGeometry(below.x(), below.y() - height - m_scan->height(), m_scan->width(),
                               height);
    // With no row current, Enter counts as a scan until the user moves into the list with the
    // arrows.
    m_suggestions->setCurrentRow(-1);
    m_suggestions->show();
    m_suggestions->raise();
}

// Handles Enter in the scan field, whether sent by a scanner or typed. Only a barcode match adds a
// product; other text stays in the field so the user can go on editing it.
void SalesPageSimple::_handleBarcodeOrSearch() {
    // A scan never waits for the suggestions.
    m_suggestTimer.stop();
    m_suggestions->hide();
    if (m_selectedCustomerId.isNull()) {
        showMessage(QStringLiteral("Please select a customer first"));
        return;
    }
    const QString code = m_scan->text().trimmed();
    if (code.isEmpty())
        return;
    const std::optional<DbRow> row = m_saleable.byBarcode(code);
    if (!row)
        return;
    _addProductToCart(*row);
    // Cleared even when the bill refused the product, so that the next scan does not get appended
    // to this code.
    m_scan->clear();
}

// The common entry point for scans, suggestions and the product dialog. m_bill.add answers with a
// refusal text, and an empty text means the product was accepted.
void SalesPageSimple::_addProductToCart(const DbRow& productRow) {
    const QString refusal = m_bill.add(productRow);
    if (!refusal.isEmpty()) {
        showMessage(refusal);
        return;
    }
    // From the first accepted product on, the customer is locked; _clearCart unlocks it.
    m_customerSelectable = false;
    _calculateTotal();
    focusScanSoon();
}

void SalesPageSimple::_increaseQuantity(int index) {
    const QString refusal = m_bill.increase(index);
    if (!refusal.isEmpty())
        showMessage(refusal);
    // Runs after a refusal too, which redraws the quantity from what the model really holds.
    _calculateTotal();
}

void SalesPageSimple::_decreaseQuantity(int index) {
    m_bill.decrease(index);
    _calculateTotal();
}

void SalesPageSimple::_removeItem(int index) {
    m_bill.remove(index);
    _calculateTotal();
}

// Called for each keystroke in a rate field. The raw text goes to the model, and the total follows
// while the user is still typing.
void SalesPageSimple::_updateSellingPrice(int index, const QString& text) {
    m_bill.setPrice(index, text);
    _calculateTotal();
}

void SalesPageSimple::_editQuantity(int index) {
    // The index is looked up from a product id at click time, so one outside the current lines is
    // turned away before lines()[index] is read.
    if (index < 0 || index >= m_bill.lines().size())
        return;
    auto* dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("quantityDialog"));
    // open() returns at once, so the dialog has to outlive this method; it is allocated on the
    // heap and deletes itself when closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("Edit Quantity"));
    auto* field = new QLineEdit(QString::number(m_bill.lines()[index].quantity), dialog);
    field->setObjectName(QStringLiteral("quantityField"));
    field->setAccessibleName(QStringLiteral("Quantity"));
    field->selectAll();
    auto* cancel = makeButton(QStringLiteral("Cancel"), dialog);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    auto* update = makeButton(QStringLiteral("Update"), dialog, true);
    update->setObjectName(QStringLiteral("updateButton"));
    auto* form = new QFormLayout();
    form->addRow(QStringLiteral("Quantity"), field);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(update);
    auto* layout = new QVBoxLayout(dialog);
    layout->addLayout(form);
    layout->addLayout(buttons);
    // The dialog remembers the product rather than the row. apply looks the row up again, so the
    // new quantity goes to the right line even if the rows have shifted meanwhile.
    const QVariant productId = m_bill.lines()[index].productId;
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    auto apply = [this, dialog, field, productId] {
        const QString refusal = m_bill.setQuantity(m_bill.indexOf(productId), field->text());
        // A refused quantity leaves the dialog open with the typed text, so the user can correct
        // it.
        if (!refusal.isEmpty()) {
            showMessage(refusal);
            return;
        }
        _calculateTotal();
        dialog->accept();
        focusScanSoon();
    };
    connect(update, &QPushButton::clicked, dialog, apply);
    connect(field, &QLineEdit::returnPressed, dialog, apply);
    dialog->open();
    field->setFocus();
}

// Lists the products from the m_saleable snapshot, narrows them as the user types, and adds the
// clicked one to the bill. Stock shown here is as of the last _loadInitialData, not read anew.
void SalesPageSimple::_showAllProductsDialog() {
    auto* dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("allProductsDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("All Products"));
    dialog->resize(600, 420);
    auto* search = new QLineEdit(dialog);
    search->setPlaceholderText(QStringLiteral("Search products..."));
    search->setAccessibleName(QStringLiteral("Search products..."));
    auto stockText = [this](const DbRow& row) -> QString {
        if (row.value(QStringLiteral("nonStock")).toLongLong() == 1)
            return QStringLiteral("Non-Stock");
        const auto stock = m_saleable.stockOf(row.value(QStringLiteral("productId")));
        return stock ? formatFixed(*stock, 0) : QStringLiteral("N/A");
    };
    auto* model = new RowTableModel(
        {{QStringLiteral("Product"), 4,
          [](const DbRow& r, int) { return r.value(QStringLiteral("productName")).toString(); }},
         {QStringLiteral("Barcode"), 3,
          [](const DbRow& r, int) {
              const QString code = r.value(QStringLiteral("barCodeNumber")).toString();
              return code.isEmpty() ? QStringLiteral("-") : code;
          }},
         {QStringLiteral("Stock"), 2, [stockText](const DbRow& r, int) { return stockText(r); },
          [this](const DbRow& r) {
              const auto stock = m_saleable.stockOf(r.value(QStringLiteral("productId")));
              // Green needs a known stock above zero. An unknown stock, shown as "N/A", gets the
              // same red as a stock of zero.
              return stock && *stock > 0 ? QColor(0x2e, 0x7d, 0x32) : QColor(0xc6, 0x28, 0x28);
          }},
         {QStringLiteral("Price"), 2,
          [](const DbRow& r, int) {
              const QVariant price = r.value(QStringLiteral("sellingPrice"));
              return QString(QStringLiteral("₹") +
                             (price.isNull() ? QStringLiteral("0") : price.toString()));
          }},
         {QStringLiteral("UOM"), 1,
          [](const DbRow& r, int) {
              const QString uom = r.value(QStringLiteral("uom")).toString();
              return uom.isEmpty() ? QStringLiteral("-") : uom;
          }}},
        false);
    auto* list = new RowTableView(model, QStringLiteral("No products available"), dialog);
    list->setObjectName(QStringLiteral("allProductsList"));
    model->setRows(m_saleable.rows());
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(search);
    layout->addWidget(list, 1);
    // Every change searches the whole catalogue again rather than the rows on view, so deleting
    // letters brings products back.
    connect(search, &QLineEdit::textChanged, dialog,
            [this, model](const QString& text) { model->setRows(m_saleable.matching(text)); });
    connect(list, &RowTableView::rowClicked, dialog, [this, dialog, model, stockText](int row) {
        // The row number refers to the filtered rows in the model, not to the full catalogue. The
        // product is copied out, so it no longer depends on the dialog when it is added below.
        const DbRow product = model->rows().value(row);
        const bool nonStock = product.value(QStringLiteral("nonStock")).toLongLong() == 1;
        const auto stock = m_saleable.stockOf(product.value(QStringLiteral("productId")));
        // This only warns, going by the snapshot. Whether the product goes on the bill is decided
        // by m_bill.add.
        if (!nonStock && (!stock || *stock <= 0))
            showMessage(QStringLiteral("Warning: %1 has low/zero stock (Available: %2)")
                            .arg(product.value(QStringLiteral("productName")).toString(),
                                 stockText(product)),
                        2000);
        dialog->accept();
        _addProductToCart(product);
    });
    dialog->open();
}

// ---- totals and rendering ----

void SalesPageSimple::_calculateTotal() {
    // This sum is more than a display value: _confirmPayment records it as the amount paid. Code
    // that changes the lines or the flat discount therefore has to come through here.
    m_totalAmount = m_bill.total(BillModel::flatDiscountOf(m_flatDiscount->text()));
    renderLines();
}

QDateTime SalesPageSimple::invoiceDateTime() const {
    // Joins the picked day with the present time of day: a bill dated 3 March and saved at 14:30
    // gets 3 March, 14:30. Two calls give different times, so _saveSale calls it once and keeps
    // the result.
    return QDateTime(m_pickedDate, Clock::now().time());
}

void SalesPageSimple::renderLines() {
    // Updates the table in place instead of rebuilding it. A redraw is often started by a button
    // or rate field inside the table, and replacing that widget would destroy it during its own
    // signal.
    const QList<InvoiceLine>& lines = m_bill.lines();
    // Surplus rows vanish from the bottom, whichever line was removed. With lines A, B and C,
    // removing A leaves two rows; the first row's controls are then given B's product id and the
    // second row's C's.
    m_table->setRowCount(int(lines.size()));
    for (int row = 0; row < lines.size(); ++row) {
        const InvoiceLine& line = lines[row];
        // One text per Column, in the same order. Quantity and delete stay empty because widgets
        // cover those cells.
        const QString texts[] = {QString::number(row + 1),
                                 line.barCodeNumber.toString(),
                                 line.productName,
                                 QString(),
                                 money(line.price),
                                 rateText(line.discountPercentage) + QLatin1Char('%'),
                                 rateText(line.taxPercentage) + QLatin1Char('%'),
                                 money(line.gross()),
                                 QString()};
        for (int column = 0; column < ColumnCount; ++column) {
            QTableWidgetItem* item = m_table->item(row, column);
            if (!item) {
                item = new QTableWidgetItem();
                m_table->setItem(row, column, item);
            }
            // Texts that have not changed are left alone, which spares the table needless updates
            // on each keystroke.
            if (item->text() != texts[column])
                item->setText(texts[column]);
        }
        // Controls follow the line's product, so a removed line never leaves a
        // button acting on its neighbour.
        auto* quantity = m_table->cellWidget(row, QtyColumn);
        // The buttons are made and connected once per table row and then reused. Connecting them
        // on each redraw would make one click act several times.
        if (!quantity) {
            quantity = new QWidget();
            auto* minus = new QToolButton(quantity);
            minus->setObjectName(QStringLiteral("minusButton"));
            minus->setText(QStringLiteral("−"));
            minus->setAccessibleName(QStringLiteral("Decrease quantity"));
            auto* count = new QPushButton(quantity);
            count->setObjectName(QStringLiteral("quantityButton"));
            count->setFlat(true);
            count->setFocusPolicy(Qt::NoFocus);
            auto* plus = new QToolButton(quantity);
            plus->setObjectName(QStringLiteral("plusButton"));
            plus->setText(QStringLiteral("+"));
            plus->setAccessibleName(QStringLiteral("Increase quantity"));
            for (QWidget* w : {static_cast<QWidget*>(minus), static_cast<QWidget*>(plus)})
                w->setFocusPolicy(Qt::NoFocus);
            auto* box = new QHBoxLayout(quantity);
            box->setContentsMargins(2, 0, 2, 0);
            box->setSpacing(2);
            box->addWidget(minus);
            box->addWidget(count, 1);
            box->addWidget(plus);
            // Reads the product id when the button is clicked, not when it was created, so a
            // reused row acts on the product it shows now.
            auto indexOf = [this, quantity] {
                return m_bill.indexOf(quantity->property("productId"));
            };
            connect(minus, &QToolButton::clicked, this,
                    [this, indexOf] { _decreaseQuantity(indexOf()); });
            connect(plus, &QToolButton::clicked, this,
                    [this, indexOf] { _increaseQuantity(indexOf()); });
            connect(count, &QPushButton::clicked, this,
                    [this, indexOf] { _editQuantity(indexOf()); });
            m_table->setCellWidget(row, QtyColumn, quantity);
        }
        // Binds the reused controls to the line now in this row; the click handlers find their
        // line through this property.
        quantity->setProperty("productId", line.productId);
        quantity->findChild<QPushButton*>(QStringLiteral("quantityButton"))
            ->setText(QString::number(line.quantity));

        auto* remove = qobject_cast<QToolButton*>(m_table->cellWidget(row, DelColumn));
        if (!remove) {
            remove = new QToolButton();
            remove->setObjectName(QStringLiteral("deleteButton"));
            remove->setText(QStringLiteral("✕"));
            remove->setToolTip(QStringLiteral("Delete"));
            remove->setAccessibleName(QStringLiteral("Delete"));
            remove->setFocusPolicy(Qt::NoFocus);
            remove->setStyleSheet(QStringLiteral("color: #c62828; border: none;"));
            connect(remove, &QToolButton::clicked, this,
                    [this, remove] { _removeItem(m_bill.indexOf(remove->property("productId"))); });
            m_table->setCellWidget(row, DelColumn, remove);
        }
        remove->setProperty("productId", line.productId);

        auto* rate = qobject_cast<QLineEdit*>(m_table->cellWidget(row, RateColumn));
        // Only non-stock lines get an editable rate; the others show the plain price text of the
        // cell.
        if (line.nonStock) {
            // The field is replaced only when the row now holds another product. For the same
            // product its text is left untouched, as writing the formatted price back after each
            // key would disturb what the user is typing.
            if (!rate || rate->property("productId") != line.productId) {
                rate = new QLineEdit(money(line.price));
                rate->setObjectName(QStringLiteral("rateField"));
                rate->setPlaceholderText(QStringLiteral("0.00"));
                rate->setAccessibleName(QStringLiteral("Rate"));
                rate->setProperty("productId", line.productId);
                // textEdited reports typing by the user only, so text set by code does not change
                // a price.
                connect(rate, &QLineEdit::textEdited, this, [this, rate](const QString& text) {
                    _updateSellingPrice(m_bill.indexOf(rate->property("productId")), text);
                });
                m_table->setCellWidget(row, RateColumn, rate);
            }
        } else if (rate) {
            // A field left over from a removed non-stock line would cover this line's price.
            m_table->removeCellWidget(row, RateColumn);
        }
    }
    renderState();
}

// Copies the model and the flags into the labels and buttons, and is the one place that enables or
// disables them. Code that changes m_isSaved, the customer or its lock must end up here, or the
// screen shows an old state.
void SalesPageSimple::renderState() {
    const bool hasLines = !m_bill.isEmpty();
    const bool hasCustomer = !m_selectedCustomerId.isNull();
    m_billAmount->setText(QStringLiteral("₹") + money(m_totalAmount));
    m_panelNumber->setText(m_invoiceNumber->text().isEmpty() ? QStringLiteral("Not generated")
                                                             : m_invoiceNumber->text());
    // After saving, the date comes from the saved bill, so a later pick in the date field does not
    // alter it.
    m_panelDate->setText(
        (m_isSaved ? m_billDate.date() : m_pickedDate).toString(QStringLiteral("dd-MM-yyyy")));
    m_panelItems->setText(QString::number(m_bill.lines().size()));
    m_panelSubtotal->setText(money(m_bill.subtotal()));
    m_panelTax->setText(money(m_bill.tax()));
    m_panelDiscount->setText(money(m_bill.discount()));
    m_panelTotal->setText(money(m_totalAmount));
    // Shows the number the next line will get: with three lines on the bill, it reads 4.
    m_entryNumber->setText(QString::number(m_bill.lines().size() + 1));
    m_scan->setEnabled(hasCustomer);
    m_showAll->setEnabled(hasCustomer);
    m_scan->setPlaceholderText(hasCustomer ? QStringLiteral("Scan/Search")
                                           : QStringLiteral("Select customer first"));
    m_customer->setEnabled(m_customerSelectable);
    // The buttons follow the stage of the bill. With unsaved lines, saving and "New" are on. After
    // saving, saving goes off, while payment, PDF and print come on. The round buttons repeat the
    // same conditions.
    m_save->setEnabled(hasLines && !m_isSaved);
    m_pay->setEnabled(m_isSaved);
    m_pdf->setEnabled(m_isSaved);
    m_print->setEnabled(m_isSaved);
    m_new->setEnabled(hasLines);
    m_iconButtons[1]->setEnabled(m_isSaved);
    m_iconButtons[2]->setEnabled(m_isSaved);
    m_iconButtons[3]->setEnabled(hasLines && !m_isSaved);
}

void SalesPageSimple::focusScanSoon() {
    // The short delay lets a click or a closing dialog finish moving the focus first. With m_scan
    // as context the call is dropped if the field is destroyed, and the check covers a field
    // disabled since then.
    QTimer::singleShot(100, m_scan, [scan = m_scan] {
        if (scan->isEnabled())
            scan->setFocus();
    });
}

void SalesPageSimple::showMessage(const QString& text, int milliseconds) {
    m_messages->showMessage(text, milliseconds);
}

QString SalesPageSimple::lastMessage() const {
    return m_messages->lastMessage();
}

// Watches two fields: a mouse click into the flat discount, and key presses in the scan field
// while suggestions are open. Returning true uses the key up here; everything else takes the
// normal route.
bool SalesPageSimple::eventFilter(QObject* watched, QEvent* event) {
    // A click empties the untouched "0.00" so that an amount can be typed at once; one already
    // entered is kept. Clearing emits textChanged and so recalculates the total.
    if (watched == m_flatDiscount && event->type() == QEvent::MouseButtonPress &&
        m_flatDiscount->text() == QLatin1String("0.00"))
        m_flatDiscount->clear();
    if (watched == m_scan && event->type() == QEvent::KeyPress && m_suggestions->isVisible()) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int rows = m_suggestions->count();
        if (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up) {
            const int step = key->key() == Qt::Key_Down ? 1 : -1;
            // Keeps the choice within the list. With no row current (-1), Down gives 0, and Up
            // gives -2, which is raised to 0. In a list of five, Down on row 4 stays on 4. The
            // range is valid because showSuggestions adds at least one item before it shows the
            // list.
            m_suggestions->setCurrentRow(
                std::clamp(m_suggestions->currentRow() + step, 0, rows - 1));
            return true;
        }
        // Enter picks a suggestion only after the arrows chose one; otherwise it is a scan.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            m_suggestions->currentItem() &&
            m_suggestions->currentItem()->data(Qt::UserRole).isValid()) {
            // Sends the list's own signal, so Enter and a mouse click run the same handler.
            // Returning true keeps the field from also treating this Enter as a scan.
            emit m_suggestions->itemClicked(m_suggestions->currentItem());
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            // Escape closes just the list; the key is used up here and does not reach the field.
            m_suggestions->hide();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- saving, payment, new ----

void SalesPageSimple::_saveSale() {
    // Stops a second save of the same bill. m_isSaved is set only after success, so a failed save
    // can be tried again.
    if (m_isSaved || m_bill.isEmpty())
        return;
    // Read once, so that the time sent to the database and the one kept in m_billDate are the
    // same.
    const QDateTime when = invoiceDateTime();
    const QString comments = m_comments->text();
    // An empty comment is passed as a null value instead of an empty text. The flat discount is
    // parsed by the same function as in _calculateTotal, so the draft and the total on screen
    // start from the same figure.
    const SaveOutcome outcome =
        saveInvoice(m_db, m_bill.draft(DBHelper::_formatDateTime(when), m_selectedCustomerId,
                                       comments.isEmpty() ? QVariant() : QVariant(comments),
                                       m_userId, m_userName,
                                       BillModel::flatDiscountOf(m_flatDiscount->text())));
    // Nothing has been changed at this point, so the lines stay on screen and saving stays
    // enabled.
    if (!outcome.saved()) {
        const QString text = QStringLiteral("Error saving sales: ") + outcome.error;
        showMessage(text);
        console(text);
        return;
    }
    m_isSaved = true;
    m_billDate = when;
    // The id returned by the save is the one that counts; it replaces the preview, and the payment
    // and the documents refer to it.
    m_savedInvoiceId = outcome.invoiceId;
    m_invoiceNumber->setText(outcome.invoiceId);
    renderState();
    showMessage(QStringLiteral("Sales saved successfully (%1)").arg(outcome.invoiceId));
}

void SalesPageSimple::_processPayment() {
    if (!m_isSaved)
        return;
    auto* dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("paymentDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("Process Payment"));
    auto* amount = new QLabel(QStringLiteral("Total amount: ") + money(m_totalAmount), dialog);
    auto* method = new QComboBox(dialog);
    method->setObjectName(QStringLiteral("paymentMethodField"));
    method->setAccessibleName(QStringLiteral("Payment Method"));
    method->addItems(kPaymentMethods);
    // Set before the signal is connected, so preselecting the last method does not count as a
    // choice.
    method->setCurrentText(m_paymentMethod);
    auto* cancel = makeButton(QStringLiteral("Cancel"), dialog);
    auto* confirm = makeButton(QStringLiteral("Confirm Payment"), dialog, true);
    confirm->setObjectName(QStringLiteral("confirmPaymentButton"));
    auto* form = new QFormLayout();
    form->addRow(amount);
    form->addRow(QStringLiteral("Payment Method"), method);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    auto* layout = new QVBoxLayout(dialog);
    layout->addLayout(form);
    layout->addLayout(buttons);
    // Remembers the method as soon as it changes, so it is offered again next time even if this
    // dialog is cancelled.
    connect(method, &QComboBox::currentTextChanged, this,
            [this](const QString& text) { m_paymentMethod = text; });
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // Reading the combo box after accept() works because a dialog that deletes itself on close is
    // deleted later, from the event loop, and not inside this call.
    connect(confirm, &QPushButton::clicked, dialog, [this, dialog, method] {
        dialog->accept();
        _confirmPayment(method->currentText());
    });
    dialog->open();
}

void SalesPageSimple::_confirmPayment(const QString& method) {
    m_paymentMethod = method;
    try {
        // The payment and the invoice's status go together or not at all.
        Transaction transaction(m_db);
        // A result of -1 means that no payment was recorded. It is turned into an exception here,
        // so both failures leave the block the same way, without reaching commit().
        if (PaymentOperations(m_db).insertPayment(QStringLiteral("sales"), m_savedInvoiceId,
                                                  DBHelper::nowText(), method,
                                                  QStringLiteral("received"), m_totalAmount) == -1)
            throw DbError(QStringLiteral("Exception: Failed to insert payment record"));
        if (!SalesOperations(m_db).updateSalesStatus(m_savedInvoiceId, QStringLiteral("paid")))
            throw DbError(QStringLiteral("Exception: Failed to update sales status"));
        transaction.commit();
    } catch (const std::exception& e) {
        // The bill stays saved and on screen, so the payment can be tried again.
        showMessage(QStringLiteral("Payment failed: ") + errorText(e));
        return;
    }
    showMessage(QStringLiteral("Payment processed successfully"));
    _clearCart();
}

void SalesPageSimple::_clearCart() {
    // Puts the page back to its starting state and then loads it as at start-up. It serves both
    // the "New" button and a completed payment.
    m_bill.clear();
    // Reset by hand, because _loadInitialData redraws the total without working it out again.
    m_totalAmount = 0;
    // Must be empty before the reload; otherwise _generateAndSetSalesInvoiceId would keep the
    // finished bill's number for the next one.
    m_invoiceNumber->clear();
    m_comments->setText(QString());
    {
        // Without the blocker the new text would run _calculateTotal and redraw the page halfway
        // through the reset.
        const QSignalBlocker blocker(m_flatDiscount);
        m_flatDiscount->setText(QStringLiteral("0.00"));
    }
    m_customerSelectable = true;
    m_selectedCustomerId = QVariant();
    m_isSaved = false;
    m_savedInvoiceId.clear();
    // Comes last, since it picks the customer, draws a number and redraws from the values reset
    // above. It also reads the stock again, so the next bill starts with current figures in the
    // product list.
    _loadInitialData();
}

// ---- documents ----

namespace {
// Gathers the lines and head data of the bill on screen into the form the document functions take.
// The PDF and the print both use it, so they show the same content.
BillDocumentSource sourceOf(const BillModel& bill, const QString& customer, const QString& number,
                            const QDateTime& date, double flatDiscount) {
    BillDocumentSource source;
    for (const InvoiceLine& line : bill.lines())
        source.lines.append({line.productId, line.productName, line.quantity, line.price,
                             line.taxPercentage, line.discountPercentage});
    source.partyName = customer;
    source.invoiceNumber = number;
    source.billDate = date;
    source.flatDiscount = flatDiscount;
    return source;
}
} // namespace

void SalesPageSimple::_saveInvoicePdf() {
    // The name is found by id in the customers read last, and stays empty if the id is not among
    // them.
    QString customer;
    for (const DbRow& row : std::as_const(m_customers))
        if (row.value(QStringLiteral("customerId")) == m_selectedCustomerId)
            customer = row.value(QStringLiteral("customerName")).toString();
    const DocumentActionResult result =
        saveBillPdf(m_db, InvoiceKind::Sales,
                    sourceOf(m_bill, customer, m_savedInvoiceId, m_billDate,
                             BillModel::flatDiscountOf(m_flatDiscount->text())),
                    this);
    // An empty message means there is nothing to tell the user. The result gives its time in
    // seconds, the message bar takes milliseconds: 3 becomes 3000.
    if (!result.message.isEmpty())
        showMessage(result.message, result.seconds * 1000);
}

void SalesPageSimple::_generatePrint() {
    QString customer;
    for (const DbRow& row : std::as_const(m_customers))
        if (row.value(QStringLiteral("customerId")) == m_selectedCustomerId)
            customer = row.value(QStringLiteral("customerName")).toString();
    // The result comes back through a callback here, not as a return value as with the PDF.
    printBillPdf(m_db, InvoiceKind::Sales,
                 sourceOf(m_bill, customer, m_savedInvoiceId, m_billDate,
                          BillModel::flatDiscountOf(m_flatDiscount->text())),
                 this, [this](const DocumentActionResult& result) {
                     if (!result.message.isEmpty())
                         showMessage(result.message, result.seconds * 1000);
                 });
}

void SalesPageSimple::_close() {
    // The callback is optional; without one, the close button does nothing.
    if (m_close)
        m_close();
}

} // namespace orvanta

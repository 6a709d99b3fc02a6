/*
 * Builds and runs a billing form: party, date and comments at the top, the bill's lines with a
 * scan field below them, and the totals at the side. m_controller holds the bill, its party and
 * its saved state. A handler changes the controller and then calls render(), which copies that
 * state into the widgets; most then send the focus back to the scan field. A bill goes from party
 * to lines, to saving, to payment. The constructor makes no widgets, so build() has to run before
 * render() or any handler.
 */
#include "screens/bill_entry_screen.h"

#include "billing/payment_method.h"
#include "widgets/button_fill.h"

#include "billing/money.h"
#include "billing/product_catalogue.h"
#include "documents/invoice_output.h"
#include "screens/master_screen_parts.h"
#include "widgets/bill_line_table.h"
#include "widgets/bill_totals_panel.h"
#include "widgets/card.h"
#include "widgets/confirm_dialog.h"
#include "widgets/field_caption.h"
#include "widgets/message_bar.h"
#include "widgets/party_picker_field.h"
#include "widgets/payment_dialog.h"
#include "widgets/product_scan_field.h"
#include "widgets/quantity_dialog.h"
#include "widgets/styles.h"
#include "widgets/unsaved_typing.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvanta {

namespace {

// The label serves as text, tool tip and accessible name, and its lower-case form names the
// object: "PDF" gives "pdfIcon". Changing a label therefore changes the object name too.
QToolButton* roundButton(const QString& label, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(label);
    button->setToolTip(label);
    button->setAccessibleName(label);
    button->setObjectName(label.toLower() + QStringLiteral("Icon"));
    button->setFixedSize(64, 40);
    ButtonFill::apply(button,
                      {QColor(0xe3, 0xed, 0xf7), button->palette().color(QPalette::ButtonText),
                       Styles::disabledFill(), Styles::disabledInk(), 20, true});
    return button;
}

} // namespace

BillEntryScreen::BillEntryScreen(DBHelper& db, InvoiceKind kind, const QString& userName,
                                 qint64 userId, std::function<void()> close, const Texts& texts,
                                 StockLookup cap, QWidget* parent)
    : QWidget(parent), m_db(db), m_controller(db, kind, userName, userId, std::move(cap)),
      m_texts(texts), m_close(std::move(close)) {}

void BillEntryScreen::build() {
    // Built in reading order, which is the Tab order: the head, the lines with
    // the scan field and icons, then the totals panel on the right.
    auto* left = new QVBoxLayout();
    left->setSpacing(10);
    left->addWidget(buildHead());
    left->addWidget(buildItems(), 1);
    const BillRules& rules = m_controller.bill().rules();
    // The bill's rules shape the panel: the flat discount follows rules.flatDiscount, and the last
    // flag is true for sales and purchases but not for returns.
    m_panel = new BillTotalsPanel(
        m_texts.panelTitle, rules.flatDiscount,
        rules.kind == InvoiceKind::Sales || rules.kind == InvoiceKind::Purchase, this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(12);
    layout->addLayout(left, 1);
    layout->addWidget(m_panel);
    // Created after the head and the items. Their callbacks use m_messages when they run, not when
    // they are connected, so none of them may fire before this line.
    m_messages = new MessageBar(this);

    connect(m_panel->saveButton(), &QPushButton::clicked, this, &BillEntryScreen::save);
    // The panel may have no pay button, and connect() needs a real sender.
    if (m_panel->payButton())
        connect(m_panel->payButton(), &QPushButton::clicked, this, &BillEntryScreen::pay);
    connect(m_panel->pdfButton(), &QPushButton::clicked, this, &BillEntryScreen::savePdf);
    connect(m_panel->printButton(), &QPushButton::clicked, this, &BillEntryScreen::print);
    connect(m_panel->newButton(), &QPushButton::clicked, this, &BillEntryScreen::newBill);
    // The text goes to the controller as typed; render() then shows the totals that follow from
    // it.
    connect(m_panel, &BillTotalsPanel::flatDiscountEdited, this, [this](const QString& text) {
        m_controller.setFlatDiscountText(text);
        render();
    });
    // Focus given to the screen goes on to the scan field, which buildItems() has created by now.
    setFocusProxy(m_scan);
}

QWidget* BillEntryScreen::buildHead() {
    QFrame* head = makeCard(this);
    m_invoiceNumber = new QLineEdit(head);
    m_invoiceNumber->setObjectName(QStringLiteral("invoiceNumberField"));
    m_invoiceNumber->setReadOnly(true);
    // The number is set by render() and never typed, so the field stays out of the Tab order.
    m_invoiceNumber->setFocusPolicy(Qt::NoFocus);
    m_invoiceNumber->setAccessibleName(QStringLiteral("Invoice"));
    m_invoiceNumber->setMinimumHeight(40);
    m_date = new DatePickerField(
        QStringLiteral("Date"), m_controller.pickedDate(),
        [this](QDate picked) {
            m_controller.setPickedDate(picked);
            render();
        },
        head, QStringLiteral("yyyy-MM-dd"));
    QWidget* party = buildParty(head); // before the comments: Tab follows creation
    m_comments = new StandardTextField(QStringLiteral("Comments"), head);
    m_comments->setObjectName(QStringLiteral("commentsField"));

    auto* invoiceBox = new QVBoxLayout();
    invoiceBox->setSpacing(3);
    auto* invoiceCaption = new QLabel(QStringLiteral("Invoice"), head);
    Styles::styleText(invoiceCaption, Styles::captionText(), 10);
    invoiceBox->addWidget(invoiceCaption);
    invoiceBox->addWidget(m_invoiceNumber);

    auto* amountBox = new Card(QStringLiteral("billAmountBox"), head);
    amountBox->setFill(Styles::primary());
    auto* amountCaption = new QLabel(QStringLiteral("BILL AMOUNT"), amountBox);
    Styles::styleText(amountCaption, Qt::white, 10, QFont::DemiBold);
    m_billAmount = new QLabel(amountBox);
    m_billAmount->setObjectName(QStringLiteral("billAmount"));
    Styles::styleText(m_billAmount, Qt::white, 24, QFont::Bold);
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
    grid->addWidget(party, 0, 2);
    QWidget* extra = headExtra(head);
    // The comments take two columns when there is an extra widget to put in the third, else all
    // three. The amount box stands in the fourth column across both rows.
    grid->addWidget(m_comments, 1, 0, 1, extra ? 2 : 3);
    if (extra)
        grid->addWidget(extra, 1, 2);
    grid->addWidget(amountBox, 0, 3, 2, 1);
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(2, 3);

    connect(m_comments, &StandardTextField::textChanged, this,
            [this](const QString& text) { m_controller.setComments(text); });
    return head;
}

QWidget* BillEntryScreen::buildParty(QWidget* head) {
    auto* box = new QWidget(head);
    auto* caption = new FieldCaption(box);
    caption->setLabel(FieldLabel{m_texts.partyLabel});
    const bool customers = partySearch().side() == PartySearch::Side::Customers;
    m_party = new PartyPickerField(
        this, m_texts.partyLabel,
        customers ? QStringLiteral("customers") : QStringLiteral("suppliers"), box);
    m_party->setObjectName(QStringLiteral("partyField"));
    m_party->setPlaceholderText(QStringLiteral("Select ") + m_texts.partyLabel);
    m_party->setMinimumHeight(40);
    // The picker asks for its entries a page at a time through limit and offset. A failed read is
    // shown in the message bar and answered with an empty list, so the picker always gets a list
    // back.
    m_party->setFind([this](const QString& text, int limit, int offset) {
        Result<QList<Party>> found = capture(
            QStringLiteral("The %1 list could not be read").arg(m_texts.partyLabel.toLower()),
            [&] { return partySearch().find(text, limit, offset); });
        if (!found) {
            m_messages->showFailure(found.error());
            return QList<Party>();
        }
        return *found;
    });
    m_addParty = new QToolButton(box);
    m_addParty->setText(QStringLiteral("+"));
    m_addParty->setToolTip(QStringLiteral("Add / Manage"));
    m_addParty->setAccessibleName(QStringLiteral("Add / Manage"));
    m_addParty->setFixedSize(34, 34);
    // Keeps Tab going from the party straight to the next field; the button still takes clicks.
    m_addParty->setFocusPolicy(Qt::NoFocus);

    auto* row = new QHBoxLayout();
    row->setSpacing(4);
    row->addWidget(m_party, 1);
    row->addWidget(m_addParty);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    layout->addWidget(caption);
    layout->addLayout(row);
    connect(m_party, &PartyPickerField::partyChosen, this, &BillEntryScreen::chooseParty);
    connect(m_addParty, &QToolButton::clicked, this, [this] { navigateToPartyPage(); });
    return box;
}

// Sales and sales returns search customers; any other kind searches active suppliers. The search
// is made anew on each call from the controller's kind, so the picker, refreshParties() and the
// caption in buildParty() agree on the side.
PartySearch BillEntryScreen::partySearch() const {
    const InvoiceKind kind = m_controller.kind();
    return PartySearch(m_db, kind == InvoiceKind::Sales || kind == InvoiceKind::SalesReturn
                                 ? PartySearch::Side::Customers
                                 : PartySearch::Side::ActiveSuppliers);
}

QWidget* BillEntryScreen::buildItems() {
    QFrame* card = makeCard(this);
    m_table = new BillLineTable(m_controller.bill(), card);

    // The entry row under the lines.
    auto* entry = new QHBoxLayout();
    entry->setSpacing(8);
    m_entryNumber = new QLabel(card);
    m_entryNumber->setFixedWidth(42);
    m_entryNumber->setAlignment(Qt::AlignCenter);
    m_scan = new ProductScanField(this, card);
    // The price column comes from the bill's rules, so the scan field and the bill work from the
    // same price.
    m_scan->setPriceColumn(m_controller.bill().rules().priceColumn);
    m_showAll = new QToolButton(card);
    m_showAll->setObjectName(QStringLiteral("showAllProducts"));
    m_showAll->setText(QStringLiteral("☰"));
    m_showAll->setToolTip(QStringLiteral("Show all products"));
    m_showAll->setAccessibleName(QStringLiteral("Show all products"));
    m_showAll->setFixedSize(40, 40);
    m_placeholder = new QLabel(card);
    m_placeholder->setObjectName(QStringLiteral("entryPlaceholder"));
    Styles::styleText(m_placeholder, QColor(0x90, 0xa4, 0xae));
    entry->addWidget(m_entryNumber);
    entry->addWidget(m_scan, 2);
    entry->addWidget(m_showAll);
    entry->addWidget(m_placeholder, 1);

    auto* icons = new QHBoxLayout();
    icons->setSpacing(10);
    // The order matters: the connections below and render() reach these buttons by index, 0 Close,
    // 1 PDF, 2 Print and 3 Save.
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

    connect(m_scan, &ProductScanField::scanned, this, &BillEntryScreen::scan);
    connect(m_scan, &ProductScanField::productChosen, this, [this](const DbRow& row) {
        addProduct(row);
        // addProduct() returns before it moves the focus when the bill refuses the product, so the
        // focus is asked for here as well.
        focusScanSoon();
    });
    connect(m_showAll, &QToolButton::clicked, this, [this] { showProductList(); });
    connect(m_table, &BillLineTable::decreaseRequested, this, &BillEntryScreen::decrease);
    connect(m_table, &BillLineTable::increaseRequested, this, &BillEntryScreen::increase);
    connect(m_table, &BillLineTable::quantityRequested, this, &BillEntryScreen::editQuantity);
    connect(m_table, &BillLineTable::deleteRequested, this, &BillEntryScreen::remove);
    connect(m_table, &BillLineTable::rowClicked, this, [this](int row) { lineClicked(row); });
    // A click on a line's "+" or "✕" leaves the next scan to the scan field; keys
    // on the current row keep the focus in the table.
    connect(m_table, &BillLineTable::lineControlClicked, this, [this] { focusScanSoon(); });
    // An edited rate goes to the bill by row number; render() then brings the amounts up to date.
    connect(m_table->lineModel(), &BillLineModel::rateEdited, this,
            [this](int row, const QString& text) {
                m_controller.bill().setPrice(row, text);
                render();
            });
    // Closing asks first when something would be lost. The screen then closes from the callback,
    // not from the click.
    connect(m_iconButtons[0], &QToolButton::clicked, this, [this] {
        if (hasUnsavedWork())
            askToDiscard(this, [this] { close(); });
        else
            close();
    });
    connect(m_iconButtons[1], &QToolButton::clicked, this, &BillEntryScreen::savePdf);
    connect(m_iconButtons[2], &QToolButton::clicked, this, &BillEntryScreen::print);
    connect(m_iconButtons[3], &QToolButton::clicked, this, &BillEntryScreen::save);
    return card;
}

// ---- party ----

void BillEntryScreen::refreshParties() {
    // The field keeps the name it showed when the party cannot be read.
    if (!m_controller.hasParty())
        return;
    // Reads the chosen party again by its id, so that a change made on the party page, such as a
    // new name, reaches the field.
    const Result<std::optional<Party>> now =
        capture(QStringLiteral("The %1 list could not be read").arg(m_texts.partyLabel.toLower()),
                [this] { return partySearch().byId(m_controller.partyId()); });
    if (!now) {
        m_messages->showFailure(now.error());
        return;
    }
    // The read can succeed and still find no party with this id; the field then keeps what it
    // showed.
    if (*now) {
        m_chosenParty = **now;
        m_party->setParty(m_chosenParty);
    }
}

// The controller decides whether the party may change. If it refuses, the picker already shows the
// new choice and is set back to the previous party.
void BillEntryScreen::chooseParty(const Party& party) {
    if (!m_controller.choosePartyId(party.id)) {
        m_party->setParty(m_chosenParty);
        return;
    }
    // A party with a null id stands for no choice and is stored as an empty Party. This must
    // happen before render(), which compares m_chosenParty with the controller's id and would
    // otherwise clear the field and read the party again.
    m_chosenParty = party.id.isNull() ? Party() : party;
    m_party->setParty(m_chosenParty);
    partyChanged();
    render();
    // Without a party render() has just disabled the scan field, so there is nothing to focus.
    if (m_controller.hasParty())
        focusScanSoon();
}

// An empty Party comes back both when the read fails, which is also shown, and when no customer is
// found. Callers have to check the id.
Party BillEntryScreen::walkInCustomerOrFirst() {
    const Result<std::optional<Party>> found =
        capture(QStringLiteral("The customer list could not be read"),
                [this] { return PartySearch::walkInCustomerOrFirst(m_db); });
    if (!found) {
        m_messages->showFailure(found.error());
        return {};
    }
    return found->value_or(Party());
}

// Asks the controller first, so a name left in m_chosenParty is not given out once the bill has no
// party.
QString BillEntryScreen::partyName() const {
    return m_controller.hasParty() ? m_chosenParty.name : QString();
}

// ---- lines ----

void BillEntryScreen::scan(const QString& code) {
    // The party comes first: without one the scan is answered with a message and the text stays in
    // the field.
    if (!m_controller.hasParty()) {
        showMessage(m_texts.pleaseSelectParty);
        return;
    }
    // catalogue() can be null, so it is tested before the lookup below uses it.
    if (code.isEmpty() || !catalogue())
        return;
    const std::optional<DbRow> row = catalogue()->byBarcode(code);
    if (!row)
        return; // the text stays for correction
    addProduct(*row);
    // Cleared even when addProduct() has refused the product, since the code itself was found and
    // the next scan needs an empty field.
    m_scan->clear();
}

void BillEntryScreen::addProduct(const DbRow& row) {
    // The bill answers with the reason for a refusal; an empty text means that the product was
    // taken.
    const QString refusal = m_controller.bill().add(row);
    if (!refusal.isEmpty()) {
        showMessage(refusal);
        return;
    }
    // The table has to be refreshed before its rows are counted and selected, or the new line
    // would not be there yet.
    render();
    const int last = m_table->lineModel()->rowCount() - 1;
    // Looks the line up by product, as it need not be the last one: found at row 0 of three lines,
    // row 0 is selected. If indexOf() gives a negative number, the last row, 2, is taken instead.
    const int added = m_controller.bill().indexOf(row.value(QStringLiteral("productId")));
    m_table->setCurrentIndex(
        m_table->lineModel()->index(added >= 0 ? added : last, BillLineModel::QtyColumn));
    m_table->scrollTo(m_table->currentIndex());
    focusScanSoon();
}

// Renders after a refusal too, so the table shows the quantity that the bill really holds.
void BillEntryScreen::increase(int row) {
    const QString refusal = m_controller.bill().increase(row);
    if (!refusal.isEmpty())
        showMessage(refusal);
    render();
}

void BillEntryScreen::decrease(int row) {
    m_controller.bill().decrease(row);
    render();
}

void BillEntryScreen::remove(int row) {
    m_controller.bill().remove(row);
    render();
}

void BillEntryScreen::editQuantity(int row) {
    // The row comes from a signal and is checked before it is used as an index into the lines.
    if (row < 0 || row >= m_controller.bill().lines().size())
        return;
    const InvoiceLine& line = m_controller.bill().lines()[row];
    // Copied because the callback runs later, when the line reference and the row number may no
    // longer fit. The callback finds the row again from the product id.
    const QVariant productId = line.productId;
    QDialog* dialog = QuantityDialog::ask(
        this, line.quantity, quantityCaption(row), [this, productId](const QString& text) {
            // The result tells the dialog whether the typed quantity was taken: false after a
            // refusal, whose reason is shown, and true once the bill has changed.
            const QString refusal =
                m_controller.bill().setQuantity(m_controller.bill().indexOf(productId), text);
            if (!refusal.isEmpty()) {
                showMessage(refusal);
                return false;
            }
            render();
            return true;
        });
    focusScanAfter(dialog);
}

// ---- saving, payment, new ----

void BillEntryScreen::save() {
    const Result<QString> saved = m_controller.save();
    // Runs whether or not the save succeeded. After a success it enables PDF and Print and
    // disables Save, because those follow isSaved().
    render();
    // A result without text to show leaves the message bar as it is.
    if (const QString text = shownText(saved); !text.isEmpty())
        showMessage(text);
    focusScanSoon();
}

void BillEntryScreen::pay() {
    // Payment applies to a saved bill only; for any other the call does nothing.
    if (!m_controller.isSaved())
        return;
    QDialog* dialog = PaymentDialog::ask(
        this, m_controller.totalAmount(), paymentMethodTexts(kCounterMethods),
        paymentMethodText(m_controller.paymentMethod()),
        [this](const QString& text) {
            // A text that names no known method leaves the controller's method unchanged.
            if (const std::optional<PaymentMethod> method = paymentMethodNamed(text))
                m_controller.setPaymentMethod(*method);
        },
        [this] {
            // The product ids and the document's data are copied before m_controller.pay(),
            // because a successful payment starts the next bill and the lines are then gone.
            QList<QVariant> moved;
            for (const InvoiceLine& line : m_controller.bill().lines())
                moved.append(line.productId);
            const BillDocumentSource paid = documentSource();
            const Result<QString> payment = m_controller.pay();
            showMessage(shownText(payment));
            // Only a successful payment clears the comments and reports the products to
            // billCleared(). After a failure the message is shown and the bill stays for another
            // try.
            if (payment) {
                m_comments->setText(QString());
                billCleared(moved);
            }
            render();
            // Comes after render(), so the screen already shows the next bill while billPaid()
            // works from the copy of the paid one.
            if (payment)
                billPaid(paid);
        });
    focusScanAfter(dialog);
}

void BillEntryScreen::newBill() {
    QList<QVariant> moved;
    // Product ids are gathered only from a saved bill, and before newBill() drops the lines. For
    // an unsaved bill billCleared() gets an empty list.
    if (m_controller.isSaved())
        for (const InvoiceLine& line : m_controller.bill().lines())
            moved.append(line.productId);
    m_controller.newBill();
    m_comments->setText(QString());
    billCleared(moved);
    render();
    focusScanSoon();
}

void BillEntryScreen::openPartyPage(
    const QString& title, const std::function<QWidget*(std::function<void()> close)>& makePage) {
    QDialog* dialog = openScreenDialog(
        this, title,
        [this, makePage](QDialog* dialog) {
            // The page's own close function and the shortcut wrapper both accept the dialog, so
            // leaving either way leads to refreshParties() below.
            QWidget* page = makePage([dialog] { dialog->accept(); });
            return new ShortcutWrapper(page, {}, [dialog] { dialog->accept(); });
        },
        [this](bool accepted) {
            if (accepted)
                refreshParties();
        });
    focusScanAfter(dialog);
}

// ---- documents ----

BillDocumentSource BillEntryScreen::documentSource() const {
    // Copies what a document needs into plain values, so the result stays valid after the bill is
    // cleared; pay() depends on that.
    BillDocumentSource source;
    // The values are matched by position, so this order must follow the fields of the source's
    // line type.
    for (const InvoiceLine& line : m_controller.bill().lines())
        source.lines.append({line.productId, line.productName, line.quantity, line.price,
                             line.taxPercentage, line.discountPercentage, line.cessPercentage,
                             line.interState});
    source.partyName = partyName();
    source.partyId = m_controller.partyId();
    // Takes the id of the saved invoice, not the number shown in the head.
    source.invoiceNumber = m_controller.savedInvoiceId();
    source.billDate = m_controller.billDate();
    source.flatDiscount = m_controller.documentFlatDiscount();
    return source;
}

void BillEntryScreen::savePdf() {
    const DocumentActionResult result =
        saveBillPdf(m_db, m_controller.kind(), documentSource(), this);
    // The result gives its display time in seconds and the message bar takes milliseconds: 3
    // becomes 3000.
    if (!result.message.isEmpty())
        showMessage(result.message, result.seconds * 1000);
    focusScanSoon();
}

void BillEntryScreen::print() {
    // The kind is noted now because the result arrives later through the callback.
    const bool purchase = m_controller.kind() == InvoiceKind::Purchase;
    printBillPdf(m_db, m_controller.kind(), documentSource(), this,
                 [this, purchase](const DocumentActionResult& result) {
                     // The focus returns to the scan field even when there is no message to show.
                     focusScanSoon();
                     if (result.message.isEmpty())
                         return;
                     // The purchase screen keeps its success message for 4 seconds.
                     const bool longer =
                         purchase && result.outcome == DocumentActionResult::Outcome::Succeeded;
                     showMessage(result.message, longer ? 4000 : result.seconds * 1000);
                 });
}

void BillEntryScreen::close() {
    // The close function may be empty, and calling an empty std::function throws.
    if (m_close)
        m_close();
}

bool BillEntryScreen::hasUnsavedWork() const {
    // A saved bill never counts as unsaved work. An unsaved one does as soon as it has a line or a
    // typed comment, so a chosen party alone does not hold up closing.
    return !m_controller.isSaved() &&
           (!m_controller.bill().isEmpty() || hasUnsavedTyping(m_comments));
}

// ---- rendering ----

void BillEntryScreen::render() {
    // Sets the widgets from the controller's present state without looking at what changed, so it
    // can be called after any change and as often as needed.
    const bool hasLines = !m_controller.bill().isEmpty();
    const bool hasParty = m_controller.hasParty();
    const bool saved = m_controller.isSaved();
    m_table->refresh();
    m_invoiceNumber->setText(m_controller.invoiceNumber());
    m_billAmount->setText(QStringLiteral("₹") + formatMoney(m_controller.totalAmount()));
    m_panel->render(m_controller);
    // The entry row carries the number that the next line will get: with 3 lines it shows 4.
    m_entryNumber->setText(QString::number(m_controller.bill().lines().size() + 1));
    m_scan->setEnabled(hasParty);
    m_showAll->setEnabled(hasParty);
    m_scan->setRefusal(hasParty ? QString() : m_texts.pleaseSelectParty);
    // Handed over on each pass, so the field searches the same catalogue that scan() uses.
    m_scan->setCatalogue(catalogue());
    m_scan->setPlaceholderText(hasParty ? QStringLiteral("Scan/Search") : m_texts.selectPartyFirst);
    // Red until a party is chosen, through the palette: render runs on every change.
    const QColor scanText = hasParty ? palette().color(QPalette::Text) : Styles::error();
    // Styled only when the colour really differs, which spares the work on the many passes that
    // change nothing.
    if (m_scan->palette().color(QPalette::Text) != scanText)
        Styles::styleText(m_scan, scanText);
    m_placeholder->setText(
        (hasParty ? QStringLiteral("Select product...") : m_texts.selectPartyFirst) +
        QStringLiteral("      -"));
    m_party->setSelectable(m_controller.partySelectable());
    // A paid purchase starts the next one without a supplier.
    if (m_chosenParty.id != m_controller.partyId()) {
        // Emptied before the new party is read, so a failed read leaves the field blank and not
        // with the previous bill's party. With no party in the controller, refreshParties()
        // returns at once and the field stays empty.
        m_chosenParty = Party();
        m_party->setParty(m_chosenParty);
        refreshParties();
    }
    // PDF and Print need a saved invoice. Save needs at least one line and a bill not saved yet,
    // which prevents saving the same bill twice from here.
    m_iconButtons[1]->setEnabled(saved);
    m_iconButtons[2]->setEnabled(saved);
    m_iconButtons[3]->setEnabled(hasLines && !saved);
    // Comes last, so that it finds the widgets already up to date.
    rendered();
}

// Accepts a null dialog. finished() is emitted for accepted and rejected dialogs alike, so
// cancelling also returns the focus.
void BillEntryScreen::focusScanAfter(QDialog* dialog) {
    if (dialog)
        connect(dialog, &QDialog::finished, this, [this] { focusScanSoon(); });
}

// Waits for the event loop, so the click or dialog being handled cannot take the focus back
// afterwards. With m_scan as context the call is dropped if the field is destroyed first, and the
// field's enabled state is tested when the timer fires, since a render may have changed it
// meanwhile.
void BillEntryScreen::focusScanSoon(int milliseconds) {
    QTimer::singleShot(milliseconds, m_scan, [scan = m_scan] {
        if (scan->isEnabled())
            scan->setFocus();
    });
}

void BillEntryScreen::showFailure(const Failure& failure) {
    m_messages->showFailure(failure);
}

void BillEntryScreen::showMessage(const QString& text, int milliseconds) {
    m_messages->showMessage(text, milliseconds);
}

QString BillEntryScreen::lastMessage() const {
    return m_messages->lastMessage();
}

} // namespace orvanta

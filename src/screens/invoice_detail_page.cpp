/*
 * Shows one saved sales or purchase invoice with its lines, amounts and payment state, and offers
 * printing, payment and a new bill from there. The constructor builds both panels, then
 * refreshInvoice() reads the invoice row and payment position and loadLines() reads the item
 * lines. The amounts, the pay button and the receipt depend on m_invoiceRow, m_position and
 * m_isPaid, which refreshInvoice() renews before a payment, after it and on return from a new
 * bill. m_side picks the tables, column names and wording throughout.
 */
#include "screens/invoice_detail_page.h"

#include "billing/invoice_list.h"
#include "billing/money.h"
#include "billing/upi_payment.h"
#include "db/db_error.h"
#include "db/transaction_operations.h"
#include "documents/invoice_document.h"
#include "documents/invoice_output.h"
#include "documents/receipt_output.h"
#include "platform/console.h"
#include "platform/settings.h"
#include "screens/purchase_page_simple.h"
#include "screens/sales_page_simple.h"
#include "widgets/figure_label.h"
#include "widgets/invoice_payment_dialogs.h"
#include "widgets/message_bar.h"
#include "widgets/receipt_actions.h"
#include "widgets/row_table.h"
#include "widgets/styles.h"
#include "widgets/titled_panel.h"
#include "widgets/upi_qr_code.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvanta {

namespace {

InvoiceKind kindOf(PaymentSide side) {
    return side == PaymentSide::Sales ? InvoiceKind::Sales : InvoiceKind::Purchase;
}

// Auto-default is turned off because in a dialog Qt would otherwise let Enter press one of these
// buttons, and some of them print or start a payment.
QPushButton* actionButton(const QString& text, const QString& tip, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setAccessibleName(text);
    button->setToolTip(tip);
    button->setAutoDefault(false);
    return button;
}

QString rupees(double amount) {
    return QStringLiteral("₹") + formatMoney(amount);
}

// A quantity in full (1.25 kg stays 1.25), as the invoice document prints it.
QString quantityText(double quantity) {
    // Up to 12 significant digits without trailing zeros: 3.0 prints as "3", and a sum such as 0.1
    // + 0.2 prints as "0.3" despite its binary remainder.
    return QString::number(quantity, 'g', 12);
}

} // namespace

// The order matters: the panels create the labels that the two loading calls write to, and the
// message bar must exist because refreshInvoice() reports its failures there.
InvoiceDetailPage::InvoiceDetailPage(DBHelper& db, PaymentSide side, const QString& invoiceNumber,
                                     const QString& userName, qint64 userId, QWidget* parent)
    : QWidget(parent), m_db(db), m_side(side), m_invoiceNumber(invoiceNumber), m_userName(userName),
      m_userId(userId), m_details(new QWidget(this)) {
    auto* row = new QHBoxLayout(m_details);
    row->addWidget(buildLines(), 1);
    row->addWidget(buildSummary());
    // The details and a new bill over them share this layout, one shown at a
    // time. A stacked widget would show the details as soon as they were added,
    // laying the screen out once before its window and again in it.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_details);
    m_messages = new MessageBar(this);

    // Puts the number into the row before anything is read, so the row still names its invoice if
    // the master record cannot be loaded.
    m_invoiceRow.set(invoiceKindInfo(kindOf(side)).idColumn, invoiceNumber);
    refreshInvoice();
    loadLines();
}

// Builds the table of lines with the four amounts under it. loadLines() fills the table and the
// sub total, refreshInvoice() the other three.
QWidget* InvoiceDetailPage::buildLines() {
    const bool sales = m_side == PaymentSide::Sales;
    auto* box = new TitledPanel(sales ? QStringLiteral("Sales Details")
                                      : QStringLiteral("Purchase Details"));
    // The price column has a different name for each kind of invoice. The lambdas below copy it
    // because they are called long after this function has returned.
    const QString price = invoiceKindInfo(kindOf(m_side)).priceColumn;
    auto* model = new RowTableModel(
        {{QStringLiteral("No"), 1, [](const DbRow&, int i) { return QString::number(i + 1); }},
         {QStringLiteral("Name"), 4,
          [](const DbRow& r, int) {
              // A line without a product name still gets a readable entry.
              const QVariant name = r.value(QStringLiteral("productName"));
              return name.isNull() ? QStringLiteral("Item") : name.toString();
          }},
         {QStringLiteral("Price"), 2,
          [price](const DbRow& r, int) { return formatMoney(numberOf(r.value(price))); }},
         {QStringLiteral("Qty"), 1,
          [](const DbRow& r, int) {
              return quantityText(numberOf(r.value(QStringLiteral("quantity"))));
          }},
         {QStringLiteral("Discount"), 2,
          [](const DbRow& r, int) {
              return formatMoney(numberOf(r.value(QStringLiteral("discountAmount"))));
          }},
         {QStringLiteral("Total"), 2,
          [price](const DbRow& r, int) {
              // Quantity times price with the discount not taken off: 2 at 50.00 with a discount
              // of 10.00 shows 100.00. loadLines() adds up the same product for the sub total.
              return formatMoney(numberOf(r.value(QStringLiteral("quantity"))) *
                                 numberOf(r.value(price)));
          }}},
        false);
    m_lines = new RowTableView(model, QString(), box);
    m_lines->setAccessibleName(box->title());
    // Has the same stretch as the table and starts hidden; loadLines() shows it in place of the
    // table when reading fails.
    m_linesError = new QLabel(box);
    m_linesError->setWordWrap(true);
    m_linesError->hide();
    m_subTotal = new FigureLabel(QStringLiteral("Sub Total"), box);
    m_tax = new FigureLabel(QStringLiteral("Tax"), box);
    m_discount = new FigureLabel(QStringLiteral("Discount"), box);
    m_total = new FigureLabel(QStringLiteral("Total"), box);
    Styles::styleText(m_total, QColor(), 0, QFont::Bold);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(m_lines, 1);
    layout->addWidget(m_linesError, 1);
    for (QLabel* label : {m_subTotal, m_tax, m_discount, m_total}) {
        label->setAlignment(Qt::AlignRight);
        layout->addWidget(label);
    }
    return box;
}

// Builds the right-hand panel with the payment figures, the party and the buttons. Apart from the
// invoice number its values stay blank until refreshInvoice() runs.
QWidget* InvoiceDetailPage::buildSummary() {
    const bool sales = m_side == PaymentSide::Sales;
    auto* box = new TitledPanel(QStringLiteral("Invoice Summary"));
    box->setFixedWidth(500);
    auto* head = new QFormLayout;
    auto* number = new FigureLabel(QStringLiteral("Invoice Number"), box);
    number->setText(m_invoiceNumber);
    m_date = new FigureLabel(QStringLiteral("Date"), box);
    head->addRow(QStringLiteral("Invoice Number"), number);
    head->addRow(QStringLiteral("Date"), m_date);

    auto* payment = new TitledPanel(QStringLiteral("Payment Summary"), box);
    auto* figures = new QFormLayout(payment);
    m_totalAmount = new FigureLabel(QStringLiteral("Total Amount:"), payment);
    m_amountPaid = new FigureLabel(QStringLiteral("Amount Paid:"), payment);
    m_balance = new FigureLabel(QStringLiteral("Balance:"), payment);
    m_status = new FigureLabel(QStringLiteral("Status:"), payment);
    Styles::styleText(m_status, QColor(), 0, QFont::Bold);
    // A label does not paint its background by default; without this the status colour set in
    // refreshInvoice() would not be seen.
    m_status->setAutoFillBackground(true);
    m_status->setContentsMargins(8, 2, 8, 2);
    figures->addRow(QStringLiteral("Total Amount:"), m_totalAmount);
    figures->addRow(QStringLiteral("Amount Paid:"), m_amountPaid);
    figures->addRow(QStringLiteral("Balance:"), m_balance);
    figures->addRow(QStringLiteral("Status:"), m_status);

    const QString partyHeading =
        sales ? QStringLiteral("Customer Info") : QStringLiteral("Supplier Info");
    auto* partyTitle = new QLabel(partyHeading, box);
    Styles::styleHeading(partyTitle);
    m_party = new FigureLabel(partyHeading, box);

    auto* pdf = actionButton(QStringLiteral("PDF"), QStringLiteral("Generate PDF invoice"), box);
    auto* print = actionButton(QStringLiteral("Print"), QStringLiteral("Print invoice"), box);
    // Made without a tooltip because checkPaymentStatus() sets caption, tooltip and enabled state
    // together.
    m_pay = actionButton(QStringLiteral("Make Payment"), QString(), box);
    auto* newBillButton = sales
                              ? actionButton(QStringLiteral("New Sale"),
                                             QStringLiteral("Create a new sales invoice"), box)
                              : actionButton(QStringLiteral("New Purchase"),
                                             QStringLiteral("Create a new purchase invoice"), box);
    auto* documents = new QHBoxLayout;
    documents->addWidget(pdf);
    documents->addWidget(print);
    // The receipt button is made for sales only, as printReceipt() builds a sales receipt.
    if (sales) {
        auto* receipt = actionButton(QStringLiteral("Print Receipt"),
                                     QStringLiteral("Print on the receipt printer"), box);
        receipt->setObjectName(QStringLiteral("printReceiptButton"));
        documents->addWidget(receipt);
        connect(receipt, &QPushButton::clicked, this, &InvoiceDetailPage::printReceipt);
    }

    auto* layout = new QVBoxLayout(box);
    layout->addLayout(head);
    layout->addWidget(payment);
    layout->addWidget(partyTitle);
    layout->addWidget(m_party);
    layout->addStretch();
    layout->addLayout(documents);
    layout->addWidget(m_pay);
    layout->addWidget(newBillButton);

    connect(pdf, &QPushButton::clicked, this, &InvoiceDetailPage::generatePdf);
    connect(print, &QPushButton::clicked, this, &InvoiceDetailPage::generatePrint);
    connect(m_pay, &QPushButton::clicked, this, &InvoiceDetailPage::showPaymentMethodDialog);
    connect(newBillButton, &QPushButton::clicked, this, &InvoiceDetailPage::newBill);
    return box;
}

// Runs once, from the constructor; refreshInvoice() does not read the lines again.
void InvoiceDetailPage::loadLines() {
    try {
        const DbRows rows =
            InvoiceOperations(m_db, kindOf(m_side)).getDetailsByInvoiceId(m_invoiceNumber);
        m_lines->rowModel()->setRows(rows);
        double subTotal = 0;
        const QString price = invoiceKindInfo(kindOf(m_side)).priceColumn;
        // The products are added unrounded and formatted once at the end: 2 at 49.99 and 1 at
        // 10.50 give 99.98 + 10.50 = 110.48.
        for (const DbRow& row : rows)
            subTotal +=
                numberOf(row.value(QStringLiteral("quantity"))) * numberOf(row.value(price));
        m_subTotal->setText(QStringLiteral("Sub Total:  ") + formatMoney(subTotal));
    } catch (const std::exception& e) {
        // The error takes the place of the table, so a failed reading is not mistaken for an
        // invoice without lines.
        m_lines->hide();
        m_linesError->setText(QStringLiteral("Error: ") + errorText(e));
        m_linesError->show();
    }
}

// Reads the invoice row and the payment position, then rewrites every label that depends on them.
// A failed reading is reported, but the drawing below still runs, with whatever the two members
// held before.
void InvoiceDetailPage::refreshInvoice() {
    const bool sales = m_side == PaymentSide::Sales;
    try {
        InvoiceList list(m_db, m_side);
        // A missing master record leaves the earlier row in place, which at the least holds the
        // invoice number set in the constructor.
        if (const std::optional<DbRow> master = list.master(m_invoiceNumber))
            m_invoiceRow = *master;
        const std::optional<PaymentPosition> position =
            InvoicePayments(m_db, m_side).position(m_invoiceNumber);
        // Thrown to the handler just below, so a missing invoice is logged and shown like a
        // database error.
        if (!position)
            throw DbError(QStringLiteral("Invoice not found: ") + m_invoiceNumber);
        m_position = *position;
    } catch (const std::exception& e) {
        console((sales ? QStringLiteral("Error refreshing sales data: ")
                       : QStringLiteral("Error refreshing purchase data: ")) +
                errorText(e));
        showMessage(QStringLiteral("Failed to refresh data: ") + errorText(e), 2000, true);
    }
    // The names of columns that differ between sales and purchases come from here or from a choice
    // on the side; the tax, discount and status columns are shared.
    const InvoiceKindInfo& info = invoiceKindInfo(kindOf(m_side));
    m_date->setText(formatStoredDate(m_invoiceRow.value(info.dateColumn)));
    m_tax->setText(QStringLiteral("Tax:  ") +
                   formatMoney(numberOf(m_invoiceRow.value(QStringLiteral("totalTaxAmount")))));
    m_discount->setText(
        QStringLiteral("Discount:  ") +
        formatMoney(numberOf(m_invoiceRow.value(QStringLiteral("totalDiscountAmount")))));
    // The stored value is what was billed; tax is already inside it or, on a
    // purchase, not part of what is owed.
    m_total->setText(QStringLiteral("Total:  ") + formatMoney(m_position.value));
    m_totalAmount->setText(rupees(m_position.value));
    m_amountPaid->setText(rupees(m_position.paid));
    // A settled invoice shows exactly zero, whatever small or negative rest remaining() may give.
    const double balance = m_position.settled() ? 0.0 : m_position.remaining();
    m_balance->setText(rupees(balance));
    // Through palette and font: a style sheet set on every refresh restyled the label.
    Styles::styleText(m_balance, balance > 0 ? Styles::error() : Styles::success(), 0, QFont::Bold);
    const QString status = m_invoiceRow.value(QStringLiteral("status")).toString();
    // A status that was never stored counts as pending. Lower case makes the comparisons below
    // independent of how it was written.
    const QString shown = status.isEmpty() ? QStringLiteral("pending") : status.toLower();
    // Grey stays for a status that none of the branches knows.
    QColor colour = Styles::mutedText();
    if (shown == QLatin1String("paid") || shown == QLatin1String("received"))
        colour = Styles::success();
    else if (shown == QLatin1String("partial"))
        colour = QColor(0xef, 0x6c, 0x00);
    else if (shown == QLatin1String("pending"))
        colour = Styles::error();
    m_status->setText(shown.toUpper());
    // Starts from the label's present palette, so only the two colours of the chip are changed.
    QPalette chip = m_status->palette();
    chip.setColor(QPalette::Window, colour);
    chip.setColor(QPalette::WindowText, Qt::white);
    m_status->setPalette(chip);
    const QVariant party =
        m_invoiceRow.value(sales ? QStringLiteral("customerName") : QStringLiteral("supplierName"));
    m_party->setText(party.isNull() ? QStringLiteral("N/A") : party.toString());
    // Comes after the new position is in place, because it derives m_isPaid from it.
    checkPaymentStatus();
}

// Sets m_isPaid, which showPaymentMethodDialog() and printReceipt() rely on, and locks the pay
// button once the invoice is settled.
void InvoiceDetailPage::checkPaymentStatus() {
    // Paid means the payment rows settle the value, whatever the status says.
    m_isPaid = m_position.settled();
    m_pay->setText(m_isPaid ? QStringLiteral("Payment Completed") : QStringLiteral("Make Payment"));
    m_pay->setAccessibleName(m_pay->text());
    m_pay->setEnabled(!m_isPaid);
    m_pay->setToolTip(m_isPaid ? QStringLiteral("Payment already completed")
                      : m_side == PaymentSide::Sales
                          ? QStringLiteral("Make payment for this sales")
                          : QStringLiteral("Make payment for this purchase"));
}

// Reads the invoice again first, since a payment may have been recorded elsewhere while the page
// was open. If that settled it, no dialog appears.
void InvoiceDetailPage::showPaymentMethodDialog() {
    refreshInvoice();
    if (m_isPaid) {
        showMessage(QStringLiteral("This invoice is already paid"), 2000, true);
        return;
    }
    // Rounded once here, so the method dialog and the amount dialog show the same figure.
    const double remaining = roundMoney(m_position.remaining());
    // The method chosen is remembered and handed to the dialog the next time. The amount is asked
    // for only after a method has been chosen.
    PaymentMethodDialog::ask(this, remaining, m_paymentMethod,
                             [this, remaining](const QString& method) {
                                 m_paymentMethod = method;
                                 showAmountDialog(remaining, method);
                             });
}

// Card and UPI are recorded like cash, once the amount taken is confirmed:
// saying "processed" while recording nothing would leave the invoice owing.
void InvoiceDetailPage::showAmountDialog(double remaining, const QString& method) {
    const bool sales = m_side == PaymentSide::Sales;
    // Cash changes just the label of the amount; the other methods name themselves, as in "Amount
    // Paid by UPI". Every method ends in pay() with the text as it was entered.
    const bool cash = paymentMethodNamed(method) == PaymentMethod::Cash;
    CashPaymentDialog::ask(
        this, remaining,
        {cash ? (sales ? QStringLiteral("Amount Received") : QStringLiteral("Amount to Pay"))
              : QStringLiteral("Amount Paid by ") + method,
         sales ? QStringLiteral("Change:") : QStringLiteral("Remaining:"),
         method + QStringLiteral(" Payment")},
        [this, method](const QString& amountText) { pay(amountText, method); });
}

// Passes on the entered text, not the amount that the dialogs displayed, and lets payAtDetail()
// work out what is recorded.
void InvoiceDetailPage::pay(const QString& amountText, const QString& method) {
    // The position is read again inside the payment's transaction: a payment
    // made meanwhile from another window is counted, never paid twice.
    const Result<InvoicePayments::Recorded> outcome =
        InvoicePayments(m_db, m_side).payAtDetail(m_invoiceNumber, amountText, method);
    // Done for a failure as well, so the figures behind an error message are current.
    refreshInvoice();
    if (!outcome) {
        showMessage(outcome.error().what, 3000, true);
        return;
    }
    QString text = outcome->message;
    // Change below half a paisa is a remainder of floating-point arithmetic and is not mentioned.
    // With change to hand back the message stays 3 seconds instead of 1.
    if (outcome->change >= InvoicePayments::kHalfPaisa)
        text += QStringLiteral(". Change: ") + rupees(outcome->change);
    showMessage(text, outcome->change >= InvoicePayments::kHalfPaisa ? 3000 : 1000);
}

// The result gives its display time in seconds while the message bar wants milliseconds, so 3
// becomes 3000. An empty message shows nothing.
void InvoiceDetailPage::generatePdf() {
    const DocumentActionResult result =
        shareSavedInvoicePdf(m_db, kindOf(m_side), m_invoiceRow, this);
    if (!result.message.isEmpty())
        showMessage(result.message, result.seconds * 1000,
                    result.outcome == DocumentActionResult::Outcome::Failed);
}

// Unlike the PDF, printing delivers its result through a callback, which treats it in the same
// way.
void InvoiceDetailPage::generatePrint() {
    printSavedInvoicePdf(
        m_db, kindOf(m_side), m_invoiceRow, this, [this](const DocumentActionResult& result) {
            if (!result.message.isEmpty())
                showMessage(result.message, result.seconds * 1000,
                            result.outcome == DocumentActionResult::Outcome::Failed);
        });
}

// The helper is created at the first receipt and used again afterwards. It reports through the
// page's own message bar.
void InvoiceDetailPage::printReceipt() {
    if (!m_receipts)
        m_receipts = new ReceiptActions(this, m_messages);
    try {
        // Built from the row and paid state of the last refresh, without reading the payment
        // position anew.
        ReceiptJob job = savedSalesReceiptJob(m_db, m_invoiceRow, m_isPaid);
        const QString payee = Settings::upiPayeeAddress();
        // The payment code is added only while money is owed and a payee address is set. It asks
        // for the amount still open, not for the invoice total.
        if (!m_isPaid && !payee.trimmed().isEmpty())
            job.extras.paymentQr = qrCodeImage(
                upiPaymentText(payee, Settings::upiPayeeName(), m_position.remaining()), 4);
        m_receipts->print(job, true);
    } catch (const std::exception& e) {
        showMessage(QStringLiteral("Receipt not printed: ") + errorText(e), 4000, true);
    }
}

// Swaps the details for a billing page of the same side. If one already exists it is shown again,
// so what was entered there is kept.
void InvoiceDetailPage::newBill() {
    if (m_newBill) {
        m_details->hide();
        m_newBill->show();
        m_newBill->setFocus();
        return;
    }
    // The billing page calls this to leave, which makes closeNewBill() run from inside that page's
    // own code.
    auto back = [this] { closeNewBill(); };
    // The two page types are unrelated pointers to the compiler, so one is cast to QWidget to give
    // the conditional a common type.
    m_newBill = m_side == PaymentSide::Sales
                    ? static_cast<QWidget*>(new SalesPageSimple(m_db, m_userName, m_userId, back))
                    : new PurchasePageSimple(m_db, m_userName, m_userId, back);
    m_details->hide();
    // Adding the page to this layout also makes the detail page its parent, and so its owner.
    layout()->addWidget(m_newBill);
    m_newBill->show();
    m_newBill->setFocus();
}

// Answers whether there was a bill to close, so a caller can tell when nothing was done.
bool InvoiceDetailPage::closeNewBill() {
    if (!m_newBill)
        return false;
    QWidget* page = m_newBill;
    // Cleared before the page is taken down, so a second call during the closing finds nothing and
    // returns false.
    m_newBill = nullptr;
    layout()->removeWidget(page);
    page->hide();
    // Deletion waits for the event loop because the page may be the one calling, and it must
    // outlive its own call.
    page->deleteLater();
    m_details->show();
    // The new bill may have changed the stored data, so the figures are read again before the user
    // relies on them.
    refreshInvoice();
    return true;
}

void InvoiceDetailPage::showMessage(const QString& text, int milliseconds, bool error) {
    m_messages->showMessage(text, milliseconds,
                            error ? MessageBar::Tone::Error : MessageBar::Tone::Plain);
}

} // namespace orvanta

/*
 * Lists the unpaid invoices of customers or suppliers, shows the chosen one with its payments, and
 * records part payments against it. m_selected holds the chosen invoice and is what the details,
 * the history and makePayment() work from. Choosing a party, or making a payment, leads to
 * loadPaymentList(), which sets up the list anew, finds the selected invoice again and ends in
 * showSelection(). The report pages are pushed onto m_navigation over the main content and leave
 * through goBack().
 */
#include "screens/pending_payments_page.h"

#include "billing/money.h"
#include "billing/payment_method.h"
#include "db/db_error.h"
#include "db/db_helper.h"
#include "db/partial_payment_operations.h"
#include "platform/console.h"
#include "screens/payable_reports_page.h"
#include "screens/receivables_reports_page.h"
#include "widgets/figure_label.h"
#include "widgets/message_bar.h"
#include "widgets/party_picker_field.h"
#include "widgets/responsive_panels.h"
#include "widgets/row_table.h"
#include "widgets/styles.h"
#include "widgets/titled_panel.h"

#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace orvanta {

namespace {

QString rupees(const QVariant& value) {
    // A null amount converts to 0.0 and is shown as zero.
    return QStringLiteral("₹") + formatMoney(value.toDouble());
}

} // namespace

PendingPaymentsPage::PendingPaymentsPage(DBHelper& db, PaymentSide side,
                                         std::function<void()> close, QWidget* parent)
    : QWidget(parent), m_db(db), m_side(side), m_close(std::move(close)) {
    const bool sales = side == PaymentSide::Sales;
    auto* listBox = new TitledPanel(QStringLiteral("All Pending Invoices"), this);
    auto* listLayout = new QVBoxLayout(listBox);
    auto* filterRow = new QHBoxLayout;
    const QString filterLabel =
        sales ? QStringLiteral("Filter by Customer") : QStringLiteral("Filter by Supplier");
    filterRow->addWidget(new QLabel(filterLabel, listBox));
    // Searched as typed, a page at a time: a shop with thousands of customers
    // opens this screen as fast as one with ten.
    m_filter = new PartyPickerField(
        this, filterLabel, sales ? QStringLiteral("customers") : QStringLiteral("suppliers"),
        listBox);
    m_filter->setObjectName(QStringLiteral("partyFilter"));
    m_filter->setFind([this](const QString& text, int limit, int offset) {
        return findFilterParties(text, limit, offset);
    });
    // Set before partyChosen is connected, so it starts no load of its own; the first load is the
    // call at the end of the constructor.
    m_filter->setParty(allParties());
    filterRow->addWidget(m_filter, 1);
    auto* reports = new QPushButton(QStringLiteral("Reports"), listBox);
    reports->setAccessibleName(QStringLiteral("Reports"));
    filterRow->addWidget(reports);
    listLayout->addLayout(filterRow);
    auto* listModel = new RowTableModel(
        {{QStringLiteral("Invoice"), 2,
          [](const DbRow& r, int) { return r.value(QStringLiteral("invoiceNumber")).toString(); }},
         {QStringLiteral("Date"), 2,
          [](const DbRow& r, int) { return r.value(QStringLiteral("date")).toString(); }},
         {QStringLiteral("Total"), 1,
          [](const DbRow& r, int) { return rupees(r.value(QStringLiteral("invoiceTotal"))); }},
         {QStringLiteral("Paid"), 1,
          [](const DbRow& r, int) -> QString {
              // The paid amount is worked out from two columns: a total of 1000 with 400 pending
              // shows 600.
              return QStringLiteral("₹") +
                     formatMoney(r.value(QStringLiteral("invoiceTotal")).toDouble() -
                                 r.value(QStringLiteral("pending")).toDouble());
          }},
         {QStringLiteral("Balance"), 1,
          [](const DbRow& r, int) { return rupees(r.value(QStringLiteral("balance"))); }},
         {QStringLiteral("Status"), 1,
          [](const DbRow& r, int) { return r.value(QStringLiteral("status")).toString(); }}},
        false, this);
    m_list = new RowTableView(listModel, QStringLiteral("No pending invoices"), listBox);
    m_list->setAccessibleName(QStringLiteral("Pending invoices"));
    // Tab leaves the list for the payment form instead of walking its cells.
    m_list->setTabKeyNavigation(false);
    // The screen starts in the list, ready to choose an invoice: starting in the
    // filter would open its list of parties over the screen.
    setFocusProxy(m_list);
    listLayout->addWidget(m_list, 1);

    auto* detailsBox = new TitledPanel(QStringLiteral("Invoice Details"), this);
    auto* details = new QFormLayout(detailsBox);
    const QString partyLabel = sales ? QStringLiteral("Customer") : QStringLiteral("Supplier");
    m_invoiceNo = new FigureLabel(QStringLiteral("Invoice No"), detailsBox);
    m_party = new FigureLabel(partyLabel, detailsBox);
    m_total = new FigureLabel(QStringLiteral("Invoice Total"), detailsBox);
    m_balance = new FigureLabel(QStringLiteral("Balance"), detailsBox);
    Styles::styleText(m_balance, QColor(), 0, QFont::Bold);
    m_paid = new FigureLabel(QStringLiteral("Total Paid"), detailsBox);
    m_status = new FigureLabel(QStringLiteral("Status"), detailsBox);
    details->addRow(QStringLiteral("Invoice No"), m_invoiceNo);
    details->addRow(partyLabel, m_party);
    details->addRow(QStringLiteral("Invoice Total"), m_total);
    details->addRow(QStringLiteral("Balance"), m_balance);
    details->addRow(QStringLiteral("Total Paid"), m_paid);
    details->addRow(QStringLiteral("Status"), m_status);

    auto* formBox = new TitledPanel(QStringLiteral("Make Payment"), this);
    auto* form = new QFormLayout(formBox);
    // Payments are stamped with the moment they are made; the date is only shown.
    auto* date = new QLabel(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")), formBox);
    date->setAccessibleName(QStringLiteral("Date"));
    m_amount = new QLineEdit(formBox);
    m_amount->setAccessibleName(QStringLiteral("Amount To Pay"));
    m_mode = new QComboBox(formBox);
    m_mode->setAccessibleName(QStringLiteral("Payment Mode"));
    // The texts matter beyond display: makePayment() hands the current one to payPart() as the
    // payment method.
    m_mode->addItems(paymentMethodTexts(kPendingPaymentMethods));
    m_comments = new QLineEdit(formBox);
    m_comments->setAccessibleName(QStringLiteral("Comments"));
    // The limit comes from the class that records the payment, so the field stops typing at the
    // same length that class names.
    m_comments->setMaxLength(InvoicePayments::kMaxCommentLength);
    m_pay = new QPushButton(QStringLiteral("Pay"), formBox);
    m_pay->setAccessibleName(QStringLiteral("Pay"));
    form->addRow(QStringLiteral("Date"), date);
    form->addRow(QStringLiteral("Amount To Pay"), m_amount);
    form->addRow(QStringLiteral("Payment Mode"), m_mode);
    form->addRow(QStringLiteral("Comments"), m_comments);
    form->addRow(m_pay);

    auto* historyBox = new TitledPanel(QStringLiteral("Payment History"), this);
    auto* historyLayout = new QVBoxLayout(historyBox);
    // Left without text here; showSelection() or loadPaymentHistory() fills it on every refresh.
    m_historyTitle = new QLabel(historyBox);
    historyLayout->addWidget(m_historyTitle);
    auto* historyModel = new RowTableModel(
        {{QStringLiteral("Date"), 2,
          [](const DbRow& r, int) { return r.value(QStringLiteral("paymentDate")).toString(); }},
         {QStringLiteral("Method"), 1,
          [](const DbRow& r, int) { return r.value(QStringLiteral("paymentMethod")).toString(); }},
         {QStringLiteral("Amount"), 1,
          [](const DbRow& r, int) { return rupees(r.value(QStringLiteral("paymentAmount"))); }},
         {QStringLiteral("Comments"), 2,
          [](const DbRow& r, int) {
              // Covers both a null comment and an empty one.
              const QString text = r.value(QStringLiteral("comments")).toString();
              return text.isEmpty() ? QStringLiteral("-") : text;
          }}},
        false, this);
    // The list gets no empty text of its own, because m_historyTitle above it says whether no
    // invoice is chosen or the invoice has no payments.
    m_history = new RowTableView(historyModel, QString(), historyBox);
    m_history->setAccessibleName(QStringLiteral("Payment History"));
    historyLayout->addWidget(m_history, 1);

    // The main content is the first page of the screen's own navigation area;
    // the reports are pushed on top of it and return with a back action.
    m_navigation = new QStackedWidget(this);
    auto* panels = new ResponsivePanels(
        {{{listBox, 300}}, {{detailsBox, 0}, {formBox, 0}, {historyBox, 300}}}, m_navigation);
    // Has to be the first page added: goBack() never removes the page at index 0, which keeps the
    // main content in place.
    m_navigation->addWidget(panels);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_navigation);
    // A child of the screen, not of a page in m_navigation, so removing a report page does not
    // affect it.
    m_messages = new MessageBar(this);

    connect(m_filter, &PartyPickerField::partyChosen, this, [this] { loadPaymentList(); });
    connect(m_list, &RowTableView::rowClicked, this, [this](int row) { selectRow(row); });
    // Enter or Space on a line chooses it from the keyboard.
    connect(m_list, &RowTableView::rowDoubleClicked, this, [this](int row) { selectRow(row); });
    connect(m_pay, &QPushButton::clicked, this, [this] { makePayment(); });
    // Enter in the amount field takes the same path as the Pay button, including the check that an
    // invoice is selected.
    connect(m_amount, &QLineEdit::returnPressed, this, [this] { makePayment(); });
    connect(reports, &QPushButton::clicked, this, [this] {
        // The report page keeps this function and calls it from its back button, which removes and
        // later deletes that page.
        const auto back = [this] { goBack(); };
        if (m_side == PaymentSide::Sales)
            presentPage(new ReceivablesReportsPage(m_db, back));
        else
            presentPage(new PayableReportsPage(m_db, back));
    });

    // Has to stay last: it fills the list, the detail labels and the history, and may report a
    // failure through m_messages.
    loadPaymentList();
}

QString PendingPaymentsPage::partyNameColumn() const {
    return m_side == PaymentSide::Sales ? QStringLiteral("customerName")
                                        : QStringLiteral("supplierName");
}

Party PendingPaymentsPage::allParties() const {
    // The null id is what means "no filter"; loadPaymentList() tests the id, not the name.
    return {QVariant(), m_side == PaymentSide::Sales ? QStringLiteral("All Customers")
                                                     : QStringLiteral("All Suppliers")};
}

QList<Party> PendingPaymentsPage::findFilterParties(const QString& text, int limit,
                                                    int offset) const {
    // "All …" heads the unsearched list, inside the page so its paging holds.
    const bool withAll = text.isEmpty();
    QList<Party> found;
    if (withAll && offset == 0) {
        found.append(allParties());
        --limit;
    }
    Result<QList<Party>> read =
        capture(QStringLiteral("The list of parties could not be read"), [&] {
            return PartySearch(m_db, m_side == PaymentSide::Sales
                                         ? PartySearch::Side::Customers
                                         : PartySearch::Side::ActiveSuppliers)
                .find(text, limit, withAll && offset > 0 ? offset - 1 : offset);
        });
    // A failed read is shown and then counts as no parties. On the first unsearched page the "All"
    // entry is already in the result, so the filter can still be set back to it.
    if (!read)
        m_messages->showFailure(read.error());
    found.append(read.value_or(QList<Party>()));
    return found;
}

void PendingPaymentsPage::loadPaymentList() {
    // A null id, as in allParties(), becomes an empty optional and leaves the selection without a
    // party; otherwise the id narrows it.
    const QVariant party = m_filter->party().id;
    const std::optional<qint64> partyId =
        party.isNull() ? std::nullopt : std::optional<qint64>(party.toLongLong());
    // The list may ask for a page while the screen is being taken down, so the
    // reader holds the database and the message bar, not the screen.
    const auto pending = [&db = m_db, side = m_side, messages = QPointer<MessageBar>(m_messages),
                          partyId](PendingSelection selection) {
        // Captured by value, so pages read later by scrolling keep the party that was chosen when
        // this source was set. The lookup of a single invoice further down uses the same filter.
        selection.partyId = partyId;
        PartialPaymentOperations partial(db);
        Result<DbRows> read = side == PaymentSide::Sales
                                  ? partial.getSalesPendingInvoices(selection)
                                  : partial.getPurchasePendingInvoices(selection);
        // The QPointer turns null when the message bar is destroyed, so a late failure is then
        // dropped instead of reaching a deleted widget.
        if (!read && messages)
            messages->showFailure(read.error());
        // A failed read gives no rows, which the source below takes as a short page and so as the
        // end of the list.
        return std::move(read).value_or(DbRows());
    };
    // A shop owed on thousands of invoices shows the newest first and reads on as scrolled.
    m_list->rowModel()->setSource([pending](const std::optional<DbRow>& after) {
        RowTableModel::Page page{pending({.after = after, .limit = kPageSize}), std::nullopt};
        // A full page may have more behind it, so its last row becomes the point to resume after;
        // a shorter one ends the list. If the page size were 50, 120 invoices would come as 50, 50
        // and 20, while 100 would need a third, empty read to find the end.
        if (page.rows.size() == kPageSize)
            page.resumeAfter = page.rows.last();
        return page;
    });
    // The number is taken before m_selected is overwritten below. The search that follows counts
    // on the model holding the first page by now.
    const QString selected = m_selected.value(QStringLiteral("invoiceNumber")).toString();
    const DbRows& rows = m_list->rowModel()->rows();
    int found = -1;
    for (int i = 0; i < rows.size(); ++i)
        if (!selected.isEmpty() &&
            rows[i].value(QStringLiteral("invoiceNumber")).toString() == selected)
            found = i;
    // Takes the row as just read, so that after a payment the details show the new amounts and not
    // those from when it was clicked.
    if (found >= 0) {
        m_selected = rows[found];
    } else if (!selected.isEmpty()) {
        // Further down than the first page: still selected while it is owing.
        const DbRows still = pending({.invoiceNumber = selected});
        // A paid-off invoice, or one the filter leaves out, is no longer selected.
        m_selected = still.isEmpty() ? DbRow() : still.first();
    }
    // Stays at -1 when nothing is selected or the invoice is not among the rows searched. In the
    // latter case the details below can still show it, without a highlighted line.
    m_list->rowModel()->setHighlightedRow(found);
    // The amount field is left alone on purpose of this path: a reload changes the details and
    // history but not what was typed.
    showSelection();
}

void PendingPaymentsPage::selectRow(int row) {
    const std::optional<DbRow> chosen = m_list->rowModel()->rowAt(row);
    if (!chosen)
        return;
    // Kept as a copy, so the details and makePayment() do not depend on the model's rows, which a
    // reload replaces.
    m_selected = *chosen;
    m_list->rowModel()->setHighlightedRow(row);
    // Offers the full balance, which can be lowered for a part payment. There is no rupee sign
    // because makePayment() passes this text on as it stands. This is the one place that fills the
    // field, so a reload does not bring the amount back after a payment has cleared it.
    m_amount->setText(formatMoney(m_selected.value(QStringLiteral("balance")).toDouble()));
    showSelection();
}

void PendingPaymentsPage::showSelection() {
    // An empty number means that no invoice is selected: an empty DbRow then gives empty texts and
    // zero amounts in the labels below.
    const QString number = m_selected.value(QStringLiteral("invoiceNumber")).toString();
    m_invoiceNo->setText(number);
    m_party->setText(m_selected.value(partyNameColumn()).toString());
    const double total = m_selected.value(QStringLiteral("invoiceTotal")).toDouble();
    const double pending = m_selected.value(QStringLiteral("pending")).toDouble();
    m_total->setText(QStringLiteral("₹") + formatMoney(total));
    m_balance->setText(QStringLiteral("₹") + formatMoney(pending));
    // With a total of 1000 and 400 pending this reads 600; with no invoice it is zero.
    m_paid->setText(QStringLiteral("₹") + formatMoney(number.isEmpty() ? 0.0 : total - pending));
    m_status->setText(m_selected.value(QStringLiteral("status")).toString());
    if (number.isEmpty()) {
        // Clears the payments of the invoice shown before, and returns without asking the database
        // for a history.
        m_history->rowModel()->setRows({});
        m_historyTitle->setText(QStringLiteral("Select an invoice to view payment history"));
        return;
    }
    loadPaymentHistory(number);
}

void PendingPaymentsPage::loadPaymentHistory(const QString& invoiceNumber) {
    console(QStringLiteral("Loading payment history for invoice: ") + invoiceNumber);
    PartialPaymentOperations partial(m_db);
    const Result<DbRows> read = m_side == PaymentSide::Sales
                                    ? partial.getSalesPaymentHistory(invoiceNumber)
                                    : partial.getPurchasePaymentHistory(invoiceNumber);
    if (!read)
        m_messages->showFailure(read.error());
    // After a failed read the method goes on with no rows, so the payments of an earlier invoice
    // do not stay under the new one.
    const DbRows rows = read.value_or(DbRows());
    console(QStringLiteral("Found %1 payment records").arg(rows.size()));
    for (const DbRow& row : rows)
        console(QStringLiteral("Payment: ") + row.value(QStringLiteral("paymentId")).toString() +
                QStringLiteral(" - ") + row.value(QStringLiteral("paymentAmount")).toString() +
                QStringLiteral(" - ") + row.value(QStringLiteral("invoiceId")).toString());
    m_history->rowModel()->setRows(rows);
    m_historyTitle->setText(rows.isEmpty()
                                ? QStringLiteral("No payment history for invoice: ") + invoiceNumber
                                : QStringLiteral("Invoice: ") + invoiceNumber);
}

void PendingPaymentsPage::makePayment() {
    // The invoice comes from m_selected, not from the highlighted line, so one that lies beyond
    // the first page after a reload can still be paid.
    const QString number = m_selected.value(QStringLiteral("invoiceNumber")).toString();
    if (number.isEmpty()) {
        m_messages->showMessage(QStringLiteral("Select an invoice first"), 2000,
                                MessageBar::Tone::Error);
        return;
    }
    // The amount goes over as typed. This screen checks only that an invoice is selected; whatever
    // payPart() refuses comes back as an error with its text.
    const Result<InvoicePayments::Recorded> outcome =
        InvoicePayments(m_db, m_side)
            .payPart(number, m_amount->text(), m_mode->currentText(), m_comments->text());
    if (!outcome) {
        // The amount and comments stay in their fields here, so they can be corrected and sent
        // again.
        m_messages->showMessage(outcome.error().what, 3000, MessageBar::Tone::Error);
        // Paid from another window meanwhile: show where it stands now.
        refreshAllData();
        return;
    }
    m_messages->showMessage(outcome->message, 1000, MessageBar::Tone::Success);
    // Emptied after success so that another press of Enter does not send the same amount again.
    // The invoice may still be selected if part of it is owing.
    m_amount->clear();
    m_comments->clear();
    refreshAllData();
}

void PendingPaymentsPage::presentPage(QWidget* page) {
    // New pages go to the end of the stack, which is where goBack() looks for the page to remove.
    m_navigation->addWidget(page);
    m_navigation->setCurrentWidget(page);
    page->setFocus();
}

void PendingPaymentsPage::goBack() {
    // With one page left there is only the main content, which must stay. With two, the page at
    // index 1 is removed.
    if (m_navigation->count() < 2)
        return;
    QWidget* page = m_navigation->widget(m_navigation->count() - 1);
    // removeWidget() takes the page out of the stack but does not delete it, so the deletion below
    // is needed as well.
    m_navigation->removeWidget(page);
    // The back action may run from inside the page's own button.
    page->deleteLater();
    // Removing the page has made another one current, and the keyboard focus must not stay with
    // the page that is about to go.
    m_navigation->currentWidget()->setFocus();
}

void PendingPaymentsPage::goBackOrClose() {
    // Goes back one step at a time: an open report is left first, and the close action runs only
    // from the main content, if one was given.
    if (m_navigation->count() > 1)
        goBack();
    else if (m_close)
        m_close();
}

void PendingPaymentsPage::refreshAllData() {
    // Reloading the list is enough for the whole screen, because loadPaymentList() ends in
    // showSelection(), which refreshes the details and the payment history too.
    loadPaymentList();
}

} // namespace orvanta

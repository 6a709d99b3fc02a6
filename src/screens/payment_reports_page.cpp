/*
 * Shows a summary of parties beside a payment history, for customers or suppliers. The chosen
 * party and the history search live in m_report: a click or a typed search changes them there
 * first, then showSummary() and showHistory() draw from it again. The summary is set as a whole,
 * while the history is given to its list as a source that reads page by page. loadAllData() runs
 * once, at the end of the constructor, and m_loaded keeps its result, without which the history
 * stays empty.
 */
#include "screens/payment_reports_page.h"

#include "billing/money.h"
#include "db/db_error.h"
#include "db/master_data_operations.h"
#include "platform/console.h"
#include "widgets/responsive_panels.h"
#include "widgets/row_table.h"
#include "widgets/styles.h"
#include "widgets/unsaved_typing.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvanta {

namespace {

// A null or non-numeric value converts to 0.0, so such a cell shows a zero amount, not a blank.
QString rupees(const QVariant& value) {
    return QStringLiteral("₹") + formatMoney(value.toDouble());
}

// Tests the text instead of the null state, so a null and a stored empty text both give the dash.
QString orDash(const QVariant& value) {
    const QString text = value.toString();
    return text.isEmpty() ? QStringLiteral("-") : text;
}

// A row as the console shows it: {column: value, ...}.
QString rowText(const DbRow& row) {
    // Nulls are spelled out so that they can be told from empty texts, as in {status: Paid,
    // paymentDate: null}.
    QStringList parts;
    for (const QString& column : row.columns()) {
        const QVariant value = row.value(column);
        parts << column + QStringLiteral(": ") +
                     (value.isNull() ? QStringLiteral("null") : value.toString());
    }
    return QStringLiteral("{") + parts.join(QStringLiteral(", ")) + QStringLiteral("}");
}

QLineEdit* searchField(const QString& label, QWidget* parent) {
    auto* field = new QLineEdit(parent);
    markTransientInput(field);
    field->setPlaceholderText(label);
    // The placeholder disappears once something is typed; the accessible name keeps the field's
    // label for screen readers.
    field->setAccessibleName(label);
    field->setClearButtonEnabled(true);
    return field;
}

} // namespace

PaymentReportsPage::PaymentReportsPage(DBHelper& db, PaymentSide side, std::function<void()> back,
                                       QWidget* parent)
    : QWidget(parent), m_report(db, side), m_back(std::move(back)) {
    const bool sales = side == PaymentSide::Sales;
    // The column names differ by side and come from m_report, which the initializer list has
    // already built.
    const QString partyName = m_report.partyNameColumn();
    const QString partyHeading = sales ? QStringLiteral("Customer") : QStringLiteral("Supplier");

    auto* summaryPanel = new QWidget(this);
    auto* summaryLayout = new QVBoxLayout(summaryPanel);
    auto* titleRow = new QHBoxLayout;
    m_backButton = new QToolButton(summaryPanel);
    m_backButton->setText(QStringLiteral("←"));
    m_backButton->setToolTip(QStringLiteral("Back"));
    m_backButton->setAccessibleName(QStringLiteral("Back"));
    titleRow->addWidget(m_backButton);
    auto* title = new QLabel(sales ? QStringLiteral("Receivables Invoices")
                                   : QStringLiteral("Payable Invoices"),
                             summaryPanel);
    Styles::styleHeading(title);
    titleRow->addWidget(title, 1);
    summaryLayout->addLayout(titleRow);
    auto* searchRow = new QHBoxLayout;
    m_summarySearch = searchField(sales ? QStringLiteral("Search by Invoice/Customer")
                                        : QStringLiteral("Search by Supplier"),
                                  summaryPanel);
    searchRow->addWidget(m_summarySearch, 1);
    auto* refresh = new QToolButton(summaryPanel);
    refresh->setText(QStringLiteral("⟳"));
    refresh->setToolTip(QStringLiteral("Refresh"));
    refresh->setAccessibleName(QStringLiteral("Refresh"));
    searchRow->addWidget(refresh);
    summaryLayout->addLayout(searchRow);
    m_count = new QLabel(summaryPanel);
    m_count->setAccessibleName(QStringLiteral("Count"));
    summaryLayout->addWidget(m_count);
    // Colours the cells of the chosen party in the summary. It asks m_report at each call, so a
    // new choice needs no new columns, and it matches on the name text. The default QColor
    // returned for other rows is invalid, which in Qt means no colour is set.
    const auto chosenColour = [this, partyName](const DbRow& row) -> QColor {
        const std::optional<DbRow>& party = m_report.selectedParty();
        if (party && party->value(partyName).toString() == row.value(partyName).toString())
            return Styles::primary();
        return {};
    };
    auto* summaryModel = new RowTableModel(
        {{partyHeading, 3,
          [partyName](const DbRow& r, int) { return r.value(partyName).toString(); }, chosenColour},
         {QStringLiteral("Invoices"), 1,
          [](const DbRow& r, int) { return r.value(QStringLiteral("totalInvoices")).toString(); },
          chosenColour},
         {QStringLiteral("Total Value"), 2,
          [](const DbRow& r, int) { return rupees(r.value(QStringLiteral("totalInvoiceValue"))); },
          chosenColour},
         {QStringLiteral("Pending"), 2,
          [](const DbRow& r, int) { return rupees(r.value(QStringLiteral("totalPending"))); },
          chosenColour}},
        false, this);
    m_summary = new RowTableView(summaryModel,
                                 sales ? QStringLiteral("No customer reports")
                                       : QStringLiteral("No supplier reports"),
                                 summaryPanel);
    m_summary->setAccessibleName(sales ? QStringLiteral("Customer reports")
                                       : QStringLiteral("Supplier reports"));
    summaryLayout->addWidget(m_summary, 1);

    auto* historyPanel = new QWidget(this);
    auto* historyLayout = new QVBoxLayout(historyPanel);
    auto* historyTitle = new QLabel(QStringLiteral("Payment History"), historyPanel);
    Styles::styleHeading(historyTitle);
    historyLayout->addWidget(historyTitle);
    m_historySearch = searchField(QStringLiteral("Search in Payment History"), historyPanel);
    historyLayout->addWidget(m_historySearch);
    // Taken as local copies because the column functions below capture them by value and run long
    // after the constructor has returned.
    const QString invoiceId = m_report.invoiceIdColumn();
    const QString invoiceDate = m_report.invoiceDateColumn();
    // The party and the payment date go through orDash(), so a history row lacking either shows
    // "-" there. The amounts go through rupees() and read as zero when null.
    auto* historyModel = new RowTableModel(
        {{partyHeading, 3, [partyName](const DbRow& r, int) { return orDash(r.value(partyName)); }},
         {QStringLiteral("Invoice ID"), 3,
          [invoiceId](const DbRow& r, int) { return r.value(invoiceId).toString(); }},
         {QStringLiteral("Status"), 2,
          [](const DbRow& r, int) { return r.value(QStringLiteral("status")).toString(); }},
         {QStringLiteral("Invoice Date"), 3,
          [invoiceDate](const DbRow& r, int) { return r.value(invoiceDate).toString(); }},
         {QStringLiteral("Total"), 2,
          [](const DbRow& r, int) { return rupees(r.value(QStringLiteral("invoiceTotal"))); }},
         {QStringLiteral("Pmt. Amt."), 2,
          [](const DbRow& r, int) { return rupees(r.value(QStringLiteral("paymentAmount"))); }},
         {QStringLiteral("Pmt. Date"), 3,
          [](const DbRow& r, int) { return orDash(r.value(QStringLiteral("paymentDate"))); }},
         {QStringLiteral("Balance"), 2,
          [](const DbRow& r, int) { return rupees(r.value(QStringLiteral("runningBalance"))); }}},
        false, this);
    m_history = new RowTableView(historyModel, QStringLiteral("No payment history available"),
                                 historyPanel);
    m_history->setAccessibleName(QStringLiteral("Payment History"));
    historyLayout->addWidget(m_history, 1);

    m_panels = new ResponsivePanels({{{summaryPanel, 400}}, {{historyPanel, 400}}}, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_panels);
    // The narrow layout has no back arrow; Escape still goes back.
    connect(m_panels, &ResponsivePanels::narrowChanged, m_backButton, &QWidget::setHidden);

    connect(m_backButton, &QToolButton::clicked, this, [this] {
        // The action may be empty. It may also take this page down, as the pending-payments screen
        // does, so nothing that uses the page should follow the call.
        if (m_back)
            m_back();
    });
    // Typing here redraws the summary alone; the chosen party and the history beside it stay as
    // they are.
    connect(m_summarySearch, &QLineEdit::textChanged, this, [this] { showSummary(); });
    connect(refresh, &QToolButton::clicked, this, [this] { clearFilters(); });
    connect(m_summary, &RowTableView::rowClicked, this,
            [this](int row) { handleInvoiceSelected(row); });
    connect(m_historySearch, &QLineEdit::textChanged, this,
            [this](const QString& text) { filterPaymentHistory(text); });

    // Comes last because loading fills both lists and the count label, which must exist by then.
    loadAllData();
}

void PaymentReportsPage::loadAllData() {
    if (m_report.side() == PaymentSide::Sales) {
        // Read as the receivables report always has (it also makes sure the cash
        // customer exists); the summary brings its own names.
        try {
            // The returned customers are not used. A failure here goes to the console and the
            // report is still loaded, since the summary does not depend on this call.
            CustomerOperations(m_report.database()).getAllCustomer();
        } catch (const std::exception& e) {
            console(QStringLiteral("Error loading customers: ") + errorText(e));
        }
    }
    // Must be set before showHistory(), which leaves the history empty while m_loaded is false.
    m_loaded = m_report.load();
    showSummary();
    showHistory();
}

void PaymentReportsPage::showSummary() {
    const DbRows shown = m_report.summaryMatching(m_summarySearch->text());
    console(m_report.side() == PaymentSide::Sales
                ? QStringLiteral("📋 ReceivablereportsSummaryListView data:")
                : QStringLiteral("📋 PayablereportsSummaryListView data:"));
    for (const DbRow& row : shown)
        console(rowText(row));
    // The rows go in before the highlight, because the highlight is a position among the rows
    // shown, not among all parties.
    m_summary->rowModel()->setRows(shown);
    const std::optional<DbRow>& party = m_report.selectedParty();
    if (party) {
        const QString name = party->value(m_report.partyNameColumn()).toString();
        // The position has to be looked up again on each redraw, since the search moves rows: a
        // party at 7 in the full list may be at 0 once filtered. If the search leaves the party
        // out, no row is highlighted here.
        for (int i = 0; i < shown.size(); ++i)
            if (shown[i].value(m_report.partyNameColumn()).toString() == name) {
                m_summary->rowModel()->setHighlightedRow(i);
                break;
            }
    }
    // Compares the matching rows with the full summary, for example "Showing: 3 of 12 customers".
    m_count->setText(QStringLiteral("Showing: %1 of %2 %3")
                         .arg(shown.size())
                         .arg(m_report.summaryRows().size())
                         .arg(m_report.side() == PaymentSide::Sales ? QStringLiteral("customers")
                                                                    : QStringLiteral("suppliers")));
}

QString PaymentReportsPage::historyConsoleTitle() const {
    return m_report.side() == PaymentSide::Sales
               ? QStringLiteral("📋 ReceivableHistoryListView data:")
               : QStringLiteral("📋 PayableHistoryListView data:");
}

void PaymentReportsPage::showHistory() {
    const std::optional<DbRow>& party = m_report.selectedParty();
    // The party is named only when no search is active; with a search, an empty list may just mean
    // that nothing matched, so the general text is used.
    m_history->setEmptyText(party && m_report.historySearch().isEmpty()
                                ? QStringLiteral("No payment history for ") +
                                      party->value(m_report.partyNameColumn()).toString()
                                : QStringLiteral("No payment history available"));
    if (!m_loaded) {
        m_history->rowModel()->setRows({});
        return;
    }
    // The rows are read a page at a time as the list is scrolled.
    m_history->rowModel()->setSource([this](const std::optional<DbRow>& resumeAfter) {
        // resumeAfter marks where the page before ended and is empty for the first page. Setting a
        // new source therefore starts the history again from the top, with the party and search
        // that m_report holds at the time of reading.
        Result<PaymentReport::Page> page = m_report.historyPage(resumeAfter);
        if (!page) {
            // The list says it where the rows would be; the console keeps the cause.
            console(page.error().what + QStringLiteral(" (") + page.error().cause + u')');
            // Replaces the text chosen above; the next showHistory() sets the normal one again.
            // The empty page returned here carries no resume point.
            m_history->setEmptyText(page.error().what);
            return RowTableModel::Page{};
        }
        console(historyConsoleTitle());
        for (const DbRow& row : page->rows)
            console(rowText(row));
        // The rows are moved out of the page, so the console output above has to come first.
        return RowTableModel::Page{std::move(page->rows), std::move(page->resumeAfter)};
    });
}

void PaymentReportsPage::handleInvoiceSelected(int row) {
    // A copy of the row, so it stays valid when showSummary() replaces the model's rows below.
    const std::optional<DbRow> chosen = m_summary->rowModel()->rowAt(row);
    if (!chosen)
        return;
    m_report.selectParty(*chosen);
    // The chosen party's payments replace a search's; the field says so.
    {
        // Without the blocker, clear() would emit textChanged and run filterPaymentHistory(),
        // which would set up the history once here and again below.
        const QSignalBlocker block(m_historySearch);
        m_historySearch->clear();
    }
    // With the signal blocked, m_report has not heard of the cleared field and has to be told
    // directly. This must come before showHistory(), which reads the search from m_report.
    m_report.setHistorySearch(QString());
    showSummary();
    showHistory();
}

void PaymentReportsPage::filterPaymentHistory(const QString& text) {
    // The report keeps the text and showHistory() installs a fresh source, so a changed search
    // begins at the first page.
    m_report.setHistorySearch(text);
    showHistory();
}

void PaymentReportsPage::clearFilters() {
    m_report.clearFilters();
    {
        // Both fields are cleared silently so that the lists are not redrawn once per field. The
        // blockers end with this scope, before the redraws, and later typing is heard as usual.
        const QSignalBlocker summaryBlock(m_summarySearch);
        const QSignalBlocker historyBlock(m_historySearch);
        m_summarySearch->clear();
        m_historySearch->clear();
    }
    showSummary();
    showHistory();
}

} // namespace orvanta

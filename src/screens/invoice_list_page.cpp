/*
 * Shows one side's invoices for a date range as a column of tables, one per status group.
 * loadInvoices asks InvoiceList for the groups and their counts between m_start and m_end,
 * discards the old tables and has groupView build new ones. Each table then reads its own rows
 * page by page through a source callback. A picked range goes through setDateRange, which reloads,
 * and choosing a row passes its invoice number to m_openInvoice before m_close is called.
 */
#include "screens/invoice_list_page.h"

#include "billing/invoice_list.h"
#include "billing/money.h"
#include "db/db_error.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "widgets/invoice_payment_dialogs.h"
#include "widgets/message_bar.h"
#include "widgets/row_table.h"
#include "widgets/styles.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace orvanta {

namespace {

// The comparison ignores case. A settled invoice has a different word on each side: "received" is
// green for a sale and "paid" for a purchase, so "paid" on a sale falls through to the muted
// colour, as does an empty or unknown status.
QColor statusColour(PaymentSide side, const QString& status) {
    const QString key = status.toLower();
    if (key == QLatin1String("pending"))
        return QColor(0xef, 0x6c, 0x00); // orange
    if (key == QLatin1String("partial"))
        return QColor(0xff, 0xa0, 0x00); // amber
    if (key == (side == PaymentSide::Sales ? QLatin1String("received") : QLatin1String("paid")))
        return Styles::success();
    if (key == QLatin1String("failed"))
        return Styles::error();
    return Styles::mutedText();
}

// A null amount converts to 0 and is shown as a zero sum, not as a blank cell.
QString money(const DbRow& row, const QString& column) {
    return QStringLiteral("₹") + formatMoney(row.value(column).toDouble());
}

} // namespace

InvoiceListPage::InvoiceListPage(DBHelper& db, PaymentSide side, OpenInvoice openInvoice,
                                 std::function<void()> close, QWidget* parent)
    : QWidget(parent), m_db(db), m_side(side), m_openInvoice(std::move(openInvoice)),
      m_close(std::move(close)) {
    m_end = Clock::now();
    // The first range covers the last 30 days: opened on 31 March, it starts on 1 March.
    m_start = m_end.addDays(-30);
    m_rangeButton = new QPushButton(this);
    // Inside a dialog a push button is auto-default, and Enter could then press it and open the
    // range picker.
    m_rangeButton->setAutoDefault(false);
    m_empty = new QLabel(side == PaymentSide::Sales ? QStringLiteral("No sales found")
                                                    : QStringLiteral("No purchases found"),
                         this);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setStyleSheet(QStringLiteral("color: %1").arg(Styles::mutedText().name()));
    m_groups = new QWidget;
    m_groupsLayout = new QVBoxLayout(m_groups);
    // This stretch must stay the last item: it pushes the groups to the top, and loadInvoices
    // inserts in front of it and leaves it in place when clearing.
    m_groupsLayout->addStretch();
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(m_groups);
    scroll->setAccessibleName(side == PaymentSide::Sales ? QStringLiteral("Sales invoices")
                                                         : QStringLiteral("Purchase invoices"));

    auto* top = new QHBoxLayout;
    top->addWidget(m_rangeButton);
    top->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_empty);
    layout->addWidget(scroll, 1);
    m_messages = new MessageBar(this);

    connect(m_rangeButton, &QPushButton::clicked, this, &InvoiceListPage::selectDateRange);
    // Loading comes last because it writes to the range button, the empty label, the groups layout
    // and, on failure, the message bar.
    loadInvoices();
}

QString InvoiceListPage::rangeText() const {
    const QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    return m_start.toString(format) + QStringLiteral(" → ") + m_end.toString(format);
}

void InvoiceListPage::selectDateRange() {
    DateRangeDialog::ask(
        this, m_start.date(), m_end.date(),
        [this](const QDate& start, const QDate& end) { setDateRange(start, end); });
}

void InvoiceListPage::setDateRange(const QDate& start, const QDate& end) {
    // The check runs before either member changes, so a refused range leaves the label, the dates
    // and the tables as they were.
    if (const std::optional<QString> problem = InvoiceList::rangeProblem(start, end)) {
        m_messages->showMessage(*problem, 3000, MessageBar::Tone::Error);
        return;
    }
    m_start = QDateTime(start, QTime(0, 0));
    // Both ends are set to midnight, so the button shows 00:00:00 twice. The end day's time does
    // not matter to the queries, which receive only the dates.
    m_end = QDateTime(end, QTime(0, 0));
    loadInvoices();
}

void InvoiceListPage::loadInvoices() {
    m_rangeButton->setText(rangeText());
    m_rangeButton->setAccessibleName(m_rangeButton->text());
    InvoiceGroups groups;
    try {
        // The groups are read before any old table is removed, so an exception here cannot leave
        // the page half cleared.
        groups = InvoiceList(m_db, m_side).groups(m_start.date(), m_end.date());
    } catch (const std::exception& e) {
        // The console gets the detailed error text, while the user sees a general message.
        console((m_side == PaymentSide::Sales ? QStringLiteral("Error loading sales: ")
                                              : QStringLiteral("Error loading purchases: ")) +
                errorText(e));
        m_messages->showMessage(
            m_side == PaymentSide::Sales
                ? QStringLiteral("Failed to load sales. Please try again.")
                : QStringLiteral("Failed to load purchases. Please try again."));
        return; // the previous rows stay
    }
    // Stops at one item, the trailing stretch. takeAt hands over the layout item, and deleting
    // that item does not delete its widget, so both are deleted here.
    while (m_groupsLayout->count() > 1) {
        QLayoutItem* item = m_groupsLayout->takeAt(0);
        delete item->widget();
        delete item;
    }
    // The label follows inRange, not the number of groups built below.
    m_empty->setVisible(groups.inRange == 0);
    int at = 0;
    // Counting up from 0 keeps the groups in the order given, each one landing before the stretch.
    for (const InvoiceGroup& group : groups.shown)
        m_groupsLayout->insertWidget(at++, groupView(group.key, group.count));
}

// Builds one group: a coloured chip with the status and count above a table that reads its own
// rows. The count comes from loadInvoices and sets only the caption and the table height, not how
// many rows are read.
QWidget* InvoiceListPage::groupView(const QString& key, qint64 count) {
    const bool sales = m_side == PaymentSide::Sales;
    auto* box = new QWidget;
    box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* chip = new QLabel(key.toUpper(), box);
    chip->setStyleSheet(QStringLiteral("background: %1; color: white; font-weight: bold; "
                                       "padding: 4px 10px; border-radius: 10px")
                            .arg(statusColour(m_side, key).name()));
    // A chip keeps its own size: the table below takes the space, not the chip.
    chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* header = new QHBoxLayout;
    header->addWidget(chip, 0, Qt::AlignVCenter);
    header->addWidget(new QLabel(QStringLiteral("(%1 items)").arg(count), box), 0,
                      Qt::AlignVCenter);
    header->addStretch();

    // A local copy lets the colour callback and the page source work without reaching back into
    // this page.
    const PaymentSide side = m_side;
    auto* model = new RowTableModel(
        {{QStringLiteral("Invoice"), 2,
          [](const DbRow& r, int) { return r.value(QStringLiteral("invoiceNumber")).toString(); }},
         {QStringLiteral("Date"), 2,
          [](const DbRow& r, int) {
              // Keeps the part before the first space: "2024-03-05 14:20:00" becomes "2024-03-05",
              // and a value without a space is shown whole.
              return r.value(QStringLiteral("invoiceDate"))
                  .toString()
                  .section(QLatin1Char(' '), 0, 0);
          }},
         {sales ? QStringLiteral("Customer") : QStringLiteral("Supplier"), 3,
          [](const DbRow& r, int) {
              const QVariant name = r.value(QStringLiteral("partyName"));
              return name.isNull() ? QStringLiteral("N/A") : name.toString();
          }},
         {sales ? QStringLiteral("Sales Value") : QStringLiteral("Purchase Value"), 2,
          [](const DbRow& r, int) { return money(r, QStringLiteral("value")); }},
         {QStringLiteral("Tax"), 2,
          [](const DbRow& r, int) { return money(r, QStringLiteral("tax")); }},
         {QStringLiteral("Discount"), 2,
          [](const DbRow& r, int) { return money(r, QStringLiteral("discount")); }},
         {QStringLiteral("Status"), 2,
          [](const DbRow& r, int) {
              const QVariant status = r.value(QStringLiteral("status"));
              return status.isNull() ? QStringLiteral("N/A") : status.toString().toUpper();
          },
          [side](const DbRow& r) {
              // A null status reads "N/A" in the cell and arrives here as an empty string, which
              // gives the muted colour.
              return statusColour(side, r.value(QStringLiteral("status")).toString());
          }}},
        false);
    auto* table = new RowTableView(model, QString(), box);
    table->setAccessibleName(key.toUpper() + QStringLiteral(" invoices"));
    table->setObjectName(key);
    // The table keeps the dates it was built for. If a later reload fails, m_start and m_end have
    // already moved on, but the tables left in view still page through their own range.
    const QDate start = m_start.date();
    const QDate end = m_end.date();
    DBHelper& db = m_db;
    // Paging resumes after the last invoice number already read; without a previous row the first
    // page is read. The database is captured by reference, so it must outlive the table.
    model->setSource([&db, side, start, end, key](const std::optional<DbRow>& after) {
        RowTableModel::Page page;
        try {
            const std::optional<QString> last =
                after ? std::optional<QString>(
                            after->value(QStringLiteral("invoiceNumber")).toString())
                      : std::nullopt;
            page.rows = InvoiceList(db, side).page(start, end, key, last);
        } catch (const std::exception& e) {
            // After a failed read the page stays empty and has no resume row, so it offers nothing
            // to continue from.
            console(QStringLiteral("Error loading invoices: ") + errorText(e));
        }
        // Only a full page may have more behind it. When a group ends exactly on a page boundary,
        // one further read returns no rows and ends the paging.
        if (page.rows.size() == InvoiceList::kPageSize)
            page.resumeAfter = page.rows.last();
        return page;
    });
    // Up to ten rows in view; a longer group scrolls inside its table.
    const int rows = static_cast<int>(std::min<qint64>(count, 10));
    // The height is the header, the rows, both frame edges and 2 spare pixels. A group of 3 gets
    // room for 3 rows, one of 25 for 10.
    table->setFixedHeight(table->horizontalHeader()->sizeHint().height() +
                          rows * table->verticalHeader()->defaultSectionSize() +
                          2 * table->frameWidth() + 2);
    auto open = [this, model](int row) {
        if (const std::optional<DbRow> chosen = model->rowAt(row))
            openInvoice(*chosen);
    };
    connect(table, &RowTableView::rowClicked, this, open);
    connect(table, &RowTableView::rowDoubleClicked, this, open);

    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 8, 0, 8);
    layout->addLayout(header);
    layout->addWidget(table);
    return box;
}

void InvoiceListPage::openInvoice(const DbRow& row) {
    if (m_openInvoice)
        m_openInvoice(row.value(QStringLiteral("invoiceNumber")).toString());
    // The detail window takes the list's place.
    QTimer::singleShot(100, this, [this] {
        if (m_close)
            m_close();
    });
}

} // namespace orvanta

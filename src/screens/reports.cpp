/*
 * Shows the reports a user may open and keeps its state in a ReportSession. Choosing a list entry
 * sets the session's report, fills the filter bar from the session and queues a read; the rows
 * then go to a ReportGridModel, which asks back through the session for later pages. Filter fields
 * write straight into the session, but the grid changes only when a load runs. The constructor
 * ends by loading, so the widgets and connections have to exist by then. Both stacked widgets are
 * switched by index, so the order in which their pages are added matters.
 */
#include "screens/reports.h"

#include "documents/document_error.h"
#include "documents/report_document.h"
#include "platform/clock.h"
#include "widgets/commonwidgets.h"
#include "widgets/message_bar.h"
#include "widgets/report_grid_model.h"
#include "widgets/report_printer.h"
#include "widgets/styles.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace orvanta {

namespace {

// Holds the report's id on its list entry. Group headings leave the role unset, so an invalid
// value under it marks a row that is no report.
constexpr int kReportRole = Qt::UserRole + 1;

QPushButton* button(const QString& text, const QString& name, QWidget* parent) {
    auto* result = new QPushButton(text, parent);
    result->setObjectName(name);
    result->setAccessibleName(text);
    return result;
}

QLabel* label(const QString& text, const QString& name, QWidget* parent) {
    auto* result = new QLabel(text, parent);
    result->setObjectName(name);
    result->setAccessibleName(text);
    return result;
}

} // namespace

// The widgets are made with parents inside this page, so Qt deletes them with it and the member
// pointers need no delete.
ReportsPage::ReportsPage(DBHelper& db, const SignedInUser& user, std::function<void()> close,
                         QWidget* parent)
    : QWidget(parent), m_session(db, user), m_close(std::move(close)) {
    setObjectName(QStringLiteral("reportsPage"));

    // The bar: filters at the left, the report's name in the middle, printing at the right.
    auto* bar = new QWidget(this);
    bar->setFixedHeight(90);
    m_filterBox = new QWidget(bar);
    m_filterBox->setObjectName(QStringLiteral("filterBox"));
    // As wide as its fields need, so a date is never squeezed out of its field.
    m_filterBox->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    auto* filterLayout = new QVBoxLayout(m_filterBox);
    filterLayout->setContentsMargins(4, 2, 4, 2);
    filterLayout->addWidget(
        label(QStringLiteral("FILTERS"), QStringLiteral("filtersHeading"), m_filterBox));
    auto* filterRow = new QWidget(m_filterBox);
    auto* rowLayout = new QHBoxLayout(filterRow);
    rowLayout->setContentsMargins(0, 0, 0, 0);

    m_monthYear = new QWidget(filterRow);
    auto* monthYearLayout = new QHBoxLayout(m_monthYear);
    monthYearLayout->setContentsMargins(0, 0, 0, 0);
    m_month = new QComboBox(m_monthYear);
    m_month->setObjectName(QStringLiteral("monthBox"));
    m_month->setAccessibleName(QStringLiteral("Month"));
    m_month->setToolTip(QStringLiteral("Month"));
    const QLocale english(QLocale::English);
    // The month number goes along as item data because box indexes start at 0: index 0 carries 1
    // and index 11 carries 12. The handler and showFilterBox both go through this data.
    for (int month = 1; month <= 12; ++month)
        m_month->addItem(english.standaloneMonthName(month, QLocale::LongFormat), month);
    m_year = new QComboBox(m_monthYear);
    m_year->setObjectName(QStringLiteral("yearBox"));
    m_year->setAccessibleName(QStringLiteral("Year"));
    m_year->setToolTip(QStringLiteral("Year"));
    monthYearLayout->addWidget(m_month);
    monthYearLayout->addWidget(m_year);

    m_dates = new QWidget(filterRow);
    auto* datesLayout = new QHBoxLayout(m_dates);
    datesLayout->setContentsMargins(0, 0, 0, 0);
    // Read once for both fields, so the two dates cannot differ when midnight passes in between.
    const QDate today = Clock::now().date();
    // The callback only stores the date in the session; the rows on screen stay as they are until
    // Apply.
    m_fromDate = new DatePickerField(
        QStringLiteral("From Date"), today,
        [this](QDate date) { m_session.filters().fromDate = date; }, m_dates);
    m_fromDate->setObjectName(QStringLiteral("fromDate"));
    m_toDate = new DatePickerField(
        QStringLiteral("To Date"), today, [this](QDate date) { m_session.filters().toDate = date; },
        m_dates);
    m_toDate->setObjectName(QStringLiteral("toDate"));
    datesLayout->addWidget(m_fromDate);
    datesLayout->addWidget(m_toDate);

    auto* apply = button(QStringLiteral("Apply"), QStringLiteral("applyButton"), filterRow);
    apply->setIcon(Styles::standardIcon(QStyle::SP_FileDialogContentsView));
    m_clearButton = button(QStringLiteral("Clear"), QStringLiteral("clearButton"), filterRow);
    m_clearButton->setIcon(Styles::standardIcon(QStyle::SP_DialogCloseButton));
    QPalette dark = m_clearButton->palette();
    dark.setColor(QPalette::ButtonText, QColor(0x8b, 0x00, 0x00));
    m_clearButton->setPalette(dark);
    rowLayout->addWidget(m_monthYear);
    rowLayout->addWidget(m_dates);
    rowLayout->addWidget(apply);
    rowLayout->addWidget(m_clearButton);
    filterLayout->addWidget(filterRow);

    m_title = label(QString(), QStringLiteral("reportTitle"), bar);
    m_title->setAlignment(Qt::AlignCenter);
    Styles::styleText(m_title, QColor(0x15, 0x65, 0xc0), 15, QFont::Bold); // 20 px
    m_printButton = new QToolButton(bar);
    m_printButton->setObjectName(QStringLiteral("printButton"));
    // A theme without this icon gives an empty one, and the text beside it still names the button.
    m_printButton->setIcon(QIcon::fromTheme(QStringLiteral("document-print")));
    m_printButton->setText(QStringLiteral("Print"));
    m_printButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_printButton->setToolTip(QStringLiteral("Print report"));
    m_printButton->setAccessibleName(QStringLiteral("Print report"));
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->addWidget(m_filterBox);
    // The stretch gives the title the spare width, which keeps Print at the right edge even while
    // the title is empty or the filter box is hidden.
    barLayout->addWidget(m_title, 1);
    barLayout->addWidget(m_printButton);

    // Below the bar: loading, no reports, or the list beside the data view.
    m_body = new QStackedWidget(this);
    // Added first and so page 0; the no-reports label is page 1 and the list with its data view
    // page 2. loadData and showList use these numbers, so a page inserted here has to be matched
    // there.
    m_body->addWidget(
        label(QStringLiteral("Loading..."), QStringLiteral("catalogueLoading"), m_body));
    auto* noReports =
        label(QStringLiteral("No reports available"), QStringLiteral("noReports"), m_body);
    noReports->setAlignment(Qt::AlignCenter);
    m_body->addWidget(noReports);
    auto* main = new QWidget(m_body);
    auto* listPane = new QWidget(main);
    listPane->setFixedWidth(200);
    auto* listLayout = new QVBoxLayout(listPane);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(
        label(QStringLiteral("Reports"), QStringLiteral("reportsHeading"), listPane));
    m_list = new QListWidget(listPane);
    m_list->setObjectName(QStringLiteral("reportList"));
    m_list->setAccessibleName(QStringLiteral("Reports"));
    // The chosen report in blue, through the palette: a sheet on the list drew
    // every line through the style-sheet engine.
    QPalette chosen = m_list->palette();
    // Both groups are set so that the chosen report keeps its colours when the window is no longer
    // the active one.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        chosen.setColor(group, QPalette::Highlight, QColor(0xe3, 0xf2, 0xfd));
        chosen.setColor(group, QPalette::HighlightedText, QColor(0x0d, 0x47, 0xa1));
    }
    m_list->setPalette(chosen);
    listLayout->addWidget(m_list);

    m_dataView = new QStackedWidget(main);
    // Page 0 here; "No data" becomes 1 and the grid 2, the numbers loadReportData and showRows
    // switch to.
    m_dataView->addWidget(
        label(QStringLiteral("Loading..."), QStringLiteral("dataLoading"), m_dataView));
    auto* noData = new QWidget(m_dataView);
    auto* noDataLayout = new QHBoxLayout(noData);
    auto* info = new QLabel(noData);
    info->setPixmap(Styles::standardIcon(QStyle::SP_MessageBoxInformation).pixmap(24, 24));
    noDataLayout->addStretch();
    noDataLayout->addWidget(info);
    noDataLayout->addWidget(label(QStringLiteral("No data available for this report"),
                                  QStringLiteral("noData"), noData));
    noDataLayout->addStretch();
    m_dataView->addWidget(noData);
    auto* gridPane = new QWidget(m_dataView);
    m_model = new ReportGridModel(this);
    m_grid = new QTableView(gridPane);
    m_grid->setObjectName(QStringLiteral("grid"));
    m_grid->setAccessibleName(QStringLiteral("Report data"));
    m_grid->setModel(m_model);
    // A header click asks the model to sort, and the model gets the new order through the reader
    // set in showRows, so the order covers the whole result and not just the page on screen.
    m_grid->setSortingEnabled(true);
    m_grid->horizontalHeader()->setDefaultSectionSize(150);
    m_grid->horizontalHeader()->setMinimumSectionSize(100);
    m_grid->verticalHeader()->setVisible(false);
    m_previous = button(QStringLiteral("Previous page"), QStringLiteral("previousPage"), gridPane);
    m_next = button(QStringLiteral("Next page"), QStringLiteral("nextPage"), gridPane);
    m_pageLabel = label(QString(), QStringLiteral("pageLabel"), gridPane);
    auto* pager = new QHBoxLayout();
    pager->addStretch();
    pager->addWidget(m_previous);
    pager->addWidget(m_pageLabel);
    pager->addWidget(m_next);
    auto* gridLayout = new QVBoxLayout(gridPane);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->addWidget(m_grid, 1);
    gridLayout->addLayout(pager);
    m_dataView->addWidget(gridPane);

    auto* mainLayout = new QHBoxLayout(main);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->addWidget(listPane);
    mainLayout->addWidget(m_dataView, 1);
    m_body->addWidget(main);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addWidget(m_body, 1);
    m_messages = new MessageBar(this);

    // activated fires for the user's own choice only, so the setCurrentIndex calls in
    // showFilterBox do not write back into the filters they were read from.
    connect(m_month, &QComboBox::activated, this,
            [this](int index) { m_session.filters().month = m_month->itemData(index).toInt(); });
    connect(m_year, &QComboBox::activated, this,
            [this](int index) { m_session.filters().year = m_year->itemData(index).toInt(); });
    connect(apply, &QPushButton::clicked, this, &ReportsPage::applyFilters);
    connect(m_clearButton, &QPushButton::clicked, this, &ReportsPage::clearFilters);
    connect(m_printButton, &QToolButton::clicked, this, &ReportsPage::printReport);
    // itemClicked comes from the mouse only, so the setCurrentItem call in showFilterBox does not
    // start another load.
    connect(m_list, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { selectReport(m_list->row(item)); });
    // Neither pager button checks the range itself; they rely on refreshPager to disable them on
    // the first and last page.
    connect(m_previous, &QPushButton::clicked, this,
            [this] { m_model->setPage(m_model->page() - 1); });
    connect(m_next, &QPushButton::clicked, this, [this] { m_model->setPage(m_model->page() + 1); });
    connect(m_model, &ReportGridModel::pageChanged, this, &ReportsPage::refreshPager);

    loadData();
}

// Opens the session and shows the list whether or not that gave a message, so a failure still
// moves the page on from "Loading...". A report that is already selected after opening is loaded
// at once.
void ReportsPage::loadData() {
    m_body->setCurrentIndex(0);
    const QString message = m_session.open();
    showList();
    if (!message.isEmpty())
        m_messages->showMessage(message, 2000, MessageBar::Tone::Error);
    if (m_session.selected())
        loadReportData();
}

// Rebuilds the list as one heading per group followed by its reports, so list rows do not count
// reports: with two groups of three, the second group's first report is at row 5. This is why
// entries are matched by id.
void ReportsPage::showList() {
    m_list->clear();
    for (const ReportGroup& group : m_session.groups()) {
        auto* heading = new QListWidgetItem(group.heading, m_list);
        // Enabled but not selectable: the heading is not greyed out, yet it cannot become the
        // highlighted entry.
        heading->setFlags(Qt::ItemIsEnabled);
        heading->setBackground(QColor(0xEE, 0xEE, 0xEE));
        heading->setForeground(QColor(0x61, 0x61, 0x61));
        QFont font = heading->font();
        font.setBold(true);
        heading->setFont(font);
        for (const DbRow& report : group.reports) {
            // Passing the list to the constructor appends the entry and makes the list its owner.
            auto* entry = new QListWidgetItem(
                ReportSession::reportName(report, QStringLiteral("No Name")), m_list);
            entry->setData(kReportRole,
                           QVariant::fromValue(report.value(QStringLiteral("reportId"))));
        }
    }
    m_body->setCurrentIndex(m_session.accessibleReports().isEmpty() ? 1 : 2);
    showFilterBox();
}

// Brings the title, print button, filter fields and list highlight into line with the session. The
// widgets do not follow the session by themselves, so this has to run after the selected report
// changes or the filters are cleared.
void ReportsPage::showFilterBox() {
    const auto& selected = m_session.selected();
    m_title->setText(selected ? ReportSession::reportName(selected, QStringLiteral("Report"))
                              : QString());
    m_title->setAccessibleName(m_title->text());
    m_printButton->setVisible(m_session.mayPrint());
    const bool shown = m_session.showsFilterBox();
    m_filterBox->setVisible(shown);
    if (shown) {
        // Has to come before the fields are set below, which then show the filled values and not
        // blanks.
        m_session.fillEmptyFilters();
        const ReportFilters& filters = m_session.filters();
        const QString kind = m_session.periodKind();
        m_monthYear->setVisible(kind == QLatin1String("m/y"));
        m_dates->setVisible(kind == QLatin1String("date"));
        // findData turns the month number back into an index, so month 3 gives index 2; -1 leaves
        // the box without a choice.
        m_month->setCurrentIndex(filters.month ? m_month->findData(*filters.month) : -1);
        m_year->clear();
        QList<int> years = m_session.reportYears();
        // The filter may hold a year the session does not list. With 2021 to 2023 listed and 2019
        // set, the box gets 2019, 2021, 2022, 2023; otherwise findData would give -1 and the box
        // would look empty although the filter is set.
        if (filters.year && !years.contains(*filters.year)) {
            years.append(*filters.year);
            std::sort(years.begin(), years.end());
        }
        for (int year : years)
            m_year->addItem(QString::number(year), year);
        m_year->setCurrentIndex(filters.year ? m_year->findData(*filters.year) : -1);
        const QDate today = Clock::now().date();
        m_fromDate->setDate(filters.fromDate.value_or(today));
        m_toDate->setDate(filters.toDate.value_or(today));
        m_clearButton->setVisible(filters.any());
    }
    // The selected report's entry is drawn as selected.
    for (int row = 0; row < m_list->count(); ++row) {
        QListWidgetItem* item = m_list->item(row);
        const QVariant id = item->data(kReportRole);
        // The isValid test keeps headings out: two invalid QVariants compare equal, so a heading
        // could otherwise match a report without an id.
        if (selected && id.isValid() && id == selected->value(QStringLiteral("reportId")))
            m_list->setCurrentItem(item);
    }
}

// Looks the clicked entry's id up among the accessible reports. A missing row, a heading or an id
// that is not found changes nothing.
void ReportsPage::selectReport(int listRow) {
    QListWidgetItem* item = m_list->item(listRow);
    if (!item || !item->data(kReportRole).isValid())
        return;
    for (const DbRow& report : m_session.accessibleReports()) {
        if (report.value(QStringLiteral("reportId")) != item->data(kReportRole))
            continue;
        m_session.select(report);
        // Run before the load so that empty filters have their values when the rows are read.
        showFilterBox();
        loadReportData();
        return;
    }
}

// Shows the loading page and queues the read for the next turn of the event loop. The method
// returns before the rows are there, and isLoadingData stays true until the read that counts is
// done.
void ReportsPage::loadReportData() {
    if (m_session.selectedText(QStringLiteral("viewName")).isEmpty())
        return;
    m_dataLoading = true;
    m_dataView->setCurrentIndex(0);
    // Each load takes a new number and the queued call keeps its own. After two quick choices the
    // calls hold 1 and 2 while the member is 2, so the first returns without reading and only the
    // second shows rows.
    const int generation = ++m_loadGeneration;
    // Read once the indicator has had its turn to paint; a later load replaces this one.
    QTimer::singleShot(0, this, [this, generation] {
        if (generation != m_loadGeneration)
            return;
        const QString message = m_session.loadData();
        m_dataLoading = false;
        // Called even when there is a message, so the loading page gives way to the rows or to "No
        // data" in either case.
        showRows();
        if (!message.isEmpty())
            m_messages->showMessage(message, 2000, MessageBar::Tone::Error);
    });
}

// Hands the model the total row count, the rows already read and a function for reading further
// pages, then picks the page of the data view.
void ReportsPage::showRows() {
    // The session's rows are taken as the model's first page; with different sizes the page count
    // and the rows on a page would no longer agree.
    static_assert(ReportGridModel::kPageSize == ReportSession::kPageSize);
    // Later pages and other orders are read from the database as they are shown.
    m_model->setRows(m_session.rowCount(), m_session.rows(), [this](const ViewPage& page) {
        Result<DbRows> rows = m_session.readRows(page);
        if (!rows) {
            // The page stays empty; turning to it again reads it anew.
            m_messages->showFailure(rows.error());
            return DbRows{};
        }
        return std::move(*rows);
    });
    // Section -1 means no sorted column: the arrow left from an earlier report would claim an
    // order the new rows do not have.
    m_grid->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    for (int column = 0; column < m_model->columnCount(); ++column)
        m_grid->setColumnWidth(column, 150);
    // The total count decides and not the page on screen, so a later page that fails to read does
    // not turn into "No data".
    m_dataView->setCurrentIndex(m_session.rowCount() == 0 ? 1 : 2);
    refreshPager();
    fillVisibleHeight();
}

// Pads a short result with filler rows down to the bottom of the grid. A viewport of 600 with rows
// of 30 has room for 20, so 5 result rows get 15 fillers.
void ReportsPage::fillVisibleHeight() {
    if (m_session.rowCount() == 0)
        return;
    const int rowHeight = m_grid->verticalHeader()->defaultSectionSize();
    // The test keeps a row height of 0 from being divided by.
    const int visible = rowHeight > 0 ? m_grid->viewport()->height() / rowHeight : 0;
    m_model->setFillerRows(int(std::min<qint64>(visible, visible - m_model->resultRowCount())));
}

// A taller page has room for more rows, so the fillers are worked out anew at each resize.
void ReportsPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fillVisibleHeight();
}

// The model counts pages from 0 and the label from 1. On page 2 of 3 pages the label reads "Page 3
// of 3", and 2 + 1 < 3 fails, which disables Next.
void ReportsPage::refreshPager() {
    m_pageLabel->setText(
        QStringLiteral("Page %1 of %2").arg(m_model->page() + 1).arg(m_model->pageCount()));
    m_pageLabel->setAccessibleName(m_pageLabel->text());
    m_previous->setEnabled(m_model->page() > 0);
    m_next->setEnabled(m_model->page() + 1 < m_model->pageCount());
}

// The fields have already stored their values in the session, so this only checks them and loads.
// After a refusal the former rows stay on screen.
void ReportsPage::applyFilters() {
    const QString refusal = m_session.filterRefusal();
    if (!refusal.isEmpty()) {
        m_messages->showMessage(refusal, 2000, MessageBar::Tone::Error);
        return;
    }
    loadReportData();
}

// The load only queues its read, so showFilterBox still runs before it. Where the filter box is
// shown, the read therefore uses the values fillEmptyFilters puts back and not the cleared ones.
void ReportsPage::clearFilters() {
    m_session.clearFilters();
    loadReportData();
    showFilterBox();
}

// Checks for a refusal before reading anything, then reads the rows, writes them to the console
// and prints them. A failed read ends it before any output.
void ReportsPage::printReport() {
    const QString refusal = m_session.printRefusal();
    if (!refusal.isEmpty()) {
        m_messages->showMessage(refusal, 2000, MessageBar::Tone::Error);
        return;
    }
    // Every row, not only the page on screen; read once for both copies.
    const Result<DbRows> read = m_session.allRows();
    if (!read) {
        m_messages->showFailure(read.error());
        return;
    }
    // Refers into read, which has to stay alive until printing is over.
    const DbRows& rows = *read;
    m_session.printReportDataToConsole(rows);
    // The read reports failure through its Result, while building and painting the printout can
    // throw. The exception is turned into a message here, because it must not pass from a slot
    // into Qt's event handling.
    try {
        const ReportPrintout printout = m_session.printout(rows);
        ReportPrinter::print(
            this, [&printout](QPagedPaintDevice& device) { paintReport(device, printout); });
    } catch (const std::exception& e) {
        m_messages->showMessage(QStringLiteral("Failed to print: ") + documentErrorText(e), 2000,
                                MessageBar::Tone::Error);
    }
}

} // namespace orvanta

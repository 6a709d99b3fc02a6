/*
 * Reads the GST figures of a chosen month or quarter in a background task, shows them in three
 * tables and exports them to a folder. check() starts the task, whose finished signal stores the
 * result in m_returns, and showReturns() fills the tables from there. m_returns also governs the
 * exports: they are enabled only while it holds a result, and choosing another period empties it.
 * m_task is non-null while a reading is under way, which keeps a second one from starting.
 */
#include "screens/gst_returns_page.h"

#include "billing/money.h"
#include "db/db_helper.h"
#include "platform/clock.h"
#include "widgets/background_task.h"
#include "widgets/commonwidgets.h"
#include "widgets/file_dialog.h"
#include "widgets/message_bar.h"
#include "widgets/styles.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orvanta {

namespace {

// One picker is shared by all pages, since it is a static inside the function. It starts empty,
// and an empty std::function tests as false.
GstReturnsPage::FolderPicker& folderPicker() {
    static GstReturnsPage::FolderPicker picker;
    return picker;
}

// A picker that was set replaces the dialog entirely; otherwise the dialog opens at the home
// folder.
QString pickFolder(QWidget* parent) {
    if (folderPicker())
        return folderPicker()(parent);
    return FileDialog::existingFolder(parent, QStringLiteral("Choose the folder for the returns"),
                                      QDir::homePath());
}

// The months of the last two years and their quarters, the latest first.
QList<StandardDropdown::Item> periodItems() {
    QList<StandardDropdown::Item> items;
    // The date is taken once, so the whole list is counted back from the same month.
    const QDate today = Clock::now().date();
    for (int back = 0; back < 24; ++back) {
        // addMonths() carries the year along: on 15 January 2025 a step of 2 back gives 1 November
        // 2024.
        const QDate month = QDate(today.year(), today.month(), 1).addMonths(-back);
        const GstPeriod period = GstPeriod::month(month.year(), month.month());
        // The first part is shown and the second is the value, which check() turns back into a
        // period with GstPeriod::parse().
        items.append({period.inWords(), period.text});
        // True for January, April, July and October. As the loop runs backwards, a quarter is
        // added after its months. With 24 months there are 8 quarters; when the oldest month falls
        // inside a quarter, that quarter is left out because its first month is not reached.
        if (month.month() % 3 == 1) {
            // The quarters are those of the calendar year: month 10 gives (10 + 2) / 3 = 4, month
            // 1 gives 1.
            const GstPeriod quarter = GstPeriod::quarter(month.year(), (month.month() + 2) / 3);
            items.append(
                {quarter.text + QStringLiteral(" (") + quarter.inWords() + QLatin1Char(')'),
                 quarter.text});
        }
    }
    return items;
}

// Makes an empty read-only table. The name serves both for finding the widget and for screen
// readers.
QTableWidget* table(const QString& name, const QStringList& headers, QWidget* parent) {
    auto* t = new QTableWidget(0, int(headers.size()), parent);
    t->setObjectName(name);
    t->setAccessibleName(name);
    t->setHorizontalHeaderLabels(headers);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

// Replaces the contents of the table. Setting the row count drops surplus rows, so an empty list
// leaves just the headers, and cells beyond the last column are ignored. The table owns the items
// it is given.
void fill(QTableWidget* t, const QList<QStringList>& rows) {
    t->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows.at(r).size() && c < t->columnCount(); ++c)
            t->setItem(r, c, new QTableWidgetItem(rows.at(r).at(c)));
    t->resizeColumnsToContents();
}

QLabel* heading(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    Styles::styleHeading(label);
    return label;
}

} // namespace

GstReturnsPage::GstReturnsPage(DBHelper& db, std::function<void()> close, QWidget* parent)
    : QWidget(parent), m_db(db), m_close(std::move(close)) {
    setObjectName(QStringLiteral("gstReturnsPage"));
    m_period = new StandardDropdown(QStringLiteral("Period"), this);
    m_period->setObjectName(QStringLiteral("gstPeriod"));
    m_period->setItems(periodItems());
    // The latest month is first in the list and so becomes the initial choice.
    m_period->setSelectedValue(periodItems().first().second);
    m_check = new StandardElevatedButton(
        QStringLiteral("Check"), [this] { check(); }, this);
    m_exportGstr1 = new StandardElevatedButton(
        QStringLiteral("Export GSTR-1"), [this] { exportReturn(true); }, this);
    m_exportGstr3b = new StandardElevatedButton(
        QStringLiteral("Export GSTR-3B"), [this] { exportReturn(false); }, this);
    for (StandardElevatedButton* button : {m_check, m_exportGstr1, m_exportGstr3b})
        button->setAccessibleName(button->text());
    m_progress = new QProgressBar(this);
    m_progress->setAccessibleName(QStringLiteral("Reading the period"));
    // The range matches the percentages that the reading reports.
    m_progress->setRange(0, 100);
    m_progress->hide();
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("gstSummary"));
    m_summary->setWordWrap(true);
    m_problems =
        table(QStringLiteral("Check list"),
              {QStringLiteral("Document"), QStringLiteral("Problem"), QStringLiteral("How to fix")},
              this);
    m_totals = table(QStringLiteral("Section totals"),
                     {QStringLiteral("Section"), QStringLiteral("Documents"),
                      QStringLiteral("Taxable Value"), QStringLiteral("IGST"),
                      QStringLiteral("CGST"), QStringLiteral("SGST"), QStringLiteral("Cess")},
                     this);
    m_gstr3b = table(QStringLiteral("GSTR-3B"),
                     {QStringLiteral("Table"), QStringLiteral("Description"),
                      QStringLiteral("Place Of Supply"), QStringLiteral("Taxable Value"),
                      QStringLiteral("Integrated Tax"), QStringLiteral("Central Tax"),
                      QStringLiteral("State/UT Tax"), QStringLiteral("Cess")},
                     this);

    auto* controls = new QHBoxLayout();
    controls->addWidget(m_period, 2);
    controls->addWidget(m_check, 1);
    controls->addWidget(m_exportGstr1, 1);
    controls->addWidget(m_exportGstr3b, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(controls);
    layout->addWidget(m_progress);
    layout->addWidget(m_summary);
    layout->addWidget(heading(QStringLiteral("Check list"), this));
    layout->addWidget(m_problems, 1);
    layout->addWidget(heading(QStringLiteral("GSTR-1 sections"), this));
    layout->addWidget(m_totals, 1);
    layout->addWidget(heading(QStringLiteral("GSTR-3B"), this));
    layout->addWidget(m_gstr3b, 1);
    m_messages = new MessageBar(this);
    // Connected after the initial selection, so filling the list does not trigger it. The period
    // is disabled during a reading, so the user cannot change it under a running task.
    connect(m_period->comboBox(), &QComboBox::currentIndexChanged, this, [this] {
        // Figures of another period must not be exported under this one.
        m_returns.reset();
        setBusy(false);
    });
    // Sets the starting state: period and Check enabled, both exports disabled and the bar hidden.
    setBusy(false);
}

// As a child the task would be deleted anyway, but only in the base class destructor, when members
// such as m_returns are already gone. With no task running this deletes null, which does nothing.
GstReturnsPage::~GstReturnsPage() {
    // The reading stops and is waited for before the page goes.
    delete m_task;
}

void GstReturnsPage::setFolderPicker(FolderPicker picker) {
    folderPicker() = std::move(picker);
}

// Call this after every change to m_returns as well, because the export buttons depend on both the
// flag and that result.
void GstReturnsPage::setBusy(bool busy) {
    m_check->setEnabled(!busy);
    m_period->setEnabled(!busy);
    m_exportGstr1->setEnabled(!busy && m_returns.has_value());
    m_exportGstr3b->setEnabled(!busy && m_returns.has_value());
    m_progress->setVisible(busy);
}

void GstReturnsPage::check() {
    if (m_task)
        return;
    const Result<GstPeriod> period = GstPeriod::parse(m_period->selectedValue().toString());
    if (!period) {
        m_messages->showFailure(period.error());
        return;
    }
    // The earlier result goes before the new reading starts, so a reading that fails leaves
    // nothing to export.
    m_returns.reset();
    m_progress->setValue(0);
    setBusy(true);
    // The reading has its own connection, so the window stays in use.
    auto outcome = std::make_shared<std::optional<Result<GstReturns>>>();
    // The path is copied here so that the task needs neither the page nor its DBHelper.
    const QString path = m_db.databasePath();
    // The job captures its inputs by value and shares only outcome with the page. That holds
    // nothing until the job stores an error or the finished returns in it.
    m_task = new BackgroundTask(
        [path, period = *period, outcome](const BackgroundTask::Report& report) {
            DBHelper reader;
            const Result<void> opened = capture(QStringLiteral("The GST returns could not be read"),
                                                [&] { reader.openWorkingCopy(path); });
            // A database that cannot be opened ends the job with that error, and no reading is
            // tried.
            if (!opened) {
                *outcome = std::unexpected(opened.error());
                return;
            }
            *outcome = GstReturns::prepare(
                reader, period, [&report](int percent) { return report(QString(), percent); });
        },
        this);
    // With the bar as context object, the slot runs in the bar's thread and the connection ends
    // when the bar is destroyed.
    connect(m_task, &BackgroundTask::progressed, m_progress,
            [this](const QString&, int percent) { m_progress->setValue(percent); });
    // The task is the sender of this signal, so it is deleted later and not on the spot. Clearing
    // m_task lets the next check start and keeps the destructor from deleting the task again.
    connect(m_task, &BackgroundTask::finished, this, [this, outcome] {
        m_task->deleteLater();
        m_task = nullptr;
        // The stars peel off the shared pointer, the optional and the Result in turn. If the job
        // stored nothing, neither branch applies and the page is left without a result.
        if (*outcome && **outcome)
            m_returns = std::move(***outcome);
        else if (*outcome)
            m_messages->showFailure((*outcome)->error());
        // Must follow the storing of m_returns, or the exports would stay disabled after a
        // successful reading.
        setBusy(false);
        showReturns();
    });
    // Started after both connections are made, so no signal is missed.
    m_task->start();
}

// Without a result the summary and tables are emptied, so after a failed check the figures of the
// previous one do not stay on screen.
void GstReturnsPage::showReturns() {
    if (!m_returns) {
        m_summary->clear();
        fill(m_problems, {});
        fill(m_totals, {});
        fill(m_gstr3b, {});
        return;
    }
    const GstReturns& r = *m_returns;
    QString summary = r.hasSales() ? QStringLiteral("%1: %2 problems found.")
                                         .arg(r.period().inWords())
                                         .arg(r.problems().size())
                                   : r.emptyNotice();
    m_summary->setText(summary);
    m_summary->setAccessibleName(summary);
    QList<QStringList> problems;
    // The cells are matched to the headers by position alone, here and in the totals below, so a
    // column added in the constructor needs its cell at the same place.
    for (const GstProblem& p : r.problems())
        problems.append({p.document, p.problem, p.fix});
    fill(m_problems, problems);
    QList<QStringList> totals;
    for (const SectionTotal& t : r.totals())
        totals.append({t.section, QString::number(t.documents), formatMoney(t.figures.taxable),
                       formatMoney(t.figures.igst), formatMoney(t.figures.cgst),
                       formatMoney(t.figures.sgst), formatMoney(t.figures.cess)});
    fill(m_totals, totals);
    fill(m_gstr3b, r.gstr3b().table().rows);
}

// Writes the result that check() stored, without reading the database here. A cancelled folder
// choice ends it silently.
void GstReturnsPage::exportReturn(bool gstr1) {
    if (!m_returns)
        return;
    const QString folder = pickFolder(this);
    if (folder.isEmpty())
        return;
    const Result<QString> written =
        gstr1 ? m_returns->exportGstr1(folder) : m_returns->exportGstr3b(folder);
    if (!written) {
        m_messages->showFailure(written.error());
        return;
    }
    // Both values go into one arg() call, which replaces them in a single pass, so a folder name
    // containing "%1" is left alone.
    QString text = QStringLiteral("%1 written to %2")
                       .arg(gstr1 ? QStringLiteral("GSTR-1") : QStringLiteral("GSTR-3B"),
                            QDir::toNativeSeparators(*written));
    // The message grows with what the user has to know: first that problems exist, then that the
    // period had no sales.
    if (!m_returns->problems().isEmpty())
        text += QStringLiteral(", with the problems in problems.csv");
    if (!m_returns->hasSales())
        text += QStringLiteral(". ") + m_returns->emptyNotice();
    m_messages->showMessage(text, 4000, MessageBar::Tone::Success);
}

} // namespace orvanta

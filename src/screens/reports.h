/*
 * Declares a page whose report, filters and rows live in one ReportSession, with the widgets
 * showing what the session holds. Loading takes two steps: loadReportData queues the read, and
 * showRows hands its result to the grid model.
 */
#pragma once

#include "billing/report_session.h"

#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTableView;
class QToolButton;

namespace orvanta {

class DBHelper;
class DatePickerField;
class MessageBar;
class ReportGridModel;

// The reports the signed-in user may open, grouped by type, with the period
// filter, the rows in a paged grid and printing for holders of the print privilege.
class ReportsPage : public QWidget {
    Q_OBJECT
public:
    ReportsPage(DBHelper& db, const SignedInUser& user, std::function<void()> close,
                QWidget* parent = nullptr);

    // Read-only, and valid only as long as the page.
    const ReportSession& session() const { return m_session; }
    // True from the moment a load is queued until its rows have been read.
    bool isLoadingData() const { return m_dataLoading; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void loadData();
    void loadReportData();
    void selectReport(int listRow);
    void applyFilters();
    void clearFilters();
    void printReport();
    void showList();
    void showFilterBox();
    void showRows();
    void refreshPager();
    void fillVisibleHeight();

    ReportSession m_session;
    std::function<void()> m_close;
    bool m_dataLoading = false;
    // Number of the newest load; a queued read with an older number gives up.
    int m_loadGeneration = 0;

    QLabel* m_title;
    QWidget* m_filterBox;
    QComboBox* m_month;
    QComboBox* m_year;
    QWidget* m_monthYear;
    QWidget* m_dates;
    DatePickerField* m_fromDate;
    DatePickerField* m_toDate;
    QPushButton* m_clearButton;
    QToolButton* m_printButton;
    // Pages by index: loading, no reports, main view.
    QStackedWidget* m_body;
    QListWidget* m_list;
    // Pages by index: loading, no data, grid.
    QStackedWidget* m_dataView;
    QTableView* m_grid;
    ReportGridModel* m_model;
    QPushButton* m_previous;
    QPushButton* m_next;
    QLabel* m_pageLabel;
    MessageBar* m_messages;
};

} // namespace orvanta

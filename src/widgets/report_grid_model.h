#pragma once

#include "db/db_row.h"
#include "db/report_operations.h"

#include <QAbstractTableModel>
#include <QHash>

#include <functional>

namespace orvanta {

// A report's rows one page at a time, read from the database as the page is
// shown: one column per column of the first row, every value as text (empty
// for null). Sorting by a column asks the database for that order. Cells can
// be edited, but an edit only lives in the grid. Empty rows may follow the last
// result row so that a short report fills the visible height.
class ReportGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using PageReader = std::function<DbRows(const ViewPage& page)>;

    explicit ReportGridModel(QObject* parent = nullptr);

    // Starts afresh with `rowCount` rows of which `firstPage` is the first page:
    // first page, no sorting, no edits, no filler rows.
    void setRows(qint64 rowCount, DbRows firstPage, PageReader reader);
    void setFillerRows(int count);
    void setPage(int page);
    int page() const { return m_page; }
    int pageCount() const;
    qint64 resultRowCount() const { return m_rowCount; }
    static constexpr int kPageSize = 100;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override;

signals:
    void pageChanged();

private:
    void readPage();
    bool isResultRow(int gridRow) const { return gridRow < int(m_pageRows.size()); }
    QString text(int gridRow, int column) const;

    qint64 m_rowCount = 0;
    DbRows m_pageRows;
    PageReader m_reader;
    QStringList m_columns;
    QString m_sortColumn;
    bool m_descending = false;
    // Keyed by position in the current order; a new order starts without edits.
    QHash<quint64, QString> m_edits;
    int m_page = 0;
    int m_filler = 0;
};

} // namespace orvanta

#pragma once

#include "db/db_row.h"

#include <QAbstractTableModel>
#include <QHash>

#include <vector>

namespace orvanta {

// A report's rows one page at a time: one column per column of the first row,
// every value as text (empty for null). Cells can be edited, but an edit only
// lives in the grid. Empty rows may follow the last result row so that a short
// report fills the visible height.
class ReportGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ReportGridModel(QObject* parent = nullptr);

    // Starts afresh: first page, no sorting, no edits, no filler rows.
    void setRows(DbRows rows);
    void setFillerRows(int count);
    void setPage(int page);
    int page() const { return m_page; }
    int pageCount() const;
    int resultRowCount() const { return int(m_rows.size()); }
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
    // The result row shown at a grid row of the current page, or -1 for a filler row.
    int resultRow(int gridRow) const;
    QString text(int result, int column) const;

    DbRows m_rows;
    QStringList m_columns;
    std::vector<int> m_order;
    QHash<quint64, QString> m_edits;
    int m_page = 0;
    int m_filler = 0;
};

} // namespace orvanta

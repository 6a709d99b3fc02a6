/*
 * Feeds a table view one page of a report at a time. setRows installs the first page and the
 * reader; setPage and sort then fetch through readPage inside a model reset, since the row count
 * may change. Edits are kept apart from the rows in m_edits, and text() prefers them over the
 * value read.
 */
#include "widgets/report_grid_model.h"

#include "billing/report_cells.h"

#include <algorithm>

namespace orvanta {

namespace {
// The position fills the upper 48 bits and the column the lower 16. Grid row 2 on page 1 is
// position 102, so its column 3 gets 102 * 65536 + 3 = 6684675.
quint64 cellKey(qint64 position, int column) {
    return (quint64(position) << 16) | quint16(column);
}
} // namespace

ReportGridModel::ReportGridModel(QObject* parent) : QAbstractTableModel(parent) {}

void ReportGridModel::setRows(qint64 rowCount, DbRows firstPage, PageReader reader) {
    beginResetModel();
    m_rowCount = std::max<qint64>(0, rowCount);
    m_pageRows = std::move(firstPage);
    m_reader = std::move(reader);
    // Column names come from the first row, so a report without rows has no columns either.
    m_columns = m_pageRows.isEmpty() ? QStringList() : m_pageRows.first().columns();
    m_sortColumn.clear();
    m_descending = false;
    m_edits.clear();
    m_page = 0;
    // Filler rows must be set again after each setRows.
    m_filler = 0;
    endResetModel();
    emit pageChanged();
}

void ReportGridModel::setFillerRows(int count) {
    count = std::max(0, count);
    if (count == m_filler)
        return;
    beginResetModel();
    m_filler = count;
    endResetModel();
}

int ReportGridModel::pageCount() const {
    // Rounds up: 250 rows give (250 + 99) / 100 = 3 pages. An empty report still counts one page,
    // which keeps the clamp range in setPage valid.
    return std::max(1, int((m_rowCount + kPageSize - 1) / kPageSize));
}

void ReportGridModel::readPage() {
    // The offset counts rows from the start of the report, so page 2 starts at 200. Without a
    // reader the page becomes empty.
    m_pageRows =
        m_reader ? m_reader({m_page * kPageSize, kPageSize, m_sortColumn, m_descending}) : DbRows();
}

// Edits survive a page change, because their keys hold the position in the whole report and not in
// the page.
void ReportGridModel::setPage(int page) {
    page = std::clamp(page, 0, pageCount() - 1);
    if (page == m_page)
        return;
    beginResetModel();
    m_page = page;
    readPage();
    endResetModel();
    emit pageChanged();
}

int ReportGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_pageRows.size()) + m_filler;
}

int ReportGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_columns.size());
}

// gridRow must be a result row: a filler row has no entry in m_pageRows, so callers check
// isResultRow first.
QString ReportGridModel::text(int gridRow, int column) const {
    const auto edit = m_edits.constFind(cellKey(qint64(m_page) * kPageSize + gridRow, column));
    if (edit != m_edits.constEnd())
        return *edit;
    return ReportCells::text(m_columns.at(column),
                             m_pageRows.at(gridRow).value(m_columns.at(column)));
}

QVariant ReportGridModel::data(const QModelIndex& index, int role) const {
    if (index.isValid() && role == Qt::TextAlignmentRole && isResultRow(index.row())) {
        const QString& column = m_columns.at(index.column());
        // Alignment follows the value that was read, so an edit does not change it.
        const bool figure = ReportCells::isFigure(
            ReportCells::kind(column, m_pageRows.at(index.row()).value(column)));
        return QVariant::fromValue(Qt::AlignVCenter | (figure ? Qt::AlignRight : Qt::AlignLeft));
    }
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return isResultRow(index.row()) ? text(index.row(), index.column()) : QString();
}

bool ReportGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid() || !isResultRow(index.row()))
        return false;
    m_edits.insert(cellKey(qint64(m_page) * kPageSize + index.row(), index.column()),
                   value.toString());
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags ReportGridModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid() && isResultRow(index.row()))
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant ReportGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section < m_columns.size() ? m_columns.at(section) : QVariant();
    return {};
}

void ReportGridModel::sort(int column, Qt::SortOrder order) {
    if (column < 0 || column >= m_columns.size())
        return;
    beginResetModel();
    m_sortColumn = m_columns.at(column);
    m_descending = order == Qt::DescendingOrder;
    // In the new order the same position holds another row, so a kept edit would show up on the
    // wrong one.
    m_edits.clear();
    m_page = 0;
    readPage();
    endResetModel();
    emit pageChanged();
}

} // namespace orvanta

#include "widgets/report_grid_model.h"

#include <algorithm>
#include <numeric>

namespace orvanta {

namespace {
quint64 cellKey(int result, int column) {
    return (quint64(quint32(result)) << 32) | quint32(column);
}
} // namespace

ReportGridModel::ReportGridModel(QObject* parent) : QAbstractTableModel(parent) {}

void ReportGridModel::setRows(DbRows rows) {
    beginResetModel();
    m_rows = std::move(rows);
    m_columns = m_rows.isEmpty() ? QStringList() : m_rows.first().columns();
    m_order.resize(m_rows.size());
    std::iota(m_order.begin(), m_order.end(), 0);
    m_edits.clear();
    m_page = 0;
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
    return std::max(1, int((m_rows.size() + kPageSize - 1) / kPageSize));
}

void ReportGridModel::setPage(int page) {
    page = std::clamp(page, 0, pageCount() - 1);
    if (page == m_page)
        return;
    beginResetModel();
    m_page = page;
    endResetModel();
    emit pageChanged();
}

int ReportGridModel::resultRow(int gridRow) const {
    const int position = m_page * kPageSize + gridRow;
    if (gridRow >= kPageSize || position >= int(m_order.size()))
        return -1;
    return m_order[size_t(position)];
}

int ReportGridModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    const int onPage = std::min(kPageSize, int(m_rows.size()) - m_page * kPageSize);
    return std::max(0, onPage) + m_filler;
}

int ReportGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_columns.size());
}

QString ReportGridModel::text(int result, int column) const {
    const auto edit = m_edits.constFind(cellKey(result, column));
    if (edit != m_edits.constEnd())
        return *edit;
    const QVariant value = m_rows.at(result).value(m_columns.at(column));
    return value.isNull() ? QString() : value.toString();
}

QVariant ReportGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const int result = resultRow(index.row());
    return result < 0 ? QString() : text(result, index.column());
}

bool ReportGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    const int result = index.isValid() ? resultRow(index.row()) : -1;
    if (role != Qt::EditRole || result < 0)
        return false;
    m_edits.insert(cellKey(result, index.column()), value.toString());
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags ReportGridModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid() && resultRow(index.row()) >= 0)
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
    const QString name = m_columns.at(column);
    // Numbers compare as numbers, everything else as text; nulls first.
    const auto less = [&](int a, int b) {
        const QVariant x = m_rows.at(a).value(name);
        const QVariant y = m_rows.at(b).value(name);
        if (x.isNull() || y.isNull())
            return x.isNull() && !y.isNull();
        const bool numbers = x.typeId() != QMetaType::QString && y.typeId() != QMetaType::QString;
        if (numbers)
            return x.toDouble() < y.toDouble();
        return x.toString().compare(y.toString(), Qt::CaseInsensitive) < 0;
    };
    beginResetModel();
    std::stable_sort(m_order.begin(), m_order.end(), less);
    if (order == Qt::DescendingOrder)
        std::reverse(m_order.begin(), m_order.end());
    endResetModel();
}

} // namespace orvanta

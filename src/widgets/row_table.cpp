/*
 * Shows database rows in a list whose columns are described by callbacks. The model holds either a
 * fixed set from setRows or pages from a source, which the view pulls in through canFetchMore and
 * fetchMore while scrolling. The view turns clicks and keys into row signals, telling the delete
 * column from the others through isDeleteColumn, and spreads the column widths on each resize.
 */
#include "widgets/row_table.h"

#include "widgets/list_header.h"
#include "widgets/styles.h"
#include "widgets/text_cell_delegate.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>

namespace orvanta {

namespace {
constexpr int kDeleteColumnWidth = 44;
} // namespace

RowTableModel::RowTableModel(QList<ListColumn> columns, bool deleteColumn, QObject* parent)
    : QAbstractTableModel(parent), m_columns(std::move(columns)), m_deleteColumn(deleteColumn) {}

void RowTableModel::setRows(DbRows rows) {
    beginResetModel();
    // Dropping the source and its resume point stops canFetchMore, which would otherwise append
    // pages of the old list to these rows.
    m_source = {};
    m_resumeAfter.reset();
    m_rows = std::move(rows);
    m_highlighted = -1;
    endResetModel();
}

void RowTableModel::setSource(PageSource source) {
    // Read before the reset begins, so a source that throws leaves the old rows and source in
    // place.
    Page first = source(std::nullopt);
    beginResetModel();
    m_source = std::move(source);
    m_rows = std::move(first.rows);
    m_resumeAfter = std::move(first.resumeAfter);
    m_highlighted = -1;
    endResetModel();
}

bool RowTableModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && m_source && m_resumeAfter.has_value();
}

void RowTableModel::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent))
        return;
    Page next = m_source(m_resumeAfter);
    // Stored before the check for empty rows, so that an empty last page still ends the fetching.
    m_resumeAfter = std::move(next.resumeAfter);
    if (next.rows.isEmpty())
        return;
    const int first = static_cast<int>(m_rows.size());
    // The last index is inclusive: 20 rows added to 50 are announced as 50 to 69.
    beginInsertRows({}, first, first + static_cast<int>(next.rows.size()) - 1);
    m_rows.append(std::move(next.rows));
    endInsertRows();
}

std::optional<DbRow> RowTableModel::rowAt(int row) const {
    if (row < 0 || row >= m_rows.size())
        return std::nullopt;
    return m_rows[row];
}

// A row outside the list, such as -1, highlights nothing. The whole table is announced as changed,
// which covers both the old and the new highlight.
void RowTableModel::setHighlightedRow(int row) {
    m_highlighted = row;
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1),
                         {Qt::BackgroundRole});
}

int RowTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int RowTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size()) + (m_deleteColumn ? 1 : 0);
}

QVariant RowTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const DbRow& row = m_rows.at(index.row());
    // Must be tested first: the delete column's index equals m_columns.size(), so looking it up in
    // m_columns would run past the end.
    if (isDeleteColumn(index.column())) {
        switch (role) {
        case Qt::DisplayRole:
            return QStringLiteral("✕");
        case Qt::ForegroundRole:
            return Styles::error();
        case Qt::ToolTipRole:
        case Qt::AccessibleTextRole:
            return QStringLiteral("Delete");
        case Qt::TextAlignmentRole:
            return int(Qt::AlignCenter);
        default:
            break;
        }
    } else {
        const ListColumn& column = m_columns.at(index.column());
        switch (role) {
        case Qt::DisplayRole:
        // The tooltip repeats the cell's text, so a value cut short by the column width can still
        // be read.
        case Qt::ToolTipRole:
            return column.text(row, index.row());
        case Qt::ForegroundRole:
            if (column.colour)
                return column.colour(row);
            break;
        default:
            break;
        }
    }
    // Both branches above fall through to here for the background, so the highlight covers the
    // delete cell too.
    if (role == Qt::BackgroundRole && index.row() == m_highlighted)
        return Styles::edited();
    return {};
}

QVariant RowTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // The delete column lies past the last ListColumn and gets an empty header.
    return section < m_columns.size() ? m_columns.at(section).header : QString();
}

RowTableView::RowTableView(RowTableModel* model, const QString& emptyText, QWidget* parent)
    : QTableView(parent), m_model(model), m_emptyText(emptyText) {
    // The view takes ownership of the model, which is destroyed with it.
    model->setParent(this);
    setHorizontalHeader(new ListHeader(this));
    setItemDelegate(new TextCellDelegate(this));
    setModel(model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAlternatingRowColors(true);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setShowGrid(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(32);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Fixed sections cannot be dragged, so the widths set by spreadColumns stay.
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    connect(this, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (m_model->isDeleteColumn(index.column()))
            emit deleteClicked(index.row());
        else
            emit rowClicked(index.row());
    });
    connect(this, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        // A double click on the delete symbol adds no signal of its own; deletion goes through the
        // click handler above.
        if (!m_model->isDeleteColumn(index.column()))
            emit rowDoubleClicked(index.row());
    });
}

QString RowTableView::cellText(int row, int column) const {
    return m_model->data(m_model->index(row, column), Qt::DisplayRole).toString();
}

void RowTableView::setEmptyText(const QString& text) {
    m_emptyText = text;
    viewport()->update();
}

// Shares out the width left beside the delete column. A 644-pixel viewport leaves 600, so weights
// 1, 2 and 3 get 100, 200 and 300. Division rounds down, so a few pixels may stay unused, and a
// weight total of zero gives zero widths instead of dividing by zero.
void RowTableView::spreadColumns() {
    const QList<ListColumn>& columns = m_model->columns();
    int total = 0;
    for (const ListColumn& column : columns)
        total += column.weight;
    const bool withDelete = m_model->columnCount() > columns.size();
    const int available = viewport()->width() - (withDelete ? kDeleteColumnWidth : 0);
    for (int i = 0; i < columns.size(); ++i)
        setColumnWidth(i, total > 0 ? available * columns[i].weight / total : 0);
    if (withDelete)
        setColumnWidth(static_cast<int>(columns.size()), kDeleteColumnWidth);
}

void RowTableView::keyPressEvent(QKeyEvent* event) {
    const QModelIndex current = currentIndex();
    const bool act = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
                     event->key() == Qt::Key_Space;
    // Other keys, and these keys without a current cell, keep the table's normal handling.
    if (!act || !current.isValid()) {
        QTableView::keyPressEvent(event);
        return;
    }
    if (m_model->isDeleteColumn(current.column()))
        emit deleteClicked(current.row());
    else
        emit rowDoubleClicked(current.row());
    // Accepting the event keeps the key from passing on to a parent widget, such as a dialog that
    // reacts to Enter.
    event->accept();
}

void RowTableView::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    spreadColumns();
}

void RowTableView::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    if (m_model->rowCount() > 0)
        return;
    // The painter opens on the viewport, the surface a scroll area paints on, after the base class
    // has drawn the empty table.
    QPainter painter(viewport());
    painter.setPen(Styles::mutedText());
    painter.drawText(viewport()->rect(), Qt::AlignCenter, m_emptyText);
}

} // namespace orvanta

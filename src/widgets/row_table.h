#pragma once

#include "db/db_row.h"

#include <QAbstractTableModel>
#include <QTableView>

#include <functional>
#include <optional>

namespace orvanta {

// One column of a list: its header, its share of the width and how a row shows in it.
struct ListColumn {
    QString header;
    int weight = 1;
    std::function<QString(const DbRow& row, int index)> text;
    std::function<QColor(const DbRow& row)> colour = {};
};

// Rows of the data store shown through columns; a last, narrow column holds the
// red delete symbol when asked for.
class RowTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    RowTableModel(QList<ListColumn> columns, bool deleteColumn, QObject* parent = nullptr);

    void setRows(DbRows rows);
    // Rows read a page at a time as the list is scrolled: the source answers the
    // rows of a page and where the next one resumes (none after the last page);
    // the first page is asked with no resume point.
    struct Page {
        DbRows rows;
        std::optional<DbRow> resumeAfter;
    };
    using PageSource = std::function<Page(const std::optional<DbRow>& resumeAfter)>;
    void setSource(PageSource source);
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    const DbRows& rows() const { return m_rows; }
    // The row shown at an index, or nothing for an index out of range.
    std::optional<DbRow> rowAt(int row) const;
    void setHighlightedRow(int row);
    int highlightedRow() const { return m_highlighted; }
    bool isDeleteColumn(int column) const { return m_deleteColumn && column == m_columns.size(); }
    const QList<ListColumn>& columns() const { return m_columns; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<ListColumn> m_columns;
    bool m_deleteColumn;
    DbRows m_rows;
    int m_highlighted = -1;
    PageSource m_source;
    std::optional<DbRow> m_resumeAfter;
};

// A read-only list whose columns share the width by weight, with a text shown
// while it is empty.
class RowTableView : public QTableView {
    Q_OBJECT
public:
    RowTableView(RowTableModel* model, const QString& emptyText, QWidget* parent = nullptr);
    RowTableModel* rowModel() const { return m_model; }
    // The text of a cell as shown, for tests and accessibility.
    QString cellText(int row, int column) const;
    void setEmptyText(const QString& text);
    const QString& emptyText() const { return m_emptyText; }

signals:
    void rowClicked(int row);
    void rowDoubleClicked(int row);
    void deleteClicked(int row);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // Enter or Space on a line acts as a double click, on the delete symbol as a click
    // on it, so the list's actions are reachable from the keyboard.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void spreadColumns();

    RowTableModel* m_model;
    QString m_emptyText;
};

} // namespace orvanta

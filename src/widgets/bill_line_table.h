#pragma once

#include "widgets/text_cell_delegate.h"

#include <QAbstractTableModel>
#include <QTableView>

namespace orvanta {

class BillModel;

// The lines of a bill as table rows: "S.No", "Barcode", "Product", "Qty",
// "Rate", "Disc%", "Tax%", "Total", "Del". Reads the bill it is given; the
// screen calls refresh() after each change.
class BillLineModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        SerialColumn,
        BarcodeColumn,
        ProductColumn,
        QtyColumn,
        RateColumn,
        DiscColumn,
        TaxColumn,
        TotalColumn,
        DelColumn,
        ColumnCount
    };

    explicit BillLineModel(const BillModel& bill, QObject* parent = nullptr);
    void refresh();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Typing a non-stock line's rate reports it; the bill decides what to keep.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

signals:
    void rateEdited(int row, const QString& text);

private:
    bool rateEditable(int row) const;

    const BillModel& m_bill;
    int m_rows = 0;
};

// Draws the quantity cell as "−", the quantity and "+", and the delete cell as
// a red "✕"; a click on one of them reports it. The rate editor reports every
// keystroke.
class BillLineDelegate : public TextCellDelegate {
    Q_OBJECT
public:
    using TextCellDelegate::TextCellDelegate;
    static constexpr int kButtonWidth = 30;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

signals:
    void decreaseClicked(int row);
    void increaseClicked(int row);
    void quantityClicked(int row);
    void deleteClicked(int row);
    void otherCellClicked(int row);
};

// The bill's line table. With the keyboard, on the current row: "-" lowers
// the quantity, "+" raises it, Enter opens the quantity dialog and Delete
// removes the line; each is an action carrying its name.
class BillLineTable : public QTableView {
    Q_OBJECT
public:
    BillLineTable(const BillModel& bill, QWidget* parent = nullptr);
    BillLineModel* lineModel() const { return m_model; }
    void refresh();
    // Where a click on a cell's control lands, for mouse users and tests.
    QPoint decreasePoint(int row) const;
    QPoint increasePoint(int row) const;
    QPoint quantityPoint(int row) const;
    QPoint deletePoint(int row) const;

signals:
    void decreaseRequested(int row);
    void increaseRequested(int row);
    void quantityRequested(int row);
    void deleteRequested(int row);
    // A click on a cell that holds no control.
    void rowClicked(int row);
    // A click on one of a line's controls (not a key on the current row).
    void lineControlClicked();

protected:
    // The actions' keys also work where no shortcut is dispatched (no active window).
    void keyPressEvent(QKeyEvent* event) override;

private:
    void addRowAction(const QString& name, const QList<QKeySequence>& keys,
                      void (BillLineTable::*signal)(int));

    BillLineModel* m_model;
    BillLineDelegate* m_delegate;
};

} // namespace orvanta

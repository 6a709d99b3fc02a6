/*
 * Shows a bill's lines in a table and turns clicks, keys and rate typing into signals that carry a
 * row number. Nothing here changes the bill: the model reads it by reference, and the owner of the
 * bill acts on the signals and then calls refresh(). A click goes from the view to the delegate's
 * editorEvent(), which picks a signal by column and position, and the table passes it on as a
 * request. Keys reach the same request signals through actions. The row count the view knows is
 * kept apart from the bill's own count, and refresh() brings the two together.
 */
#include "widgets/bill_line_table.h"

#include "billing/bill_model.h"
#include "billing/money.h"
#include "widgets/list_header.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

namespace orvanta {

namespace {
const QColor kRed(0xc6, 0x28, 0x28);
const QColor kLightBlue(0xe8, 0xf1, 0xfb);
} // namespace

// Starts with no rows even when the bill already has lines; they appear at the first refresh().
BillLineModel::BillLineModel(const BillModel& bill, QObject* parent)
    : QAbstractTableModel(parent), m_bill(bill) {}

// m_rows is the count last announced to the view, so comparing it with the bill tells what to
// announce now. Going from 3 lines to 4 reports rows 0 to 2 as changed, since their amounts may
// differ, and then inserts row 3.
void BillLineModel::refresh() {
    const int rows = int(m_bill.lines().size());
    if (m_rows > 0 && rows >= m_rows)
        emit dataChanged(index(0, 0), index(m_rows - 1, ColumnCount - 1));
    if (rows > m_rows) {
        // A scan appends: the view lays out the new row only, not the whole bill.
        beginInsertRows({}, m_rows, rows - 1);
        // The count must change between the begin and end calls, because the view asks for
        // rowCount() as soon as the insertion ends.
        m_rows = rows;
        endInsertRows();
    } else if (rows < m_rows) {
        // The counts alone don't tell which line went, so the whole model is reset. That also
        // drops the view's current index, which BillLineTable::refresh() puts back.
        beginResetModel();
        m_rows = rows;
        endResetModel();
    }
}

// A valid parent is a cell, and cells have no children in a flat table.
int BillLineModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows;
}

int BillLineModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

// The row must lie within the bill's lines, as it is used to index them directly.
bool BillLineModel::rateEditable(int row) const {
    return m_bill.rules().editableNonStockRate && m_bill.lines()[row].nonStock;
}

QVariant BillLineModel::data(const QModelIndex& index, int role) const {
    // Checked against the bill and not m_rows: after a line is removed, the view may still ask for
    // the old last row until refresh() runs.
    if (!index.isValid() || index.row() >= m_bill.lines().size())
        return {};
    const InvoiceLine& line = m_bill.lines()[index.row()];
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        switch (index.column()) {
        case SerialColumn:
            return QString::number(index.row() + 1);
        case BarcodeColumn:
            return line.barCodeNumber.isNull() ? QString() : line.barCodeNumber.toString();
        case ProductColumn:
            return line.productName;
        case QtyColumn:
            return QString::number(line.quantity, 'f', 0);
        case RateColumn:
            return formatMoney(line.price);
        case DiscColumn:
            return QString(rateText(line.discountPercentage) + QLatin1Char('%'));
        case TaxColumn:
            return QString(rateText(line.taxPercentage) + QLatin1Char('%'));
        case TotalColumn:
            return formatMoney(line.gross());
        case DelColumn:
            return QString();
        }
    }
    // Glyphs and bare numbers say little when read aloud, so these columns get words: a quantity
    // of 2 reads "Quantity 2". The other columns fall back to their displayed text.
    if (role == Qt::AccessibleTextRole) {
        switch (index.column()) {
        case QtyColumn:
            return QStringLiteral("Quantity %1").arg(line.quantity, 0, 'f', 0);
        case DelColumn:
            return QStringLiteral("Delete");
        case RateColumn:
            return QString(QStringLiteral("Rate ") + formatMoney(line.price));
        default:
            return data(index, Qt::DisplayRole);
        }
    }
    if (role == Qt::AccessibleDescriptionRole && index.column() == QtyColumn)
        return QStringLiteral(
            "Decrease quantity (-), Edit quantity (Enter), Increase quantity (+)");
    if (role == Qt::TextAlignmentRole)
        return index.column() == ProductColumn || index.column() == BarcodeColumn
                   ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                   : QVariant(Qt::AlignCenter);
    // Rows alternate by index: row 0 is white, row 1 light blue.
    if (role == Qt::BackgroundRole)
        return index.row() % 2 ? QVariant(kLightBlue) : QVariant(QColor(Qt::white));
    if (role == Qt::ToolTipRole && index.column() == RateColumn && rateEditable(index.row()))
        return QStringLiteral("Rate");
    return {};
}

QVariant BillLineModel::headerData(int section, Qt::Orientation orientation, int role) const {
    static const QStringList headers = {"S.No",  "Barcode", "Product", "Qty", "Rate",
                                        "Disc%", "Tax%",    "Total",   "Del"};
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < headers.size())
        return headers[section];
    return {};
}

Qt::ItemFlags BillLineModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // This flag also steers the mouse: BillLineDelegate::editorEvent() reads it to tell a rate
    // that can be typed from a plain cell.
    if (index.isValid() && index.column() == RateColumn && index.row() < m_bill.lines().size() &&
        rateEditable(index.row()))
        flags |= Qt::ItemIsEditable;
    return flags;
}

// Stores nothing. It passes the typed text on and answers true, so the cell shows a new rate only
// once the bill holds it.
bool BillLineModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || index.column() != RateColumn || !rateEditable(index.row()))
        return false;
    emit rateEdited(index.row(), value.toString());
    return true;
}

// ---- delegate ----

void BillLineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    // Through the style, a bill of fifty lines took longer to repaint after a
    // scan than the scan itself.
    if (index.column() != BillLineModel::QtyColumn && index.column() != BillLineModel::DelColumn) {
        TextCellDelegate::paint(painter, option, index);
        return;
    }
    // Pen and font are changed below; without the save and restore they would carry over into the
    // cells painted next.
    painter->save();
    const bool selected = option.state & QStyle::State_Selected;
    paintBackground(painter, option, index);
    if (index.column() == BillLineModel::DelColumn) {
        painter->setPen(kRed);
        painter->drawText(option.rect, Qt::AlignCenter, QStringLiteral("✕"));
    } else {
        const QRect r = option.rect;
        const QRect minus(r.left(), r.top(), kButtonWidth, r.height());
        // QRect::right() is the last pixel inside, hence the + 1. In a cell 120 wide starting at
        // 0, right() is 119, so "+" covers 90 to 119.
        const QRect plus(r.right() - kButtonWidth + 1, r.top(), kButtonWidth, r.height());
        QFont bold = option.font;
        bold.setBold(true);
        painter->setFont(bold);
        painter->setPen(selected ? option.palette.color(QPalette::HighlightedText)
                                 : QColor(0x1f, 0x4e, 0x79));
        painter->drawText(minus, Qt::AlignCenter, QStringLiteral("−"));
        painter->drawText(plus, Qt::AlignCenter, QStringLiteral("+"));
        painter->setFont(option.font);
        painter->setPen(textColour(option, index));
        // The number gets what is left between the two buttons, 60 pixels of a 120 pixel cell.
        painter->drawText(r.adjusted(kButtonWidth, 0, -kButtonWidth, 0), Qt::AlignCenter,
                          index.data().toString());
    }
    paintFocus(painter, option);
    painter->restore();
}

// The base class picks the editor from the cell's value; the rate is a string, so a line edit is
// expected. Each keystroke then emits commitData, which makes the view call the model's setData()
// and so emit rateEdited. The const_cast is needed because the signal is not const while this
// method is.
QWidget* BillLineDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->setObjectName(QStringLiteral("rateField"));
        line->setPlaceholderText(QStringLiteral("0.00"));
        line->setAccessibleName(QStringLiteral("Rate"));
        // Every keystroke counts, not only the end of editing.
        connect(line, &QLineEdit::textEdited, this,
                [this, line] { emit const_cast<BillLineDelegate*>(this)->commitData(line); });
        QMetaObject::invokeMethod(line, &QLineEdit::selectAll, Qt::QueuedConnection);
    }
    return editor;
}

bool BillLineDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                   const QStyleOptionViewItem& option, const QModelIndex& index) {
    Q_UNUSED(model);
    // Acting on the release and not the press as well gives one signal for one click.
    if (event->type() != QEvent::MouseButtonRelease)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    const int row = index.row();
    const int x = mouse->position().toPoint().x();
    switch (index.column()) {
    case BillLineModel::QtyColumn:
        // The limits match what paint() draws. With the cell at 0 to 119, x up to 29 lowers the
        // quantity, 90 and above raises it, and 30 to 89 asks for the quantity itself. Change both
        // places together.
        if (x < option.rect.left() + kButtonWidth)
            emit decreaseClicked(row);
        else if (x > option.rect.right() - kButtonWidth)
            emit increaseClicked(row);
        else
            emit quantityClicked(row);
        return true;
    case BillLineModel::DelColumn:
        emit deleteClicked(row);
        return true;
    case BillLineModel::RateColumn:
        // False without a signal leaves the click to the view, whose edit triggers can open the
        // rate editor. A rate that can't be edited counts as a plain cell.
        if (index.flags() & Qt::ItemIsEditable)
            return false;
        [[fallthrough]];
    default:
        emit otherCellClicked(row);
        return false;
    }
}

// ---- view ----

BillLineTable::BillLineTable(const BillModel& bill, QWidget* parent)
    : QTableView(parent), m_model(new BillLineModel(bill, this)),
      m_delegate(new BillLineDelegate(this)) {
    setObjectName(QStringLiteral("itemsTable"));
    setAccessibleName(QStringLiteral("Items"));
    // Has to come before horizontalHeader() is fetched below, or the resize modes would go to the
    // header being replaced.
    setHorizontalHeader(new ListHeader(this));
    setModel(m_model);
    setItemDelegate(m_delegate);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(38);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::AnyKeyPressed);
    setShowGrid(false);
    // Tab leaves the table for the next widget instead of walking through the cells.
    setTabKeyNavigation(false);
    QHeaderView* header = horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionResizeMode(BillLineModel::ProductColumn, QHeaderView::Stretch);
    // One width per column in enum order; 0 marks the product column, which stretches over the
    // remaining space.
    const int widths[] = {50, 130, 0, 120, 100, 70, 70, 100, 50};
    for (int c = 0; c < BillLineModel::ColumnCount; ++c)
        if (widths[c] > 0)
            setColumnWidth(c, widths[c]);

    connect(m_delegate, &BillLineDelegate::decreaseClicked, this,
            &BillLineTable::decreaseRequested);
    connect(m_delegate, &BillLineDelegate::increaseClicked, this,
            &BillLineTable::increaseRequested);
    connect(m_delegate, &BillLineDelegate::quantityClicked, this,
            &BillLineTable::quantityRequested);
    connect(m_delegate, &BillLineDelegate::deleteClicked, this, &BillLineTable::deleteRequested);
    connect(m_delegate, &BillLineDelegate::otherCellClicked, this, &BillLineTable::rowClicked);
    // These are second connections on the same signals, made after the ones above. Qt calls them
    // in the order of connecting, so a click on "−" emits decreaseRequested first and
    // lineControlClicked after it.
    for (auto clicked : {&BillLineDelegate::decreaseClicked, &BillLineDelegate::increaseClicked,
                         &BillLineDelegate::quantityClicked, &BillLineDelegate::deleteClicked})
        connect(m_delegate, clicked, this, &BillLineTable::lineControlClicked);

    addRowAction(QStringLiteral("Decrease quantity"), {Qt::Key_Minus},
                 &BillLineTable::decreaseRequested);
    // "=" is accepted too, as it shares a key with "+" on many keyboards and needs no Shift.
    addRowAction(QStringLiteral("Increase quantity"), {Qt::Key_Plus, Qt::Key_Equal},
                 &BillLineTable::increaseRequested);
    addRowAction(QStringLiteral("Edit quantity"), {Qt::Key_Return, Qt::Key_Enter},
                 &BillLineTable::quantityRequested);
    addRowAction(QStringLiteral("Delete line"), {Qt::Key_Delete}, &BillLineTable::deleteRequested);
}

// The signal is passed as a member pointer, so one helper serves all four actions. It is emitted
// with the current row, and not at all when there is no current row or a rate is being typed.
void BillLineTable::addRowAction(const QString& name, const QList<QKeySequence>& keys,
                                 void (BillLineTable::*signal)(int)) {
    auto* action = new QAction(name, this);
    action->setObjectName(name);
    action->setShortcuts(keys);
    // Limits the keys to when the table itself has the focus, so Enter or "-" typed in another
    // field is left alone.
    action->setShortcutContext(Qt::WidgetShortcut);
    connect(action, &QAction::triggered, this, [this, signal] {
        const QModelIndex current = currentIndex();
        if (current.isValid() && state() != QAbstractItemView::EditingState)
            emit(this->*signal)(current.row());
    });
    addAction(action);
}

void BillLineTable::keyPressEvent(QKeyEvent* event) {
    if (state() != QAbstractItemView::EditingState) {
        const QKeySequence pressed(event->keyCombination());
        // The key without its modifiers is compared as well, since "+" may arrive with Shift or
        // the keypad modifier and would not equal the plain shortcut. It also means that
        // Ctrl+Delete counts as Delete.
        const QKeySequence bare(event->key());
        for (QAction* action : actions())
            for (const QKeySequence& key : action->shortcuts())
                if (key == pressed || key == bare) {
                    // Returning here keeps the key from the base class, where any key press can
                    // start editing. Keys that match no action, such as the arrows, still go
                    // there.
                    action->trigger();
                    return;
                }
    }
    QTableView::keyPressEvent(event);
}

void BillLineTable::refresh() {
    // Read before the model refreshes, because a reset clears the current index; it is -1 when
    // there is none.
    const int current = currentIndex().row();
    m_model->refresh();
    // Keeps the keyboard on the same row, or on the new last one. If row 4 of 5 lines was current
    // and one line goes, min(4, 3) picks row 3. An empty bill leaves nothing to select.
    if (current >= 0 && m_model->rowCount() > 0)
        setCurrentIndex(
            m_model->index(std::min(current, m_model->rowCount() - 1), BillLineModel::QtyColumn));
}

// The middle of the "−" button, 15 pixels in from the cell's left edge. As with the other points,
// it is in viewport coordinates, because visualRect() is.
QPoint BillLineTable::decreasePoint(int row) const {
    const QRect r = visualRect(m_model->index(row, BillLineModel::QtyColumn));
    return QPoint(r.left() + BillLineDelegate::kButtonWidth / 2, r.center().y());
}

QPoint BillLineTable::increasePoint(int row) const {
    const QRect r = visualRect(m_model->index(row, BillLineModel::QtyColumn));
    return QPoint(r.right() - BillLineDelegate::kButtonWidth / 2, r.center().y());
}

QPoint BillLineTable::quantityPoint(int row) const {
    return visualRect(m_model->index(row, BillLineModel::QtyColumn)).center();
}

QPoint BillLineTable::deletePoint(int row) const {
    return visualRect(m_model->index(row, BillLineModel::DelColumn)).center();
}

} // namespace orvanta

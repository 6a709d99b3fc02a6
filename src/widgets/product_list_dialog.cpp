/*
 * Lists a catalogue's products in a searchable table and hands the clicked row to a callback. Each
 * change of the search text gives the table model a new source, which reads the catalogue in
 * pages, continuing after the last row of the page before. A click goes through choose, which
 * closes the dialog and then passes on a copy of the row.
 */
#include "widgets/product_list_dialog.h"

#include "billing/product_catalogue.h"
#include "widgets/row_table.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace orvanta {

namespace {
QString textOr(const DbRow& row, const QString& column, const QString& fallback) {
    const QString text = row.value(column).toString();
    return text.isEmpty() ? fallback : text;
}
} // namespace

// The catalogue is held by reference in the model's source and must outlive the dialog. Both
// functions in columns must be set, as calling an empty std::function throws; onChosen may be
// empty.
ProductListDialog::ProductListDialog(QWidget* parent, const QString& title,
                                     const ProductCatalogue& catalogue, Columns columns,
                                     std::function<void(const DbRow&)> onChosen)
    : QDialog(parent), m_onChosen(std::move(onChosen)) {
    setObjectName(QStringLiteral("productListDialog"));
    setWindowTitle(title);
    resize(600, 420);
    // The maximum equals the initial size, so the dialog can be made smaller but not larger.
    setMaximumSize(600, 420);
    auto* search = new QLineEdit(this);
    search->setObjectName(QStringLiteral("productListSearch"));
    search->setPlaceholderText(QStringLiteral("Search products..."));
    search->setAccessibleName(QStringLiteral("Search products..."));
    auto* model = new RowTableModel(
        {{QStringLiteral("Product"), 4,
          [](const DbRow& r, int) { return r.value(QStringLiteral("productName")).toString(); }},
         {QStringLiteral("Barcode"), 3,
          [](const DbRow& r, int) {
              return textOr(r, QStringLiteral("barCodeNumber"), QStringLiteral("-"));
          }},
         {QStringLiteral("Stock"), 2,
          [stock = columns.stock](const DbRow& r, int) { return stock(r).first; },
          [stock = columns.stock](const DbRow& r) {
              return stock(r).second ? QColor(0xc6, 0x28, 0x28) : QColor(0x2e, 0x7d, 0x32);
          }},
         {QStringLiteral("Price"), 2,
          [price = columns.price](const DbRow& r, int) {
              return QString(QStringLiteral("₹") + price(r));
          }},
         {QStringLiteral("UOM"), 1,
          [](const DbRow& r, int) {
              return textOr(r, QStringLiteral("uom"), QStringLiteral("-"));
          }}},
        false, this);
    m_list = new RowTableView(model, QStringLiteral("No products available"), this);
    m_list->setObjectName(QStringLiteral("productList"));
    // Read a page at a time as the list is scrolled, so a large shop's list
    // opens at once.
    const auto show = [model, &catalogue](const QString& text) {
        // The text is captured by value, so later pages of a source keep the search they began
        // with. No row in after means the first page.
        model->setSource([&catalogue, text](const std::optional<DbRow>& after) {
            constexpr int kPage = 200;
            RowTableModel::Page page{catalogue.listed(text, after, kPage), std::nullopt};
            // A short page ends the list. 450 products come as 200, 200 and 50; exactly 400 need a
            // third, empty read to find the end.
            if (page.rows.size() == kPage)
                page.resumeAfter = page.rows.last();
            return page;
        });
    };
    // An empty text fills the list before the user types.
    show(QString());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(search);
    layout->addWidget(m_list, 1);
    connect(search, &QLineEdit::textChanged, this,
            [show](const QString& text) { show(text.trimmed()); });
    connect(m_list, &RowTableView::rowClicked, this, &ProductListDialog::choose);
}

void ProductListDialog::choose(int row) {
    // Holds its own copy of the row, so it does not depend on the table once the dialog closes. A
    // row the model cannot supply leaves the dialog open.
    const std::optional<DbRow> product = m_list->rowModel()->rowAt(row);
    if (!product)
        return;
    accept();
    if (m_onChosen)
        m_onChosen(*product);
}

// Returns while the dialog is open, so the outcome arrives through onChosen; closing without a
// choice calls nothing. The dialog deletes itself on closing, and the returned pointer is invalid
// after that.
ProductListDialog* ProductListDialog::ask(QWidget* parent, const QString& title,
                                          const ProductCatalogue& catalogue, Columns columns,
                                          std::function<void(const DbRow&)> onChosen) {
    auto* dialog =
        new ProductListDialog(parent, title, catalogue, std::move(columns), std::move(onChosen));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}

} // namespace orvanta

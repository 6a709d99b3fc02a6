#pragma once

#include "db/db_row.h"

#include <QDialog>

#include <functional>
#include <optional>

namespace orvanta {

class ProductCatalogue;
class RowTableView;

// The product list of an entry screen: a search field "Search products..."
// over the columns "Product", "Barcode", "Stock", "Price", "UOM". A click on a
// row closes the dialog and hands the row over. Opens without a nested event loop.
class ProductListDialog : public QDialog {
    Q_OBJECT
public:
    struct Columns {
        // The stock cell and whether it counts as low (shown red).
        std::function<std::pair<QString, bool>(const DbRow&)> stock;
        // The price cell without "₹".
        std::function<QString(const DbRow&)> price;
    };

    ProductListDialog(QWidget* parent, const QString& title, const ProductCatalogue& catalogue,
                      Columns columns, std::function<void(const DbRow&)> onChosen);
    RowTableView* list() const { return m_list; }
    // What a click on a shown row does.
    void choose(int row);

    static ProductListDialog* ask(QWidget* parent, const QString& title,
                                  const ProductCatalogue& catalogue, Columns columns,
                                  std::function<void(const DbRow&)> onChosen);

private:
    RowTableView* m_list;
    std::function<void(const DbRow&)> m_onChosen;
};

} // namespace orvanta

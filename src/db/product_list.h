#pragma once

#include "db/db_row.h"

#include <optional>

namespace orvanta {

class DBHelper;

// The product screen's list, read a page at a time: one line per product and
// supplier with only the columns the list shows, ordered by product name (case
// ignored) through an index, and searched on name, description and category
// name. Pages continue after the last line read, so no page re-reads the ones
// before it.
class ProductList {
public:
    explicit ProductList(DBHelper& db);

    struct Page {
        DbRows lines;
        std::optional<DbRow> resumeAfter; // none after the last page
    };
    // The lines of up to `limit` products matching `search`, after the product
    // a previous page said to resume after (none for the first page).
    Page page(const QString& search, const std::optional<DbRow>& resumeAfter, int limit) const;
    // The full product details line of one product-supplier link, for the form.
    std::optional<DbRow> details(const QVariant& productSupplierId) const;
    // Whether the product has a supplier line other than this one.
    bool hasOtherLine(const QVariant& productId, const QVariant& productSupplierId) const;

private:
    DBHelper& m_db;
    bool m_indexed = false;
};

} // namespace orvanta

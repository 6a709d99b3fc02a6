#pragma once

#include "db/db_row.h"

#include <optional>

namespace orvanta {

// The products an entry screen can add: the saleable products on the counter,
// one supplier's products on a purchase, one invoice's products on a return.
// The scan field and the product list ask it; it decides how to look.
class ProductCatalogue {
public:
    virtual ~ProductCatalogue() = default;
    // The row whose barcode equals the code exactly, or none.
    virtual std::optional<DbRow> byBarcode(const QString& code) const = 0;
    // Up to `limit` rows whose name or barcode contains the text (case
    // ignored), by lower-cased name. Empty text gives none.
    virtual DbRows suggestions(const QString& text, int limit) const = 0;
    // A page of the product list: up to `limit` rows whose name or barcode
    // contains the text (all for an empty text), in catalogue order, after
    // `after`, the last row of the page before (none for the first page).
    virtual DbRows listed(const QString& text, const std::optional<DbRow>& after,
                          int limit) const = 0;
    // The stock figure the product list shows; none when there is no record.
    virtual std::optional<double> stockOf(const QVariant& productId) const = 0;
};

} // namespace orvanta

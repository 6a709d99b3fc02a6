#pragma once

#include "billing/saleable_products.h"

namespace orvanta {

class DBHelper;

// What a return screen offers once an invoice is chosen: that invoice's lines.
// A scanned barcode of another product is still named (to say it was not on
// the invoice) by one look-up in the products.
class ReturnCatalogue : public ProductRows {
public:
    ReturnCatalogue() = default;
    ReturnCatalogue(DbRows rows, const DBHelper* db) : ProductRows(std::move(rows), {}), m_db(db) {}
    std::optional<DbRow> byBarcode(const QString& code) const override;

private:
    const DBHelper* m_db = nullptr; // set while an invoice is chosen
};

} // namespace orvanta

/*
 * Looks a barcode up among the chosen invoice's rows first, and in the products table only when
 * none matches.
 */
#include "billing/return_catalogue.h"

#include "db/db_error.h"
#include "db/db_helper.h"
#include "platform/console.h"

namespace orvanta {

std::optional<DbRow> ReturnCatalogue::byBarcode(const QString& code) const {
    if (std::optional<DbRow> offered = ProductRows::byBarcode(code))
        return offered;
    if (!m_db || code.isEmpty())
        return std::nullopt;
    try {
        // This row carries just the id and name, enough for a message but without price or tax.
        return m_db->queryFirst(QStringLiteral("SELECT productId, productName FROM products WHERE "
                                               "barCodeNumber = ? LIMIT 1"),
                                {code});
    } catch (const std::exception& e) {
        // A failed look-up answers like an unknown barcode.
        console(QStringLiteral("Barcode look-up failed: ") + errorText(e));
        return std::nullopt;
    }
}

} // namespace orvanta

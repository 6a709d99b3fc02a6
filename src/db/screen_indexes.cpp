#include "db/screen_indexes.h"

#include "db/db_error.h"
#include "db/db_helper.h"
#include "db/product_list.h"
#include "platform/console.h"

namespace orvanta {

void ensureCounterIndex(DBHelper& db) {
    db.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS ix_products_counter ON products("
                              "COALESCE(productName, '') COLLATE NOCASE, productId, "
                              "productName, barCodeNumber)"));
}

void ensureScreenIndexes(DBHelper& db) {
    for (void (*step)(DBHelper&) : {&ProductList::ensureIndexes, &ensureCounterIndex}) {
        try {
            step(db);
        } catch (const std::exception& e) {
            console(QStringLiteral("Screen index not made: ") + errorText(e));
        }
    }
}

} // namespace orvanta

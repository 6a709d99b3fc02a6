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

void ensureReturnInvoiceIndexes(DBHelper& db) {
    db.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS ix_salesMasters_recent ON salesMasters("
                              "customerId, salesInvoiceDate, salesInvoiceId, salesValue)"));
    db.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS ix_purchaseMasters_recent ON "
                              "purchaseMasters(supplierId, purchaseInvoiceDate, "
                              "purchaseInvoiceId, purchaseValue)"));
}

void ensureScreenIndexes(DBHelper& db) {
    for (void (*step)(DBHelper&) :
         {&ProductList::ensureIndexes, &ensureCounterIndex, &ensureReturnInvoiceIndexes}) {
        try {
            step(db);
        } catch (const std::exception& e) {
            console(QStringLiteral("Screen index not made: ") + errorText(e));
        }
    }
}

} // namespace orvanta

/*
 * Adds the indexes that let product, invoice, customer and supplier lists be read in order without
 * sorting, and a full-text index for searching products. The plain indexes use IF NOT EXISTS and
 * can be requested again at no cost, while the search table is guarded by a lookup of its name.
 * Queries gain from an index on an expression only if they use that same expression and collation.
 */
#include "db/screen_indexes.h"

#include "db/db_helper.h"

namespace orvanta {

void addProductSearch(DBHelper& db) {
    // It holds every column the list reads from products, so a search walking
    // the name order never visits the table.
    db.execute(QStringLiteral(
        "CREATE INDEX IF NOT EXISTS ix_products_list ON products(COALESCE(productName, '') "
        "COLLATE NOCASE, productId, productName, description, categoryId, brandId, activeOrNot)"));
    if (db.exists(QStringLiteral(
            "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'productSearch'")))
        return;
    // The search table keeps no copy of the text, only its index, and reads products by productId.
    // Removing an entry therefore means passing 'delete' with the exact old values, which is why
    // the update trigger deletes the old text before inserting the new. The closing 'rebuild'
    // indexes the products already present.
    const QString statements[] = {
        QStringLiteral("CREATE VIRTUAL TABLE productSearch USING fts5(productName, description, "
                       "content='products', content_rowid='productId', tokenize='trigram')"),
        QStringLiteral("CREATE TRIGGER productSearchInsert AFTER INSERT ON products BEGIN "
                       "INSERT INTO productSearch(rowid, productName, description) VALUES "
                       "(new.productId, new.productName, new.description); END"),
        QStringLiteral("CREATE TRIGGER productSearchDelete AFTER DELETE ON products BEGIN "
                       "INSERT INTO productSearch(productSearch, rowid, productName, "
                       "description) VALUES ('delete', old.productId, old.productName, "
                       "old.description); END"),
        QStringLiteral("CREATE TRIGGER productSearchUpdate AFTER UPDATE OF productName, "
                       "description ON products BEGIN INSERT INTO productSearch(productSearch, "
                       "rowid, productName, description) VALUES ('delete', old.productId, "
                       "old.productName, old.description); INSERT INTO productSearch(rowid, "
                       "productName, description) VALUES (new.productId, new.productName, "
                       "new.description); END"),
        QStringLiteral("INSERT INTO productSearch(productSearch) VALUES ('rebuild')"),
    };
    for (const QString& statement : statements)
        db.execute(statement);
}

// NULL and blank give 'unknown', 'Partial' gives 'pending' and 'PAID' gives 'paid'. The prefix
// goes before each column name, such as "sm." for an aliased table. Changing this expression
// leaves existing indexes on the old one, since IF NOT EXISTS goes by name.
QString invoiceGroupKeySql(const QString& prefix) {
    return QStringLiteral("CASE WHEN %1status IS NULL OR trim(%1status) = '' THEN 'unknown' "
                          "WHEN lower(%1status) = 'partial' THEN 'pending' "
                          "ELSE lower(%1status) END")
        .arg(prefix);
}

void addScreenIndexes(DBHelper& db) {
    // The name appears twice because the first entry is an expression that turns NULL into '',
    // from which the stored name cannot be read back.
    db.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS ix_products_counter ON products("
                              "COALESCE(productName, '') COLLATE NOCASE, productId, "
                              "productName, barCodeNumber)"));
    // One customer's invoices lie together in date order, with the value carried along so that it
    // can be read from the index.
    db.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS ix_salesMasters_recent ON salesMasters("
                              "customerId, salesInvoiceDate, salesInvoiceId, salesValue)"));
    db.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS ix_purchaseMasters_recent ON "
                              "purchaseMasters(supplierId, purchaseInvoiceDate, "
                              "purchaseInvoiceId, purchaseValue)"));
    // Group, then number: a list page walks one group newest first and tests
    // the day on the entry; the groups of a long range are counted from the
    // index alone.
    const struct {
        const char* table;
        const char* id;
        const char* date;
    } lists[] = {{"salesMasters", "salesInvoiceId", "salesInvoiceDate"},
                 {"purchaseMasters", "purchaseInvoiceId", "purchaseInvoiceDate"}};
    // For sales this makes ix_salesMasters_list on the group expression, salesInvoiceId and
    // date(salesInvoiceDate); the empty prefix leaves the column names bare, as an index
    // definition requires.
    for (const auto& list : lists)
        db.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS ix_%1_list ON %1(%2, %3, date(%4))")
                       .arg(QLatin1String(list.table), invoiceGroupKeySql(QString()),
                            QLatin1String(list.id), QLatin1String(list.date)));
}

void addPartyPickerIndexes(DBHelper& db) {
    // Each holds what a picker reads and tests, so a page never visits the table.
    db.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS ix_customer_picker ON "
                              "customer(customerName COLLATE NOCASE, customerId)"));
    db.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS ix_supplier_picker ON "
                              "supplier(supplierName COLLATE NOCASE, supplierId, activeOrNot)"));
}

} // namespace orvanta

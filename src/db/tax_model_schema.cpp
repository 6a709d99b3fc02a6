/*
 * Brings a database up to the tax model that splits tax into IGST, CGST, SGST and cess. Missing
 * columns come first, then the unit codes and, for an empty tax table, the slabs, then the product
 * views. Sales figures summed without the split are dropped with their triggers and made again
 * from the lines, and the report views over them come last. Columns, codes, slabs and figures are
 * checked before they are touched, while the views are dropped and created on every run, so the
 * whole can be repeated.
 */
#include "db/tax_model_schema.h"

#include "db/db_helper.h"
#include "db/sales_figures.h"
#include "db/unit_codes.h"

#include <QStringList>

namespace orvanta {

namespace {

// A column to add if it is missing. The table is null in the lists shared by several tables, where
// the caller passes the table's name instead; addColumn never reads this field.
struct AddedColumn {
    const char* table;
    const char* column;
    const char* type;
};

// Existing taxes read a cess of 0 through the default. The other columns have none, so existing
// companies, customers and suppliers read NULL until a value is saved.
const AddedColumn kColumns[] = {
    {"tax", "cessPercentage", "REAL DEFAULT 0"},
    {"company", "registrationType", "TEXT"},
    {"company", "stateCode", "TEXT"},
    {"customer", "stateCode", "TEXT"},
    {"supplier", "stateCode", "TEXT"},
};

// Every saved line keeps the rates and the split it was charged with.
const char* const kDetailTables[] = {"salesDetails", "purchaseDetails", "salesReturnDetails",
                                     "purchaseReturnDetails"};
// Without a default, lines saved earlier hold NULL here, which keeps "not recorded" apart from a
// charged 0. The purchase summary and both registers add these columns with TOTAL, which gives 0
// where SUM over nothing but NULLs would give NULL.
const AddedColumn kLineColumns[] = {
    {nullptr, "gstRate", "REAL"},    {nullptr, "cessRate", "REAL"},
    {nullptr, "igstAmount", "REAL"}, {nullptr, "cgstAmount", "REAL"},
    {nullptr, "sgstAmount", "REAL"}, {nullptr, "cessAmount", "REAL"},
};
// And every invoice its place of supply and the shop's registration.
const char* const kMasterTables[] = {"salesMasters", "purchaseMasters", "salesReturnMasters",
                                     "purchaseReturnMasters"};
// Invoices saved earlier hold NULL in both; the registers show placeOfSupply as it stands.
const AddedColumn kMasterColumns[] = {
    {nullptr, "placeOfSupply", "TEXT"},
    {nullptr, "registrationType", "TEXT"},
};

// A tax row for an empty tax table; rate is in per cent, so 0.25 means a quarter of one per cent.
struct Slab {
    const char* name;
    double rate;
};
// The slabs from 22 September 2025, and 12 % and 28 % for goods and returns
// of invoices still at those rates.
const Slab kSlabs[] = {{"GST 0%", 0},   {"GST 0.25%", 0.25}, {"GST 3%", 3},   {"GST 5%", 5},
                       {"GST 12%", 12}, {"GST 18%", 18},     {"GST 28%", 28}, {"GST 40%", 40}};

bool hasColumn(DBHelper& db, const QString& table, const QString& column) {
    return db.exists(QStringLiteral("SELECT 1 FROM pragma_table_info(?) WHERE name = ?"),
                     {table, column});
}

// SQLite's ADD COLUMN has no IF NOT EXISTS and fails on a column that is already there, hence the
// look first. Names and types cannot be bound as values, so they are put into the text; they come
// from the constant lists above.
void addColumn(DBHelper& db, const QString& table, const AddedColumn& c) {
    const QString column = QString::fromLatin1(c.column);
    if (!hasColumn(db, table, column))
        db.execute(QStringLiteral("ALTER TABLE \"%1\" ADD COLUMN \"%2\" %3")
                       .arg(table, column, QString::fromLatin1(c.type)));
}

// The product views with the tax's cess beside its rate.
const char* const kViews[] = {
    "DROP VIEW IF EXISTS productDetails",
    "CREATE VIEW productDetails AS "
    "SELECT p.productId, p.productName, p.categoryId, p.brandId, p.location, p.uom, p.taxMode, "
    "p.nonStock, p.description, p.productImage, p.activeOrNot, p.HSNCode, p.barCodeNumber, "
    "p.taxId, t.taxPercentage, p.discountId, d.discountPercentage, "
    "ps.supplierId, s.supplierName, ps.productSupplierId, ps.purchasePrice, ps.mrp, "
    "ps.sellingPrice, "
    "i.minimumStock, i.maximumStock, i.reorderLevel, i.currentStock, "
    "i.entryBy, i.entryDate, i.editedBy, i.editedDate, i.status, t.cessPercentage "
    "FROM products p "
    "JOIN productSupplier ps ON ps.productId = p.productId "
    "LEFT JOIN supplier s ON s.supplierId = ps.supplierId "
    "LEFT JOIN inventory i ON i.inventoryId = (SELECT MIN(i2.inventoryId) FROM inventory i2 "
    "WHERE i2.productSupplierId = ps.productSupplierId) "
    "LEFT JOIN tax t ON t.taxId = p.taxId "
    "LEFT JOIN discount d ON d.discountId = p.discountId",
    "DROP VIEW IF EXISTS view_productDetails_UBQ",
    "CREATE VIEW view_productDetails_UBQ AS "
    "SELECT p.productId, p.productName, p.barCodeNumber, p.HSNCode, p.uom, "
    "ps.purchasePrice, ps.mrp, p.taxId, t.taxPercentage, p.discountId, d.discountPercentage, "
    "ps.productSupplierId, ps.supplierId, t.cessPercentage "
    "FROM products p "
    "JOIN productSupplier ps ON ps.productId = p.productId "
    "LEFT JOIN tax t ON t.taxId = p.taxId "
    "LEFT JOIN discount d ON d.discountId = p.discountId",
};

// CGST and SGST are the halves of what a line's tax holds besides IGST and
// cess; lines from before hold neither, so their tax is all halves.
// The reports with the tax split: IGST, CGST, SGST and cess beside the taxable
// value; the HSN summary with each unit's UQC; the registers with the place of
// supply.
const char* const kReportViews[] = {
    "DROP VIEW IF EXISTS view_GSTSummary",
    "CREATE VIEW view_GSTSummary AS "
    "SELECT s.monthDate, s.gstRate, s.invoices, s.taxableValue, s.IGST, s.CGST, s.SGST, "
    "s.cessAmount, s.totalTax, s.invoiceValue, COALESCE(r.taxableValue, 0) AS returnTaxableValue, "
    "COALESCE(r.totalTax, 0) AS returnTax, "
    "s.taxableValue - COALESCE(r.taxableValue, 0) AS netTaxableValue, "
    "s.totalTax - COALESCE(r.totalTax, 0) AS netTax "
    "FROM (SELECT f.monthDate, COALESCE(t.taxPercentage, 0) AS gstRate, "
    "COUNT(DISTINCT f.salesInvoiceId) AS invoices, SUM(f.taxableValue) AS taxableValue, "
    "SUM(f.igstAmount) AS IGST, (SUM(f.taxAmount) - SUM(f.igstAmount) - SUM(f.cessAmount)) / 2 "
    "AS CGST, (SUM(f.taxAmount) - SUM(f.igstAmount) - SUM(f.cessAmount)) / 2 AS SGST, "
    "SUM(f.cessAmount) AS cessAmount, SUM(f.taxAmount) AS totalTax, "
    "SUM(f.lineValue) AS invoiceValue "
    "FROM salesInvoiceTaxFigures f LEFT JOIN tax t ON t.taxId = f.taxId "
    "GROUP BY f.monthDate, COALESCE(t.taxPercentage, 0)) s "
    "LEFT JOIN view_SalesReturnsByRate r ON r.monthDate = s.monthDate AND r.gstRate = s.gstRate "
    "UNION ALL SELECT r.monthDate, r.gstRate, 0, 0, 0, 0, 0, 0, 0, 0, r.taxableValue, "
    "r.totalTax, -r.taxableValue, -r.totalTax FROM view_SalesReturnsByRate r "
    "WHERE NOT EXISTS (SELECT 1 FROM salesInvoiceTaxFigures f LEFT JOIN tax t ON t.taxId = f.taxId "
    "WHERE f.monthDate = r.monthDate AND COALESCE(t.taxPercentage, 0) = r.gstRate)",

    "DROP VIEW IF EXISTS view_HSNSummary",
    "CREATE VIEW view_HSNSummary AS "
    "SELECT s.monthDate, s.HSNCode, s.uom, s.uqc, s.gstRate, s.quantity, s.taxableValue, s.IGST, "
    "s.CGST, s.SGST, s.cessAmount, s.totalTax, s.totalValue, "
    "COALESCE(r.quantity, 0) AS returnQuantity, "
    "COALESCE(r.taxableValue, 0) AS returnTaxableValue, COALESCE(r.totalTax, 0) AS returnTax, "
    "s.taxableValue - COALESCE(r.taxableValue, 0) AS netTaxableValue, "
    "s.totalTax - COALESCE(r.totalTax, 0) AS netTax "
    "FROM (SELECT f.monthDate, COALESCE(p.HSNCode, '') AS HSNCode, "
    "COALESCE(f.uom, p.uom) AS uom, COALESCE(u.uqc, 'OTH') AS uqc, "
    "COALESCE(t.taxPercentage, 0) AS gstRate, "
    "SUM(f.quantity) AS quantity, SUM(f.taxableValue) AS taxableValue, "
    "SUM(f.igstAmount) AS IGST, (SUM(f.taxAmount) - SUM(f.igstAmount) - SUM(f.cessAmount)) / 2 "
    "AS CGST, (SUM(f.taxAmount) - SUM(f.igstAmount) - SUM(f.cessAmount)) / 2 AS SGST, "
    "SUM(f.cessAmount) AS cessAmount, SUM(f.taxAmount) AS totalTax, "
    "SUM(f.lineValue) AS totalValue "
    "FROM salesMonthFigures f LEFT JOIN products p ON p.productId = f.productId "
    "LEFT JOIN tax t ON t.taxId = f.taxId "
    "LEFT JOIN unitCode u ON u.unit = COALESCE(f.uom, p.uom) "
    "GROUP BY f.monthDate, COALESCE(p.HSNCode, ''), COALESCE(f.uom, p.uom), "
    "COALESCE(t.taxPercentage, 0)) s "
    "LEFT JOIN view_SalesReturnsByHsn r ON r.monthDate = s.monthDate AND r.HSNCode = s.HSNCode "
    "AND r.uom IS s.uom AND r.gstRate = s.gstRate "
    "UNION ALL SELECT r.monthDate, r.HSNCode, r.uom, "
    "COALESCE((SELECT uqc FROM unitCode WHERE unit = r.uom), 'OTH'), r.gstRate, "
    "0, 0, 0, 0, 0, 0, 0, 0, r.quantity, r.taxableValue, r.totalTax, -r.taxableValue, "
    "-r.totalTax FROM view_SalesReturnsByHsn r "
    "WHERE NOT EXISTS (SELECT 1 FROM salesMonthFigures f "
    "LEFT JOIN products p ON p.productId = f.productId LEFT JOIN tax t ON t.taxId = f.taxId "
    "WHERE f.monthDate = r.monthDate AND COALESCE(p.HSNCode, '') = r.HSNCode "
    "AND COALESCE(f.uom, p.uom) IS r.uom AND COALESCE(t.taxPercentage, 0) = r.gstRate)",

    "DROP VIEW IF EXISTS view_PurchaseGSTSummary",
    "CREATE VIEW view_PurchaseGSTSummary AS "
    "SELECT date(pm.purchaseInvoiceDate, 'start of month') AS monthDate, "
    "COALESCE(t.taxPercentage, 0) AS gstRate, "
    "COUNT(DISTINCT pm.purchaseInvoiceId) AS invoices, "
    "SUM(pd.quantity * pd.purchasePrice - COALESCE(pd.discountAmount, 0)) AS taxableValue, "
    "TOTAL(pd.igstAmount) AS IGST, "
    "(TOTAL(pd.taxAmount) - TOTAL(pd.igstAmount) - TOTAL(pd.cessAmount)) / 2 AS CGST, "
    "(TOTAL(pd.taxAmount) - TOTAL(pd.igstAmount) - TOTAL(pd.cessAmount)) / 2 AS SGST, "
    "TOTAL(pd.cessAmount) AS cessAmount, "
    "SUM(COALESCE(pd.taxAmount, 0)) AS totalTax, "
    "SUM(pd.quantity * pd.purchasePrice - COALESCE(pd.discountAmount, 0) "
    "+ COALESCE(pd.taxAmount, 0)) AS invoiceValue "
    "FROM purchaseMasters pm "
    "JOIN purchaseDetails pd ON pd.purchaseInvoiceId = pm.purchaseInvoiceId "
    "LEFT JOIN tax t ON t.taxId = pd.taxId "
    "GROUP BY date(pm.purchaseInvoiceDate, 'start of month'), COALESCE(t.taxPercentage, 0)",

    "DROP VIEW IF EXISTS view_SalesRegister",
    "CREATE VIEW view_SalesRegister AS "
    "SELECT x.salesInvoiceId, x.salesInvoiceDate, x.customerName, x.customerGST, "
    "x.placeOfSupply, x.taxableValue, x.IGST, "
    "(COALESCE(x.totalTaxAmount, 0) - x.IGST - x.cessAmount) / 2 AS CGST, "
    "(COALESCE(x.totalTaxAmount, 0) - x.IGST - x.cessAmount) / 2 AS SGST, x.cessAmount, "
    "x.totalTaxAmount, x.totalDiscountAmount, x.salesValue, x.paid, x.status "
    "FROM (SELECT sm.salesInvoiceId, sm.salesInvoiceDate, c.customerName, "
    "c.GSTNumber AS customerGST, sm.placeOfSupply, "
    "sm.salesValue - COALESCE(sm.totalTaxAmount, 0) AS taxableValue, "
    "(SELECT TOTAL(d.igstAmount) FROM salesDetails d "
    "WHERE d.salesInvoiceId = sm.salesInvoiceId) AS IGST, "
    "(SELECT TOTAL(d.cessAmount) FROM salesDetails d "
    "WHERE d.salesInvoiceId = sm.salesInvoiceId) AS cessAmount, "
    "sm.totalTaxAmount, sm.totalDiscountAmount, sm.salesValue, "
    "COALESCE((SELECT SUM(pay.paymentAmount) FROM payment pay "
    "WHERE pay.invoiceId = sm.salesInvoiceId AND pay.flag = 'sales'), 0) AS paid, "
    "sm.status FROM salesMasters sm LEFT JOIN customer c ON c.customerId = sm.customerId) x",

    "DROP VIEW IF EXISTS view_PurchaseRegister",
    "CREATE VIEW view_PurchaseRegister AS "
    "SELECT x.purchaseInvoiceId, x.purchaseInvoiceDate, x.supplierName, x.supplierGST, "
    "x.placeOfSupply, x.taxableValue, x.IGST, "
    "(COALESCE(x.totalTaxAmount, 0) - x.IGST - x.cessAmount) / 2 AS CGST, "
    "(COALESCE(x.totalTaxAmount, 0) - x.IGST - x.cessAmount) / 2 AS SGST, x.cessAmount, "
    "x.totalTaxAmount, x.totalDiscountAmount, x.purchaseValue, x.invoiceValue, x.paid, x.status "
    "FROM (SELECT pm.purchaseInvoiceId, pm.purchaseInvoiceDate, s.supplierName, "
    "s.GSTNumber AS supplierGST, pm.placeOfSupply, pm.purchaseValue AS taxableValue, "
    "(SELECT TOTAL(d.igstAmount) FROM purchaseDetails d "
    "WHERE d.purchaseInvoiceId = pm.purchaseInvoiceId) AS IGST, "
    "(SELECT TOTAL(d.cessAmount) FROM purchaseDetails d "
    "WHERE d.purchaseInvoiceId = pm.purchaseInvoiceId) AS cessAmount, "
    "pm.totalTaxAmount, pm.totalDiscountAmount, pm.purchaseValue, "
    "pm.purchaseValue + COALESCE(pm.totalTaxAmount, 0) AS invoiceValue, "
    "COALESCE((SELECT SUM(pay.paymentAmount) FROM payment pay "
    "WHERE pay.invoiceId = pm.purchaseInvoiceId AND pay.flag = 'purchase'), 0) AS paid, "
    "pm.status FROM purchaseMasters pm LEFT JOIN supplier s ON s.supplierId = pm.supplierId) x",
};

// The sales figures were summed before lines kept their IGST and cess: made
// again from the lines, with the triggers that keep the new sums.
void resumSalesFigures(DBHelper& db) {
    // Both halves must hold: the table has the new column, and a trigger on salesDetails fills it.
    // With the column but older triggers, new sales would leave the split out of the sums. When
    // the table does not exist yet the first test is false, and the drops below do no harm.
    const bool current =
        db.exists(QStringLiteral("SELECT 1 FROM pragma_table_info('salesMonthFigures') "
                                 "WHERE name = 'igstAmount'")) &&
        db.exists(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'trigger' AND "
                                 "tbl_name = 'salesDetails' AND sql LIKE '%.igstAmount%'"));
    if (current)
        return;
    // An underscore in LIKE matches any character, so it is escaped to stand for itself:
    // tr_x_figures_y matches, tr_x_figuresy does not. Other triggers on the two tables stay. The
    // names are collected before the first drop, so sqlite_master is not being read while it
    // changes.
    const DbRows triggers = db.query(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'trigger' AND tbl_name IN "
        "('salesDetails', 'salesMasters') AND (name LIKE 'tr\\_%\\_figures\\_%' ESCAPE '\\' "
        "OR name LIKE 'tr\\_%\\_taxFigures\\_%' ESCAPE '\\')"));
    // These triggers belong to the sales tables, so dropping the figures tables would not remove
    // them. Left behind, they would write to tables that are gone and make the saving of a sale
    // fail.
    for (const DbRow& trigger : triggers)
        db.execute(QStringLiteral("DROP TRIGGER \"%1\"")
                       .arg(trigger.value(QStringLiteral("name")).toString()));
    // Nothing is lost with these two tables, since their sums can be worked out again from the
    // saved lines.
    db.execute(QStringLiteral("DROP TABLE IF EXISTS salesMonthFigures"));
    db.execute(QStringLiteral("DROP TABLE IF EXISTS salesInvoiceTaxFigures"));
}

} // namespace

void addTaxModel(DBHelper& db) {
    for (const AddedColumn& c : kColumns)
        addColumn(db, QString::fromLatin1(c.table), c);
    // Four tables by six columns, then four by two below; with the five single ones that makes 37
    // columns looked up on each run, and only the missing ones are added.
    for (const char* table : kDetailTables)
        for (const AddedColumn& c : kLineColumns)
            addColumn(db, QString::fromLatin1(table), c);
    for (const char* table : kMasterTables)
        for (const AddedColumn& c : kMasterColumns)
            addColumn(db, QString::fromLatin1(table), c);

    // NOCASE makes "Kgs" and "KGS" the same key, and the HSN summary's match on unit ignores case
    // in the same way. A unit without a row here is reported as OTH.
    db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS unitCode (unit TEXT PRIMARY KEY "
                              "COLLATE NOCASE, uqc TEXT NOT NULL)"));
    // OR IGNORE keeps a unit's existing code, so a changed row survives another run, and of two
    // spellings that differ only in case the first one stays.
    for (const UnitCode& code : unitSpellings())
        db.execute(QStringLiteral("INSERT OR IGNORE INTO unitCode (unit, uqc) VALUES (?, ?)"),
                   {code.unit, code.uqc});

    // A single row, active or not, is enough to keep the slabs out, so a shop's own taxes are
    // never mixed with these and a second run adds none.
    if (!db.exists(QStringLiteral("SELECT 1 FROM tax LIMIT 1")))
        for (const Slab& slab : kSlabs)
            db.execute(QStringLiteral("INSERT INTO tax (taxName, activeOrNot, taxPercentage, "
                                      "cessPercentage) VALUES (?, 'active', ?, 0)"),
                       {QString::fromLatin1(slab.name), slab.rate});

    // Both views need cessPercentage, added to tax above. The inner join leaves out products
    // without a supplier link, while a missing tax or discount only leaves its columns NULL.
    // productDetails takes the link's lowest-numbered inventory record, so two records still give
    // one row.
    for (const char* view : kViews)
        db.execute(QString::fromLatin1(view));
    // Has to follow the new line columns, which the sums are made from, and come before
    // ensureSalesFigures, which fills the gap it leaves.
    resumSalesFigures(db);

    // Makes the dropped figures again, then the reports over them.
    ensureSalesFigures(db);
    // CGST and SGST are worked out, not read from the lines: a tax of 22 with IGST 0 and cess 4
    // gives (22 - 0 - 4) / 2 = 9 each, and one of 18 with IGST 18 gives 0. The second half of the
    // GST and HSN summaries adds groups that have returns but no sales: a return of 100 with tax
    // 18 shows net values of -100 and -18. The HSN summary compares units with IS, because "="
    // would never match two missing units.
    for (const char* view : kReportViews)
        db.execute(QString::fromLatin1(view));
}

} // namespace orvanta

/*
 * Keeps running sums of the sales lines inside SQLite itself, through triggers; the C++ here only
 * builds and runs the SQL text. One group of helpers shapes a single line, or all lines of an
 * invoice, into rows of key and figures, and another turns such rows into statements that add or
 * subtract them. A line counts while both it and its invoice exist, whichever is written first, so
 * the triggers on the two tables share the work without counting a line twice.
 */
#include "db/sales_month_figures.h"

#include "db/db_helper.h"
#include "db/transaction.h"

#include <QStringList>

namespace orvanta {

namespace {

// The figures of a set of lines, one row per line: `source` names the lines
// (a FROM clause and its condition) and `line` the table or row they come from.
QString linesOf(const QString& month, const QString& line, const QString& from) {
    // The selling price includes the tax: 2 at 118 with 36 tax and no discount give a line value
    // of 236 and a taxable value of 200. A NULL discount or tax counts as 0, while a NULL quantity
    // or price makes both values 0. A date of the 17th is stored as the 1st of its month.
    return QStringLiteral(
               "SELECT date(%1, 'start of month') AS monthDate, %2.productId AS productId, "
               "%2.taxId AS taxId, %2.uom AS uom, COALESCE(%2.quantity, 0) AS quantity, "
               "COALESCE(%2.quantity * %2.sellingPrice - COALESCE(%2.discountAmount, 0), 0) "
               "AS lineValue, COALESCE(%2.quantity * %2.sellingPrice - "
               "COALESCE(%2.discountAmount, 0) - COALESCE(%2.taxAmount, 0), 0) AS taxableValue, "
               "COALESCE(%2.taxAmount, 0) AS taxAmount %3")
        .arg(month, line, from);
}

// One sales line written or removed: it counts only while its invoice exists.
QString detailLine(const char* row) {
    // The amounts come from the trigger's NEW or OLD row, since a deleted line can no longer be
    // read from its table. Without a matching invoice the SELECT gives no rows, so the statements
    // built on it change nothing.
    const QString r = QLatin1String(row);
    return linesOf(
        QStringLiteral("sm.salesInvoiceDate"), r,
        QStringLiteral("FROM salesMasters sm WHERE sm.salesInvoiceId = %1.salesInvoiceId").arg(r));
}

// Every line of an invoice written, removed or moved to another month.
QString invoiceLines(const char* row) {
    // The month comes from the trigger's row, the lines from salesDetails as they stand at that
    // moment. If the lines were deleted before the invoice, none are found here, as the line
    // trigger has already taken them off; if the invoice goes first, they are taken off here and
    // the later line deletes find no invoice.
    const QString r = QLatin1String(row);
    return linesOf(
        r + QStringLiteral(".salesInvoiceDate"), QStringLiteral("sd"),
        QStringLiteral("FROM salesDetails sd WHERE sd.salesInvoiceId = %1.salesInvoiceId").arg(r));
}

// IS treats two NULLs as equal. With = a line without a tax or unit would match no row, so each
// such line would insert another row that its figures never reach.
const QString kSameKey = QStringLiteral(
    "%1.monthDate IS s.monthDate AND %1.productId IS s.productId AND %1.taxId IS s.taxId AND "
    "%1.uom IS s.uom");

QString matching(const QString& table) {
    return QString(kSameKey).arg(table);
}

// Adds (sign +) or takes away (sign -) the figures of `lines`; a key whose last
// line is gone is removed, so the reports show what the lines show. Kept short:
// the trigger is compiled into every statement that writes a line.
QString apply(const QString& lines, const char* sign) {
    const bool adding = QLatin1String(sign) == QLatin1String("+");
    QString sql;
    // The UPDATE below can change only rows that exist, so new keys first get a row of zeros.
    // Without DISTINCT, two lines of one new key in an invoice would make two rows, and each would
    // receive the full sum.
    if (adding)
        sql += QStringLiteral("INSERT INTO salesMonthFigures (monthDate, productId, taxId, uom) "
                              "SELECT DISTINCT s.monthDate, s.productId, s.taxId, s.uom FROM (%1) "
                              "s WHERE NOT EXISTS (SELECT 1 FROM salesMonthFigures f WHERE %2);")
                   .arg(lines, matching(QStringLiteral("f")));
    QStringList sets;
    for (const char* column : {"lines", "quantity", "lineValue", "taxableValue", "taxAmount"})
        sets << QStringLiteral("%1 = salesMonthFigures.%1 %2 s.%1")
                    .arg(QLatin1String(column), QLatin1String(sign));
    // The lines are grouped first because UPDATE FROM applies just one matching source row to a
    // target: lines of quantity 2 and 3 under one key must arrive as one row with 2 lines and
    // quantity 5.
    sql += QStringLiteral("UPDATE salesMonthFigures SET %1 FROM (SELECT monthDate, productId, "
                          "taxId, uom, COUNT(*) AS lines, TOTAL(quantity) AS quantity, "
                          "TOTAL(lineValue) AS lineValue, TOTAL(taxableValue) AS taxableValue, "
                          "TOTAL(taxAmount) AS taxAmount FROM (%2) GROUP BY monthDate, productId, "
                          "taxId, uom) s WHERE %3;")
               .arg(sets.join(QStringLiteral(", ")), lines,
                    matching(QStringLiteral("salesMonthFigures")));
    // The line count decides, not the amounts, since quantities can cancel out and REAL sums may
    // not return to exactly 0.
    if (!adding)
        sql += QStringLiteral("DELETE FROM salesMonthFigures WHERE lines <= 0 AND rowid IN "
                              "(SELECT f.rowid FROM salesMonthFigures f, (%1) s WHERE %2);")
                   .arg(lines, matching(QStringLiteral("f")));
    return sql;
}

QString trigger(const QString& name, const QString& event, const QString& body) {
    return QStringLiteral("CREATE TRIGGER %1 AFTER %2 BEGIN %3 END").arg(name, event, body);
}

// The same columns, rows and order as the views that joined every line to its product.
const char* const kViews[] = {
    "DROP VIEW IF EXISTS view_SalesByProduct",
    // Summed per product before the products are read; the outer query does not
    // group, so a month filter reaches the inner one and its index.
    "CREATE VIEW view_SalesByProduct AS "
    "SELECT l.monthDate, l.productId, p.productName, p.HSNCode, COALESCE(l.uom, p.uom) AS uom, "
    "l.quantity, l.taxableValue, l.taxAmount, l.salesValue "
    "FROM (SELECT monthDate, productId, MAX(uom) AS uom, SUM(quantity) AS quantity, "
    "SUM(taxableValue) AS taxableValue, SUM(taxAmount) AS taxAmount, SUM(lineValue) AS salesValue "
    "FROM salesMonthFigures GROUP BY monthDate, productId) l "
    "LEFT JOIN products p ON p.productId = l.productId",
    "DROP VIEW IF EXISTS view_SalesByCategory",
    "CREATE VIEW view_SalesByCategory AS "
    "SELECT f.monthDate, COALESCE(cat.categoryName, 'Uncategorised') AS categoryName, "
    "SUM(f.quantity) AS quantity, SUM(f.taxableValue) AS taxableValue, "
    "SUM(f.taxAmount) AS taxAmount, SUM(f.lineValue) AS salesValue "
    "FROM salesMonthFigures f LEFT JOIN products p ON p.productId = f.productId "
    "LEFT JOIN category cat ON cat.categoryId = p.categoryId "
    "GROUP BY f.monthDate, p.categoryId",
    "DROP VIEW IF EXISTS view_HSNSummary",
    "CREATE VIEW view_HSNSummary AS "
    "SELECT f.monthDate, COALESCE(p.HSNCode, '') AS HSNCode, COALESCE(f.uom, p.uom) AS uom, "
    "COALESCE(t.taxPercentage, 0) AS gstRate, SUM(f.quantity) AS quantity, "
    "SUM(f.taxableValue) AS taxableValue, SUM(f.taxAmount) / 2 AS CGST, "
    "SUM(f.taxAmount) / 2 AS SGST, SUM(f.taxAmount) AS totalTax, SUM(f.lineValue) AS totalValue "
    "FROM salesMonthFigures f LEFT JOIN products p ON p.productId = f.productId "
    "LEFT JOIN tax t ON t.taxId = f.taxId "
    "GROUP BY f.monthDate, COALESCE(p.HSNCode, ''), COALESCE(f.uom, p.uom), "
    "COALESCE(t.taxPercentage, 0)",
};

QStringList statements() {
    QStringList sql;
    sql << QStringLiteral("CREATE TABLE salesMonthFigures (monthDate TEXT, productId INTEGER, "
                          "taxId INTEGER, uom TEXT, lines INTEGER NOT NULL DEFAULT 0, quantity "
                          "REAL NOT NULL DEFAULT 0, lineValue REAL NOT NULL DEFAULT 0, "
                          "taxableValue REAL NOT NULL DEFAULT 0, taxAmount REAL NOT NULL "
                          "DEFAULT 0)")
        << QStringLiteral("CREATE INDEX ix_salesMonthFigures_key ON salesMonthFigures(monthDate, "
                          "productId, taxId, uom)")
        << QStringLiteral("INSERT INTO salesMonthFigures (monthDate, productId, taxId, uom, lines, "
                          "quantity, lineValue, taxableValue, taxAmount) SELECT s.monthDate, "
                          "s.productId, s.taxId, s.uom, COUNT(*), TOTAL(s.quantity), "
                          "TOTAL(s.lineValue), TOTAL(s.taxableValue), TOTAL(s.taxAmount) FROM (%1) "
                          "s GROUP BY s.monthDate, s.productId, s.taxId, s.uom")
               .arg(linesOf(QStringLiteral("sm.salesInvoiceDate"), QStringLiteral("sd"),
                            QStringLiteral("FROM salesMasters sm JOIN salesDetails sd ON "
                                           "sd.salesInvoiceId = sm.salesInvoiceId")));
    // The columns after UPDATE OF are those linesOf reads, so a column newly read there must be
    // added here, or edits to it leave the figures stale. OLD is taken off before NEW is added;
    // when a key's only line is edited, its row is removed and made again.
    sql << trigger(QStringLiteral("tr_salesDetails_figures_insert"),
                   QStringLiteral("INSERT ON salesDetails"), apply(detailLine("NEW"), "+"))
        << trigger(QStringLiteral("tr_salesDetails_figures_delete"),
                   QStringLiteral("DELETE ON salesDetails"), apply(detailLine("OLD"), "-"))
        << trigger(QStringLiteral("tr_salesDetails_figures_update"),
                   QStringLiteral("UPDATE OF salesInvoiceId, productId, quantity, sellingPrice, "
                                  "uom, taxId, taxAmount, discountAmount ON salesDetails"),
                   apply(detailLine("OLD"), "-") + apply(detailLine("NEW"), "+"))
        << trigger(QStringLiteral("tr_salesMasters_figures_insert"),
                   QStringLiteral("INSERT ON salesMasters"), apply(invoiceLines("NEW"), "+"))
        << trigger(QStringLiteral("tr_salesMasters_figures_delete"),
                   QStringLiteral("DELETE ON salesMasters"), apply(invoiceLines("OLD"), "-"))
        << trigger(QStringLiteral("tr_salesMasters_figures_update"),
                   QStringLiteral("UPDATE OF salesInvoiceId, salesInvoiceDate ON salesMasters"),
                   apply(invoiceLines("OLD"), "-") + apply(invoiceLines("NEW"), "+"));
    for (const char* view : kViews)
        sql << QString::fromLatin1(view);
    return sql;
}

} // namespace

void ensureSalesMonthFigures(DBHelper& db) {
    if (db.exists(QStringLiteral(
            "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'salesMonthFigures'")))
        return;
    // The check above looks at the table alone, so everything is committed together: a table left
    // without its triggers would make later runs return early. For the same reason, edits to the
    // SQL above do not reach a database that already has the table.
    Transaction transaction(db);
    for (const QString& statement : statements())
        db.execute(statement);
    transaction.commit();
}

} // namespace orvanta

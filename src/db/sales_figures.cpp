#include "db/sales_figures.h"

#include "db/db_helper.h"

#include <QStringList>

namespace orvanta {

namespace {

// The figures of a set of lines, one row per line: `from` names the lines (a
// FROM clause and its condition) and `line` the table or row they come from.
// `split`: the lines keep their IGST and cess (the tax model's columns); a
// file from before has none yet, and its lines count as within the state.
QString linesOf(const QString& month, const QString& line, const QString& from, bool split) {
    const QString igst =
        split ? QStringLiteral("COALESCE(%1.igstAmount, 0)").arg(line) : QStringLiteral("0");
    const QString cess =
        split ? QStringLiteral("COALESCE(%1.cessAmount, 0)").arg(line) : QStringLiteral("0");
    return QStringLiteral(
               "SELECT date(%1, 'start of month') AS monthDate, "
               "%2.salesInvoiceId AS salesInvoiceId, %2.productId AS productId, "
               "%2.taxId AS taxId, %2.uom AS uom, COALESCE(%2.quantity, 0) AS quantity, "
               "COALESCE(%2.quantity * %2.sellingPrice - COALESCE(%2.discountAmount, 0), 0) "
               "AS lineValue, COALESCE(%2.quantity * %2.sellingPrice - "
               "COALESCE(%2.discountAmount, 0) - COALESCE(%2.taxAmount, 0), 0) AS taxableValue, "
               "COALESCE(%2.taxAmount, 0) AS taxAmount, %4 AS igstAmount, %5 AS cessAmount %3")
        .arg(month, line, from, igst, cess);
}

// One sales line written or removed: it counts only while its invoice exists.
QString detailLine(const char* row, bool split) {
    const QString r = QLatin1String(row);
    return linesOf(
        QStringLiteral("sm.salesInvoiceDate"), r,
        QStringLiteral("FROM salesMasters sm WHERE sm.salesInvoiceId = %1.salesInvoiceId").arg(r),
        split);
}

// Every line of an invoice written, removed or moved to another month.
QString invoiceLines(const char* row, bool split) {
    const QString r = QLatin1String(row);
    return linesOf(
        r + QStringLiteral(".salesInvoiceDate"), QStringLiteral("sd"),
        QStringLiteral("FROM salesDetails sd WHERE sd.salesInvoiceId = %1.salesInvoiceId").arg(r),
        split);
}

// A table of figures: the lines summed per its key.
struct Figures {
    QString table;
    QStringList keyColumns; // "name TYPE"
    QString triggerTag;     // names its triggers: tr_<written table>_<tag>_<event>

    QStringList keys() const {
        QStringList names;
        for (const QString& column : keyColumns)
            names << column.section(QLatin1Char(' '), 0, 0);
        return names;
    }
};

const Figures kByMonth{QStringLiteral("salesMonthFigures"),
                       {QStringLiteral("monthDate TEXT"), QStringLiteral("productId INTEGER"),
                        QStringLiteral("taxId INTEGER"), QStringLiteral("uom TEXT")},
                       QStringLiteral("figures")};
const Figures kByInvoiceTax{QStringLiteral("salesInvoiceTaxFigures"),
                            {QStringLiteral("monthDate TEXT"), QStringLiteral("taxId INTEGER"),
                             QStringLiteral("salesInvoiceId TEXT")},
                            QStringLiteral("taxFigures")};

// The tax is GST and cess together; within a state its GST is halved into
// CGST and SGST, so IGST and cess are all a report needs besides it.
const char* const kSums[] = {"lines",     "quantity",   "lineValue", "taxableValue",
                             "taxAmount", "igstAmount", "cessAmount"};

// The key of `figures` equal in rows `a` and `b`; IS, as keys may be NULL.
QString sameKey(const Figures& figures, const QString& a, const QString& b) {
    QStringList terms;
    for (const QString& key : figures.keys())
        terms << QStringLiteral("%1.%3 IS %2.%3").arg(a, b, key);
    return terms.join(QStringLiteral(" AND "));
}

// The sums of `lines` (a query giving one row per line) per key of `figures`:
// the lines counted, the rest totalled.
QString summed(const Figures& figures, const QString& lines) {
    const QString keys = figures.keys().join(QStringLiteral(", "));
    QStringList selected{keys};
    for (const char* column : kSums)
        selected << (QLatin1String(column) == QLatin1String("lines")
                         ? QStringLiteral("COUNT(*) AS lines")
                         : QStringLiteral("TOTAL(%1) AS %1").arg(QLatin1String(column)));
    return QStringLiteral("SELECT %1 FROM (%2) GROUP BY %3")
        .arg(selected.join(QStringLiteral(", ")), lines, keys);
}

// Adds (sign +) or takes away (sign -) the figures of `lines`; a key whose last
// line is gone is removed, so the reports show what the lines show. Kept short:
// the trigger is compiled into every statement that writes a line.
QString apply(const Figures& figures, const QString& lines, const char* sign) {
    const bool adding = QLatin1String(sign) == QLatin1String("+");
    const QString keys = figures.keys().join(QStringLiteral(", "));
    QString sql;
    if (adding)
        sql += QStringLiteral("INSERT INTO %1 (%2) SELECT DISTINCT %2 FROM (%3) s WHERE NOT "
                              "EXISTS (SELECT 1 FROM %1 f WHERE %4);")
                   .arg(figures.table, keys, lines,
                        sameKey(figures, QStringLiteral("f"), QStringLiteral("s")));
    QStringList sets;
    for (const char* column : kSums)
        sets << QStringLiteral("%1 = %2.%1 %3 s.%1")
                    .arg(QLatin1String(column), figures.table, QLatin1String(sign));
    sql += QStringLiteral("UPDATE %1 SET %2 FROM (%3) s WHERE %4;")
               .arg(figures.table, sets.join(QStringLiteral(", ")), summed(figures, lines),
                    sameKey(figures, figures.table, QStringLiteral("s")));
    if (!adding)
        sql += QStringLiteral("DELETE FROM %1 WHERE lines <= 0 AND rowid IN (SELECT f.rowid FROM "
                              "%1 f, (%2) s WHERE %3);")
                   .arg(figures.table, lines,
                        sameKey(figures, QStringLiteral("f"), QStringLiteral("s")));
    return sql;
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
    "SELECT s.monthDate, s.HSNCode, s.uom, s.gstRate, s.quantity, s.taxableValue, s.CGST, "
    "s.SGST, s.totalTax, s.totalValue, COALESCE(r.quantity, 0) AS returnQuantity, "
    "COALESCE(r.taxableValue, 0) AS returnTaxableValue, COALESCE(r.totalTax, 0) AS returnTax, "
    "s.taxableValue - COALESCE(r.taxableValue, 0) AS netTaxableValue, "
    "s.totalTax - COALESCE(r.totalTax, 0) AS netTax "
    "FROM (SELECT f.monthDate, COALESCE(p.HSNCode, '') AS HSNCode, "
    "COALESCE(f.uom, p.uom) AS uom, COALESCE(t.taxPercentage, 0) AS gstRate, "
    "SUM(f.quantity) AS quantity, SUM(f.taxableValue) AS taxableValue, "
    "SUM(f.taxAmount) / 2 AS CGST, SUM(f.taxAmount) / 2 AS SGST, SUM(f.taxAmount) AS totalTax, "
    "SUM(f.lineValue) AS totalValue "
    "FROM salesMonthFigures f LEFT JOIN products p ON p.productId = f.productId "
    "LEFT JOIN tax t ON t.taxId = f.taxId "
    "GROUP BY f.monthDate, COALESCE(p.HSNCode, ''), COALESCE(f.uom, p.uom), "
    "COALESCE(t.taxPercentage, 0)) s "
    "LEFT JOIN view_SalesReturnsByHsn r ON r.monthDate = s.monthDate AND r.HSNCode = s.HSNCode "
    "AND r.uom IS s.uom AND r.gstRate = s.gstRate "
    // Credit notes of a month without sales of their code, unit and rate.
    "UNION ALL SELECT r.monthDate, r.HSNCode, r.uom, r.gstRate, 0, 0, 0, 0, 0, 0, r.quantity, "
    "r.taxableValue, r.totalTax, -r.taxableValue, -r.totalTax FROM view_SalesReturnsByHsn r "
    "WHERE NOT EXISTS (SELECT 1 FROM salesMonthFigures f "
    "LEFT JOIN products p ON p.productId = f.productId LEFT JOIN tax t ON t.taxId = f.taxId "
    "WHERE f.monthDate = r.monthDate AND COALESCE(p.HSNCode, '') = r.HSNCode "
    "AND COALESCE(f.uom, p.uom) IS r.uom AND COALESCE(t.taxPercentage, 0) = r.gstRate)",
    "DROP VIEW IF EXISTS view_GSTSummary",
    // Credit notes of the month come off its output tax, rate by rate.
    "CREATE VIEW view_GSTSummary AS "
    "SELECT s.monthDate, s.gstRate, s.invoices, s.taxableValue, s.CGST, s.SGST, s.totalTax, "
    "s.invoiceValue, COALESCE(r.taxableValue, 0) AS returnTaxableValue, "
    "COALESCE(r.totalTax, 0) AS returnTax, "
    "s.taxableValue - COALESCE(r.taxableValue, 0) AS netTaxableValue, "
    "s.totalTax - COALESCE(r.totalTax, 0) AS netTax "
    "FROM (SELECT f.monthDate, COALESCE(t.taxPercentage, 0) AS gstRate, "
    "COUNT(DISTINCT f.salesInvoiceId) AS invoices, SUM(f.taxableValue) AS taxableValue, "
    "SUM(f.taxAmount) / 2 AS CGST, SUM(f.taxAmount) / 2 AS SGST, SUM(f.taxAmount) AS totalTax, "
    "SUM(f.lineValue) AS invoiceValue "
    "FROM salesInvoiceTaxFigures f LEFT JOIN tax t ON t.taxId = f.taxId "
    "GROUP BY f.monthDate, COALESCE(t.taxPercentage, 0)) s "
    "LEFT JOIN view_SalesReturnsByRate r ON r.monthDate = s.monthDate AND r.gstRate = s.gstRate "
    // Credit notes of a month without sales at their rate.
    "UNION ALL SELECT r.monthDate, r.gstRate, 0, 0, 0, 0, 0, 0, r.taxableValue, r.totalTax, "
    "-r.taxableValue, -r.totalTax FROM view_SalesReturnsByRate r "
    "WHERE NOT EXISTS (SELECT 1 FROM salesInvoiceTaxFigures f LEFT JOIN tax t ON t.taxId = f.taxId "
    "WHERE f.monthDate = r.monthDate AND COALESCE(t.taxPercentage, 0) = r.gstRate)",
};

// Views a database made before credit notes were netted lacks; made or
// replaced on opening.
const char* const kReturnViews[] = {
    "DROP VIEW IF EXISTS view_SalesReturnsByRate",
    "CREATE VIEW view_SalesReturnsByRate AS "
    "SELECT date(r.salesReturnInvoiceDate, 'start of month') AS monthDate, "
    "COALESCE(t.taxPercentage, 0) AS gstRate, "
    "SUM(d.quantity * d.sellingPrice - COALESCE(d.discountAmount, 0) "
    "- COALESCE(d.taxAmount, 0)) AS taxableValue, SUM(COALESCE(d.taxAmount, 0)) AS totalTax "
    "FROM salesReturnMasters r "
    "JOIN salesReturnDetails d ON d.salesReturnInvoiceId = r.salesReturnInvoiceId "
    "LEFT JOIN tax t ON t.taxId = d.taxId GROUP BY 1, 2",
    "DROP VIEW IF EXISTS view_SalesReturnsByHsn",
    "CREATE VIEW view_SalesReturnsByHsn AS "
    "SELECT date(r.salesReturnInvoiceDate, 'start of month') AS monthDate, "
    "COALESCE(p.HSNCode, '') AS HSNCode, COALESCE(d.uom, p.uom) AS uom, "
    "COALESCE(t.taxPercentage, 0) AS gstRate, SUM(d.quantity) AS quantity, "
    "SUM(d.quantity * d.sellingPrice - COALESCE(d.discountAmount, 0) "
    "- COALESCE(d.taxAmount, 0)) AS taxableValue, SUM(COALESCE(d.taxAmount, 0)) AS totalTax "
    "FROM salesReturnMasters r "
    "JOIN salesReturnDetails d ON d.salesReturnInvoiceId = r.salesReturnInvoiceId "
    "LEFT JOIN products p ON p.productId = d.productId "
    "LEFT JOIN tax t ON t.taxId = d.taxId GROUP BY 1, 2, 3, 4",
};

QString trigger(const Figures& figures, const QString& table, const QString& event,
                const QString& body) {
    return QStringLiteral("CREATE TRIGGER tr_%1_%2_%3 AFTER %4 BEGIN %5 END")
        .arg(table, figures.triggerTag, event.section(QLatin1Char(' '), 0, 0).toLower(),
             event + QStringLiteral(" ON ") + table, body);
}

// The table, its figures filled in from the lines saved so far, its index (for
// the triggers' lookups and the reports' month ranges, covering both) and the
// triggers that keep it.
QStringList created(const Figures& figures, bool split) {
    QStringList sql;
    QStringList columns = figures.keyColumns;
    QStringList sums;
    for (const char* column : kSums) {
        sums << QLatin1String(column);
        columns << sums.last() + (sums.last() == QLatin1String("lines")
                                      ? QStringLiteral(" INTEGER NOT NULL DEFAULT 0")
                                      : QStringLiteral(" REAL NOT NULL DEFAULT 0"));
    }
    const QString keys = figures.keys().join(QStringLiteral(", "));
    sql << QStringLiteral("CREATE TABLE %1 (%2)")
               .arg(figures.table, columns.join(QStringLiteral(", ")))
        << QStringLiteral("INSERT INTO %1 (%2, %3) %4")
               .arg(figures.table, keys, sums.join(QStringLiteral(", ")),
                    summed(figures,
                           linesOf(QStringLiteral("sm.salesInvoiceDate"), QStringLiteral("sd"),
                                   QStringLiteral("FROM salesMasters sm JOIN "
                                                  "salesDetails sd ON sd.salesInvoiceId "
                                                  "= sm.salesInvoiceId"),
                                   split)))
        << QStringLiteral("CREATE INDEX ix_%1_key ON %1(%2, %3)")
               .arg(figures.table, keys, sums.join(QStringLiteral(", ")));
    const QString details = QStringLiteral("salesDetails");
    const QString masters = QStringLiteral("salesMasters");
    sql << trigger(figures, details, QStringLiteral("INSERT"),
                   apply(figures, detailLine("NEW", split), "+"))
        << trigger(figures, details, QStringLiteral("DELETE"),
                   apply(figures, detailLine("OLD", split), "-"))
        << trigger(figures, details,
                   QStringLiteral("UPDATE OF salesInvoiceId, productId, quantity, sellingPrice, "
                                  "uom, taxId, taxAmount, discountAmount") +
                       (split ? QStringLiteral(", igstAmount, cessAmount") : QString()),
                   apply(figures, detailLine("OLD", split), "-") +
                       apply(figures, detailLine("NEW", split), "+"))
        << trigger(figures, masters, QStringLiteral("INSERT"),
                   apply(figures, invoiceLines("NEW", split), "+"))
        << trigger(figures, masters, QStringLiteral("DELETE"),
                   apply(figures, invoiceLines("OLD", split), "-"))
        << trigger(figures, masters, QStringLiteral("UPDATE OF salesInvoiceId, salesInvoiceDate"),
                   apply(figures, invoiceLines("OLD", split), "-") +
                       apply(figures, invoiceLines("NEW", split), "+"));
    return sql;
}

// The figures of one line, by the columns of kSums, in terms of the row `line`
// (as linesOf sums them).
QStringList lineFigures(const QString& line, bool split) {
    const QString value =
        QStringLiteral("%1.quantity * %1.sellingPrice - COALESCE(%1.discountAmount, 0)").arg(line);
    const QString zero = QStringLiteral("0");
    return {QStringLiteral("1"),
            QStringLiteral("COALESCE(%1.quantity, 0)").arg(line),
            QStringLiteral("COALESCE(%1, 0)").arg(value),
            QStringLiteral("COALESCE(%1 - COALESCE(%2.taxAmount, 0), 0)").arg(value, line),
            QStringLiteral("COALESCE(%1.taxAmount, 0)").arg(line),
            split ? QStringLiteral("COALESCE(%1.igstAmount, 0)").arg(line) : zero,
            split ? QStringLiteral("COALESCE(%1.cessAmount, 0)").arg(line) : zero};
}

// Adds the line just written (NEW) to its key's row, made first when missing.
// The trigger runs only while the line's invoice exists (its WHEN clause): a
// save writes its lines first and its invoice last, whose own trigger then
// sums them once. Here nothing is grouped and the row is changed through its
// rowid, so SQLite builds no temporary table beyond the insert's one.
QString addedLine(const Figures& figures, bool split) {
    QStringList keyValues;
    QStringList sameKey;
    for (const QString& key : figures.keys()) {
        keyValues << (key == QLatin1String("monthDate")
                          ? QStringLiteral("date(sm.salesInvoiceDate, 'start of month')")
                          : QStringLiteral("NEW.") + key);
        sameKey << QStringLiteral("f.%1 IS %2").arg(key, keyValues.last());
    }
    const QString row = QStringLiteral("FROM salesMasters sm, %1 f WHERE sm.salesInvoiceId = "
                                       "NEW.salesInvoiceId AND %2")
                            .arg(figures.table, sameKey.join(QStringLiteral(" AND ")));
    const QStringList values = lineFigures(QStringLiteral("NEW"), split);
    QStringList sets;
    for (qsizetype i = 0; i < values.size(); ++i)
        sets << QStringLiteral("%1 = %1 + %2").arg(QLatin1String(kSums[i]), values[i]);
    return QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM salesMasters sm WHERE "
                          "sm.salesInvoiceId = NEW.salesInvoiceId AND NOT EXISTS (SELECT 1 %4); "
                          "UPDATE %1 SET %5 WHERE rowid = (SELECT f.rowid %4);")
        .arg(figures.table, figures.keys().join(QStringLiteral(", ")),
             keyValues.join(QStringLiteral(", ")), row, sets.join(QStringLiteral(", ")));
}

} // namespace

void addLinesDirectly(DBHelper& db) {
    const bool split = db.exists(QStringLiteral(
        "SELECT 1 FROM pragma_table_info('salesDetails') WHERE name = 'igstAmount'"));
    for (const Figures* figures : {&kByMonth, &kByInvoiceTax}) {
        const QString name = QStringLiteral("tr_salesDetails_%1_insert").arg(figures->triggerTag);
        db.execute(QStringLiteral("DROP TRIGGER IF EXISTS ") + name);
        db.execute(QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON salesDetails WHEN EXISTS "
                                  "(SELECT 1 FROM salesMasters WHERE salesInvoiceId = "
                                  "NEW.salesInvoiceId) BEGIN %2 END")
                       .arg(name, addedLine(*figures, split)));
    }
}

void ensureSalesFigures(DBHelper& db) {
    QStringList sql;
    const bool split = db.exists(QStringLiteral(
        "SELECT 1 FROM pragma_table_info('salesDetails') WHERE name = 'igstAmount'"));
    for (const Figures* figures : {&kByMonth, &kByInvoiceTax})
        if (!db.exists(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND "
                                      "name = ?"),
                       {figures->table}))
            sql << created(*figures, split);
    const bool netted = db.exists(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = "
                                                 "'view' AND name = 'view_SalesReturnsByHsn'"));
    if (sql.isEmpty() && netted)
        return;
    for (const char* view : kReturnViews)
        sql << QString::fromLatin1(view);
    for (const char* view : kViews)
        sql << QString::fromLatin1(view);
    for (const QString& statement : sql)
        db.execute(statement);
}

} // namespace orvanta

/*
 * Builds and runs the SQL that gives both invoice tables a running paidAmount and bases the two
 * per-party summary views on it. One row of names per side is filled into shared SQL patterns, so
 * sales and purchases get the same objects. ensurePaidAmounts looks in sqlite_master for a marker
 * object of each statement list and runs the list whose marker is absent. The paid amounts go
 * first, because the summary index and views read the column they add.
 */
#include "db/paid_amounts.h"

#include "db/db_helper.h"

#include <QStringList>

namespace orvanta {

namespace {

// The names that differ between the sides, put into the SQL as plain text. `flag` is the
// payment.flag value of this side's payments; without it a sale and a purchase with the same
// invoice number would share payments.
struct Side {
    const char* table;
    const char* idColumn;
    const char* dateColumn;
    const char* valueColumn;
    const char* flag;
    const char* partyTable;
    const char* partyIdColumn;
    const char* partyNameColumn;
    const char* summaryView;
};

const Side kSides[] = {
    {"salesMasters", "salesInvoiceId", "salesInvoiceDate", "salesValue", "sales", "customer",
     "customerId", "customerName", "view_ReceivableReportsInvoices"},
    {"purchaseMasters", "purchaseInvoiceId", "purchaseInvoiceDate", "purchaseValue", "purchase",
     "supplier", "supplierId", "supplierName", "view_PayableReportsInvoices"},
};

// Plain text replacement, so `ix_$table_owing` becomes `ix_salesMasters_owing`. A new placeholder
// must not begin with the name of an existing one, or the shorter one would be replaced inside it.
QString sideText(const QString& pattern, const Side& side) {
    return QString(pattern)
        .replace(QLatin1String("$table"), QLatin1String(side.table))
        .replace(QLatin1String("$id"), QLatin1String(side.idColumn))
        .replace(QLatin1String("$date"), QLatin1String(side.dateColumn))
        .replace(QLatin1String("$value"), QLatin1String(side.valueColumn))
        .replace(QLatin1String("$flag"), QLatin1String(side.flag))
        .replace(QLatin1String("$partyTable"), QLatin1String(side.partyTable))
        .replace(QLatin1String("$partyId"), QLatin1String(side.partyIdColumn))
        .replace(QLatin1String("$partyName"), QLatin1String(side.partyNameColumn))
        .replace(QLatin1String("$view"), QLatin1String(side.summaryView));
}

// Adds (sign +) or takes away (sign -) one payment row's amount; `row` is NEW or OLD.
QString moveOf(const Side& side, const char* row, const char* sign) {
    // A null amount counts as 0, since adding NULL would make the sum NULL, which the column
    // refuses. The closing semicolon lets several of these stand in one trigger body.
    return sideText(QStringLiteral("UPDATE $table SET paidAmount = paidAmount %1 "
                                   "COALESCE(%2.paymentAmount, 0) WHERE %2.flag = '$flag' AND "
                                   "$id = %2.invoiceId;")
                        .arg(QLatin1String(sign), QLatin1String(row)),
                    side);
}

// The column comes first, then the sums of payments already there, then the index and trigger that
// name the column. The payment triggers follow the loop because their bodies collect the updates
// of both sides; the flag test picks the side.
QStringList statements() {
    QStringList sql;
    QString onInsert, onDelete, onUpdate;
    for (const Side& side : kSides) {
        sql << sideText(QStringLiteral(
                            "ALTER TABLE $table ADD COLUMN paidAmount REAL NOT NULL DEFAULT 0"),
                        side)
            << sideText(QStringLiteral("UPDATE $table SET paidAmount = COALESCE((SELECT "
                                       "SUM(paymentAmount) FROM payment WHERE invoiceId = $id AND "
                                       "flag = '$flag'), 0)"),
                        side)
            // Only the invoices still owing are in the index: the pending list reads
            // them newest first without visiting the settled ones.
            << sideText(QStringLiteral("CREATE INDEX ix_$table_owing ON $table($date) WHERE "
                                       "$value - paidAmount >= 0.005"),
                        side)
            // A master written after payments against its number starts with them.
            << sideText(QStringLiteral("CREATE TRIGGER tr_$table_paid AFTER INSERT ON $table "
                                       "BEGIN UPDATE $table SET paidAmount = COALESCE((SELECT "
                                       "SUM(paymentAmount) FROM payment WHERE invoiceId = "
                                       "NEW.$id AND flag = '$flag'), 0) WHERE $id = NEW.$id; END"),
                        side);
        onInsert += moveOf(side, "NEW", "+");
        onDelete += moveOf(side, "OLD", "-");
        // The old amount is taken off before the new one is added: a payment changed from 100 to
        // 60 moves the sum by -100 + 60 = -40, and one moved to another invoice leaves the first
        // and joins the second.
        onUpdate += moveOf(side, "OLD", "-") + moveOf(side, "NEW", "+");
    }
    sql << QStringLiteral("CREATE TRIGGER tr_payment_paid_insert AFTER INSERT ON payment BEGIN ") +
               onInsert + QStringLiteral(" END")
        << QStringLiteral("CREATE TRIGGER tr_payment_paid_delete AFTER DELETE ON payment BEGIN ") +
               onDelete + QStringLiteral(" END")
        << QStringLiteral("CREATE TRIGGER tr_payment_paid_update AFTER UPDATE OF invoiceId, flag, "
                          "paymentAmount ON payment BEGIN ") +
               onUpdate + QStringLiteral(" END");
    return sql;
}

// The per-party summaries walk one index per side holding each master's party,
// value and paid amount, instead of summing the payment rows of every invoice.
// Within half a paisa an invoice is settled, as on the pending lists.
QStringList summaryStatements() {
    QStringList sql;
    // An overpaid invoice adds 0, not a negative amount: 100 with 40 paid and 50 with 60 paid
    // leave 60 pending, not 50. The LEFT JOIN keeps invoices whose party row is missing, with a
    // null name.
    for (const Side& side : kSides)
        sql << sideText(QStringLiteral("CREATE INDEX ix_$table_party_paid ON $table($partyId, "
                                       "$value, paidAmount)"),
                        side)
            << sideText(QStringLiteral("DROP VIEW IF EXISTS $view"), side)
            << sideText(QStringLiteral(
                            "CREATE VIEW $view AS SELECT m.$partyId AS $partyId, p.$partyName AS "
                            "$partyName, COUNT(*) AS totalInvoices, SUM(COALESCE(m.$value, 0)) "
                            "AS totalInvoiceValue, SUM(CASE WHEN COALESCE(m.$value, 0) - "
                            "m.paidAmount >= 0.005 THEN COALESCE(m.$value, 0) - m.paidAmount "
                            "ELSE 0 END) AS totalPending FROM $table m LEFT JOIN $partyTable p "
                            "ON p.$partyId = m.$partyId GROUP BY m.$partyId"),
                        side);
    return sql;
}

void executeAll(DBHelper& db, const QStringList& statements) {
    for (const QString& statement : statements)
        db.execute(statement);
}

} // namespace

void ensurePaidAmounts(DBHelper& db) {
    // ADD COLUMN and CREATE TRIGGER fail when repeated, hence the check. The names looked for here
    // and below are compared with regard to case, so they must follow the spelling in kSides.
    if (!db.exists(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'trigger' AND name = "
                                  "'tr_payment_paid_insert'")))
        executeAll(db, statements());
    // Also for a file that got the paid amounts before the summaries read them.
    if (!db.exists(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = "
                                  "'ix_purchaseMasters_party_paid'")))
        executeAll(db, summaryStatements());
}

} // namespace orvanta

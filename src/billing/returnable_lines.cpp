/*
 * Works out what can still be returned from an invoice and words the refusals. load() reads the
 * original invoice's lines, merges repeated products into one line, and then adds up what earlier
 * returns took back. The result is a snapshot that find(), rows() and the refusal texts read
 * without further queries. invoicesOf() and isInvoiceOf() stand apart from it: they query the
 * original invoices directly, to list a party's invoices and to check that one belongs to the
 * party.
 */
#include "billing/returnable_lines.h"

#include "billing/invoice_line.h"
#include "db/db_helper.h"

#include <algorithm>
#include <cmath>

namespace orvanta {

namespace {

// Every kind other than a purchase return is traced to sales.
InvoiceKind originOf(InvoiceKind returnKind) {
    return returnKind == InvoiceKind::PurchaseReturn ? InvoiceKind::Purchase : InvoiceKind::Sales;
}

// Rates are read back from the line's own amounts, so a rate changed since the
// invoice does not change what is returned. Two decimals hold every rate in use.
double rateOf(double part, double base) {
    // A free or fully discounted line has a base of 0; its rate is taken as 0 instead of dividing
    // by it.
    if (base == 0)
        return 0;
    // The first factor makes a percentage and the second keeps two decimals: 5 of 30 gives
    // 1666.67, rounded to 1667, so 16.67.
    return std::round(part / base * 100.0 * 100.0) / 100.0;
}

} // namespace

ReturnableLines ReturnableLines::load(const DBHelper& db, InvoiceKind returnKind,
                                      const QString& invoiceId) {
    ReturnableLines result;
    result.m_kind = returnKind;
    // Without an invoice the result has its kind but no lines, and no query runs.
    if (invoiceId.isEmpty())
        return result;
    result.m_invoiceId = invoiceId;
    const InvoiceKindInfo& origin = invoiceKindInfo(originOf(returnKind));
    const InvoiceKindInfo& ret = invoiceKindInfo(returnKind);
    // Sales prices are treated as containing the tax and purchase prices as excluding it, which
    // changes the base of the rate worked back below.
    const bool inclusive = returnKind == InvoiceKind::SalesReturn;

    // The left join keeps a line whose product record is gone; its name and barcode are then null.
    // Table and column names come from the kind's own description, while the invoice number is
    // bound as a value.
    const DbRows details = db.query(
        QStringLiteral("SELECT d.productId, p.productName, p.barCodeNumber, p.HSNCode, p.nonStock, "
                       "d.quantity, d.%1 AS price, d.mrp, d.uom, d.taxId, d.taxAmount, "
                       "d.discountId, d.discountAmount, d.productSupplierId, d.gstRate, d.cessRate "
                       "FROM %2 d LEFT JOIN "
                       "products p ON p.productId = d.productId WHERE d.%3 = ? "
                       "ORDER BY d.serialNumber")
            .arg(origin.priceColumn, origin.detailTable, origin.idColumn),
        {invoiceId});
    for (const DbRow& d : details) {
        const QVariant productId = d.value(QStringLiteral("productId"));
        const double quantity = realOf(d.value(QStringLiteral("quantity")));
        // The same product on two rows of one invoice: both count.
        bool merged = false;
        for (ReturnableLine& known : result.m_lines)
            if (known.row.value(QStringLiteral("productId")) == productId) {
                // Only the quantity is added; price and rates stay those of the row with the
                // lowest serial number. Rows of 2 and 3 become one line of 5.
                known.invoiced += quantity;
                merged = true;
            }
        if (merged)
            continue;
        const double price = realOf(d.value(QStringLiteral("price")));
        const double gross = price * quantity;
        const double discount = realOf(d.value(QStringLiteral("discountAmount")));
        const double tax = realOf(d.value(QStringLiteral("taxAmount")));
        const double net = gross - discount;
        ReturnableLine line;
        line.invoiced = quantity;
        DbRow& row = line.row;
        row.set(QStringLiteral("productId"), productId);
        row.set(QStringLiteral("productName"), d.value(QStringLiteral("productName")));
        row.set(QStringLiteral("barCodeNumber"), d.value(QStringLiteral("barCodeNumber")));
        // The price is stored under the return's column name, which can differ from the name it
        // was read from.
        row.set(ret.priceColumn, price);
        row.set(QStringLiteral("mrp"), d.value(QStringLiteral("mrp")));
        // Lines saved with their rates return at them; older ones at the rate
        // worked back from their amounts.
        const QVariant gstRate = d.value(QStringLiteral("gstRate"));
        // A sales line of 118 with tax 18 has base 118 - 18 = 100, a purchase line of 100 with tax
        // 18 has base 100, and both give 18. No cessPercentage is set in this branch.
        if (gstRate.isNull()) {
            row.set(QStringLiteral("taxPercentage"), rateOf(tax, inclusive ? net - tax : net));
        } else {
            row.set(QStringLiteral("taxPercentage"), realOf(gstRate));
            row.set(QStringLiteral("cessPercentage"), realOf(d.value(QStringLiteral("cessRate"))));
        }
        row.set(QStringLiteral("taxId"), d.value(QStringLiteral("taxId")));
        // The discount is measured against the amount before it was taken off: 10 on 200 gives 5.
        row.set(QStringLiteral("discountPercentage"), rateOf(discount, gross));
        row.set(QStringLiteral("discountId"), d.value(QStringLiteral("discountId")));
        row.set(QStringLiteral("uom"), d.value(QStringLiteral("uom")));
        row.set(QStringLiteral("productSupplierId"), d.value(QStringLiteral("productSupplierId")));
        row.set(QStringLiteral("HSNCode"), d.value(QStringLiteral("HSNCode")));
        row.set(QStringLiteral("nonStock"), d.value(QStringLiteral("nonStock")));
        result.m_lines.append(line);
    }

    // Quantities are summed per product over all returns made against this invoice, which matches
    // the merged lines above. The lines must therefore be complete before this step.
    const DbRows returned = db.query(
        QStringLiteral("SELECT d.productId, SUM(d.quantity) AS returned FROM %1 d JOIN %2 m ON "
                       "m.%3 = d.%3 WHERE m.%4 = ? GROUP BY d.productId")
            .arg(ret.detailTable, ret.masterTable, ret.idColumn, ret.originColumn),
        {invoiceId});
    // A returned product that has no line on the invoice matches nothing and is passed over.
    for (const DbRow& r : returned)
        for (ReturnableLine& line : result.m_lines)
            if (line.row.value(QStringLiteral("productId")) == r.value(QStringLiteral("productId")))
                line.returnedEarlier = realOf(r.value(QStringLiteral("returned")));
    return result;
}

// Walks the party's part of the (party, date, number, amount) index from its
// newest end, so a page costs its own rows, and a search only the party's.
QList<PartyInvoice> ReturnableLines::invoicesOf(const DBHelper& db, InvoiceKind returnKind,
                                                const QVariant& partyId, const QString& text,
                                                int limit, int offset) {
    const InvoiceKindInfo& origin = invoiceKindInfo(originOf(returnKind));
    QList<PartyInvoice> invoices;
    // No party or no room for rows gives an empty list without a query.
    if (partyId.isNull() || limit <= 0)
        return invoices;
    // The search text is lower-cased to match lower() on the invoice number; blanks alone count as
    // no search.
    const QString needle = text.trimmed().toLower();
    QString sql = QStringLiteral("SELECT %1 AS number, substr(%2, 1, 10) AS day, %3 AS amount "
                                 "FROM %4 WHERE %5 = ? AND %1 <> '' ")
                      .arg(origin.idColumn, origin.dateColumn, origin.valueColumn,
                           origin.masterTable, origin.partyColumn);
    QVariantList values{partyId};
    if (!needle.isEmpty()) {
        // One text is tried against number, day and amount, so "50.0" finds an amount of 150.00.
        // instr takes percent signs and underscores literally, unlike LIKE. The '%.2f' survives
        // arg() because a percent sign followed by a dot is not a place marker.
        sql += QStringLiteral("AND (instr(lower(%1), ?) > 0 OR instr(substr(%2, 1, 10), ?) > 0 "
                              "OR instr(printf('%.2f', coalesce(%3, 0)), ?) > 0) ")
                   .arg(origin.idColumn, origin.dateColumn, origin.valueColumn);
        // Values must follow the order of the question marks: party, three times the text, then
        // limit and offset.
        values << needle << needle << needle;
    }
    // Undated invoices last, where SQLite puts them and the server would not.
    sql += (db.onServer() ? QStringLiteral("ORDER BY %1 DESC NULLS LAST, %2 DESC LIMIT ? OFFSET ?")
                          : QStringLiteral("ORDER BY %1 DESC, %2 DESC LIMIT ? OFFSET ?"))
               .arg(origin.dateColumn, origin.idColumn);
    // A negative offset starts at the first row. The invoice number settles equal dates, which
    // keeps the order steady from one page to the next.
    values << limit << std::max(0, offset);
    for (const DbRow& row : db.query(sql, values))
        invoices.append({row.value(QStringLiteral("number")).toString(),
                         row.value(QStringLiteral("day")).toString(),
                         realOf(row.value(QStringLiteral("amount")))});
    return invoices;
}

bool ReturnableLines::isInvoiceOf(const DBHelper& db, InvoiceKind returnKind,
                                  const QString& invoiceId, const QVariant& partyId) {
    const InvoiceKindInfo& origin = invoiceKindInfo(originOf(returnKind));
    // An empty number or missing party belongs to nobody, so it is refused before the query.
    if (invoiceId.isEmpty() || partyId.isNull())
        return false;
    return db
        .queryFirst(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND %3 = ?")
                        .arg(origin.masterTable, origin.idColumn, origin.partyColumn),
                    {invoiceId, partyId})
        .has_value();
}

// The pointer leads into this object's own list and lasts only while that list is unchanged; it is
// null for a product not on the invoice.
const ReturnableLine* ReturnableLines::find(const QVariant& productId) const {
    for (const ReturnableLine& line : m_lines)
        if (line.row.value(QStringLiteral("productId")) == productId)
            return &line;
    return nullptr;
}

// The copies carry the product and price values but not the invoiced or returned quantities, which
// stay with the lines.
DbRows ReturnableLines::rows() const {
    DbRows rows;
    for (const ReturnableLine& line : m_lines)
        rows.append(line.row);
    return rows;
}

namespace {

// The text begins with a full stop because it continues the refusal before it, and is empty when
// nothing was returned earlier. A negative remainder is shown as 0.
QString earlierText(const ReturnableLine* line) {
    if (!line || line->returnedEarlier <= 0)
        return {};
    return QStringLiteral(". Returned earlier: %1, left to return: %2")
        .arg(rateText(line->returnedEarlier), rateText(std::max(0.0, line->left())));
}

} // namespace

// This only words the refusal; the caller compares the quantities.
QString ReturnableLines::addRefusal(const ReturnableLine& line, double alreadyReturning) const {
    const bool sold = m_kind == InvoiceKind::SalesReturn;
    return QStringLiteral("Cannot return more than originally %1. %2: %3, Already returning: %4")
               .arg(sold ? QStringLiteral("sold") : QStringLiteral("purchased"),
                    sold ? QStringLiteral("Sold") : QStringLiteral("Purchased"),
                    rateText(line.invoiced), rateText(alreadyReturning)) +
           earlierText(&line);
}

// A null line means the product is not on the invoice and shows as 0. All values go into one arg()
// call, so a product name that holds "%1" is not mistaken for a place marker.
QString ReturnableLines::saveRefusal(const QString& productName, const ReturnableLine* line,
                                     double returning) const {
    const bool sold = m_kind == InvoiceKind::SalesReturn;
    return QStringLiteral("Cannot return more than originally %1 for %2. %3: %4, Returning: %5")
               .arg(sold ? QStringLiteral("sold") : QStringLiteral("purchased"), productName,
                    sold ? QStringLiteral("Sold") : QStringLiteral("Purchased"),
                    rateText(line ? line->invoiced : 0.0), rateText(returning)) +
           earlierText(line);
}

// The invoice number is the one given to load(), so the message fits only a loaded invoice.
QString ReturnableLines::notOnInvoice(const QString& productName) const {
    return productName + QStringLiteral(" is not on invoice ") + m_invoiceId;
}

} // namespace orvanta

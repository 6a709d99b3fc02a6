/*
 * Rebuilds saved invoices and notes from joined master and detail rows and passes them one by one
 * to a visitor. The SQL is composed per kind from the names in InvoiceKindInfo, but its columns
 * keep the same positions, so one reading loop serves the four kinds. The shop's registration is
 * read once at construction, and its state code is what places are compared with to tell whether a
 * supply crosses states. The document count and the previous year's turnover come from queries of
 * their own and do not depend on read() having run.
 */
#include "gst/gst_ledger.h"

#include "billing/supply_place.h"
#include "db/db_helper.h"
#include "db/master_data_operations.h"
#include "db/statement.h"

#include <cmath>

namespace orvanta {

namespace {

// Columns are read by position, so this order must match the SELECT list in sqlFor; a column added
// in one place has to be added in the other. The eight Origin columns stand last, and kinds that
// are not returns fill them with NULLs and a 0, which keeps the positions equal for each kind.
enum Column {
    Id,
    Date,
    Value,
    Place,
    PartyName,
    PartyGstin,
    PartyState,
    LineProduct,
    Quantity,
    Price,
    Discount,
    TaxAmount,
    GstRate,
    CessRate,
    Igst,
    Cgst,
    Sgst,
    Cess,
    Unit,
    ProductName,
    Hsn,
    PresentRate,
    OriginId,
    OriginDate,
    OriginValue,
    OriginPlace,
    OriginGstin,
    OriginState,
    OriginFound,
    OriginParty,
};

bool isSale(InvoiceKind kind) {
    return kind == InvoiceKind::Sales || kind == InvoiceKind::SalesReturn;
}

bool isReturn(InvoiceKind kind) {
    return kind == InvoiceKind::SalesReturn || kind == InvoiceKind::PurchaseReturn;
}

// No ORDER BY: sorting a year's million lines cost a quarter of the read.
// SQLite runs the right side of a LEFT JOIN as the inner loop, so each
// master's lines come together, in line order through the detail table's
// (invoice, line) index; the masters come in the order of their date index.
// The sections sort their rows by number themselves.
QString sqlFor(InvoiceKind kind) {
    const InvoiceKindInfo& info = invoiceKindInfo(kind);
    const bool sale = isSale(kind);
    const QString party = sale ? QStringLiteral("customer") : QStringLiteral("supplier");
    QString origin = QStringLiteral(", NULL, NULL, NULL, NULL, NULL, NULL, 0, NULL");
    QString originJoin;
    // A return also looks up the invoice named in its origin column, and that invoice's own party.
    // The joins are LEFT so that a return whose invoice is absent still comes through; the IS NOT
    // NULL test then yields 0 and originFound stays false.
    if (isReturn(kind)) {
        const InvoiceKindInfo& of =
            invoiceKindInfo(sale ? InvoiceKind::Sales : InvoiceKind::Purchase);
        origin = QStringLiteral(", m.%1, o.%2, o.%3, o.placeOfSupply, op.GSTNumber, "
                                "op.stateCode, o.%4 IS NOT NULL, op.%5Name")
                     .arg(info.originColumn, of.dateColumn, of.valueColumn, of.idColumn, party);
        originJoin =
            QStringLiteral(" LEFT JOIN %1 o ON o.%2 = m.%3 "
                           "LEFT JOIN %4 op ON op.%5 = o.%5")
                .arg(of.masterTable, of.idColumn, info.originColumn, party, info.partyColumn);
    }
    // The first arg call fills %1 to %9 in one pass and leaves %10, the detail table, for the
    // second. The detail join is LEFT, so a master without lines still gives one row. The upper
    // date bound is exclusive: with a bound of 2026-02-01, a stored "2026-01-31 18:05:00" is still
    // inside January.
    return QStringLiteral(
               "SELECT m.%1, m.%2, m.%3, m.placeOfSupply, pa.%4Name, pa.GSTNumber, pa.stateCode, "
               "d.productId, d.quantity, d.%5, d.discountAmount, d.taxAmount, d.gstRate, "
               "d.cessRate, d.igstAmount, d.cgstAmount, d.sgstAmount, d.cessAmount, "
               "COALESCE(d.uom, p.uom), p.productName, p.HSNCode, t.taxPercentage%6 "
               "FROM %7 m LEFT JOIN %4 pa ON pa.%8 = m.%8%9 "
               "LEFT JOIN %10 d ON d.%1 = m.%1 "
               "LEFT JOIN products p ON p.productId = d.productId "
               "LEFT JOIN tax t ON t.taxId = d.taxId "
               "WHERE m.%2 >= ? AND m.%2 < ?")
        .arg(info.idColumn, info.dateColumn, info.valueColumn, party, info.priceColumn, origin,
             info.masterTable, info.partyColumn, originJoin)
        .arg(info.detailTable);
}

QString text(const Statement& s, int column) {
    return s.column(column).toString().trimmed();
}

// A buyer's GSTIN in upper case; the walk-in customer's stands for no buyer
// and so is none.
QString gstinOf(const Statement& s, int gstinColumn, int nameColumn) {
    if (s.column(nameColumn).toString() == CustomerOperations::kCashCustomerName)
        return {};
    return text(s, gstinColumn).toUpper();
}

// NULL reads as 0, so lineOf tests isNull() first where a missing value means something else.
double number(const Statement& s, int column) {
    return s.column(column).toDouble();
}

// The time of day is cut off: "2026-01-31 18:05:00" gives 31 January. NULL or malformed text gives
// an invalid date.
QDate dateOf(const QVariant& stored) {
    return QDate::fromString(stored.toString().left(10), QStringLiteral("yyyy-MM-dd"));
}

// The place saved on the document wins, then the party's state; a party without a known state is
// taken to be in the shop's own.
QString placeOf(const QString& stored, const QString& partyState, const QString& shopState) {
    if (!stored.isEmpty())
        return stored;
    return partyState.isEmpty() ? shopState : partyState;
}

// If either state is unknown the supply counts as staying within the state.
bool crosses(const QString& place, const QString& shopState) {
    return !place.isEmpty() && !shopState.isEmpty() && place != shopState;
}

GstLine lineOf(const Statement& s, bool inclusive, bool placeCrosses) {
    GstLine line;
    line.productName = text(s, ProductName);
    line.hsnCode = text(s, Hsn);
    line.unit = text(s, Unit);
    line.quantity = number(s, Quantity);
    // The discount is an amount for the whole line, not per unit: 3 at 100 less 20 gives 280.
    const double net = line.quantity * number(s, Price) - number(s, Discount);
    if (!s.column(GstRate).isNull()) {
        line.gstRate = number(s, GstRate);
        line.cessRate = number(s, CessRate);
        const double igst = number(s, Igst);
        const double halves = number(s, Cgst) + number(s, Sgst);
        // The stored tax decides the split whenever there is some. The place is asked only when
        // IGST and both halves are 0, as on a zero-rated line.
        const bool inter = igst != 0 && halves == 0;
        line.tax = printedTax(net, igst + halves, number(s, Cess), inclusive,
                              inter || (igst == 0 && halves == 0 && placeCrosses));
    } else {
        // Saved before lines kept their split: within the state, at the tax's rate.
        line.gstRate = number(s, PresentRate);
        // A stored amount is used as it is, even 0; the tax is worked out from the present rate
        // only when the amount is NULL.
        const double tax = s.column(TaxAmount).isNull()
                               ? lineTax(net, line.gstRate, 0, inclusive, false).total()
                               : number(s, TaxAmount);
        line.tax = printedTax(net, tax, 0, inclusive, false);
    }
    return line;
}

// The supply crosses states when its lines were charged IGST, stays within
// when they were charged the halves, and otherwise goes by its place.
bool chargedAcross(const GstDocument& d, bool placeCrosses) {
    // The whole document is searched for IGST before the halves are looked at, so a single IGST
    // line makes it inter-state whatever the order of its lines.
    for (const GstLine& line : d.lines)
        if (line.tax.igst != 0)
            return true;
    for (const GstLine& line : d.lines)
        if (line.tax.cgst != 0)
            return false;
    // Reached when no line carries IGST or CGST, which includes a document without lines.
    return placeCrosses;
}

} // namespace

// The ledger keeps a reference to the database helper, which must outlive it.
GstLedger::GstLedger(DBHelper& db, GstPeriod period)
    : m_db(db), m_period(std::move(period)), m_shop(ShopRegistration::read(db)) {}

// Uses the same tables and date bounds as read(), so the count matches the number of steps read()
// makes over the four kinds; GstReturns works out its percentage from that.
int GstLedger::documentCount() const {
    int count = 0;
    for (const InvoiceKind kind : {InvoiceKind::Sales, InvoiceKind::SalesReturn,
                                   InvoiceKind::Purchase, InvoiceKind::PurchaseReturn}) {
        const InvoiceKindInfo& info = invoiceKindInfo(kind);
        const std::optional<DbRow> row = m_db.queryFirst(
            QStringLiteral("SELECT COUNT(*) AS n FROM %1 WHERE %2 >= ? AND %2 < ?")
                .arg(info.masterTable, info.dateColumn),
            {m_period.first.toString(Qt::ISODate), m_period.end().toString(Qt::ISODate)});
        count += row ? row->value(QStringLiteral("n")).toInt() : 0;
    }
    return count;
}

// Gathers consecutive rows with the same number into one document, which relies on a document's
// rows arriving together. Rows A1, A1, A2 lead to a visit of A1 with two lines when the third row
// appears, and a visit of A2 from the last finish().
bool GstLedger::read(InvoiceKind kind, const Visit& visit, const Step& step) const {
    Statement s(m_db.connection(), sqlFor(kind));
    s.bind({m_period.first.toString(Qt::ISODate), m_period.end().toString(Qt::ISODate)});
    const bool sale = isSale(kind);
    // Sale and credit note prices are treated as containing the tax, purchase prices as net of it.
    const bool inclusive = sale;
    GstDocument document;
    bool open = false;
    bool placeCrosses = false;
    // Closes the document being gathered. interState can be settled only here, since it depends on
    // the full set of lines. The visit comes before the step, so a document is already delivered
    // when the step stops the reading. With nothing open, as before the first row or in an empty
    // period, it does nothing and answers true.
    const auto finish = [&]() {
        if (!open)
            return true;
        document.interState = chargedAcross(document, placeCrosses);
        visit(document);
        open = false;
        return !step || step();
    };
    while (s.step()) {
        const QString number = s.column(Id).toString();
        if (!open || number != document.number) {
            // The previous document must be handed over before the reset below wipes it.
            if (!finish())
                return false;
            document = GstDocument{};
            open = true;
            document.kind = kind;
            document.number = number;
            document.date = dateOf(s.column(Date));
            document.value = s.column(Value).toDouble();
            document.partyName = text(s, PartyName);
            document.partyGstin =
                sale ? gstinOf(s, PartyGstin, PartyName) : text(s, PartyGstin).toUpper();
            const QString partyState = knownState(text(s, PartyState), document.partyGstin);
            // A purchase is placed in the shop's own state, so whether it crosses is judged by the
            // supplier's state instead.
            document.placeOfSupply =
                sale ? placeOf(text(s, Place), partyState, m_shop.stateCode) : m_shop.stateCode;
            placeCrosses = crosses(sale ? document.placeOfSupply : partyState, m_shop.stateCode);
            // originNumber is what the return itself holds, set even when no such invoice is
            // found. The origin's lines are not read, so originInterState rests on its place
            // alone.
            if (isReturn(kind)) {
                document.originNumber = text(s, OriginId);
                document.originFound = s.column(OriginFound).toInt() != 0;
                document.originDate = dateOf(s.column(OriginDate));
                document.originValue = s.column(OriginValue).toDouble();
                document.originGstin =
                    sale ? gstinOf(s, OriginGstin, OriginParty) : text(s, OriginGstin).toUpper();
                const QString originPlace = placeOf(
                    text(s, OriginPlace), knownState(text(s, OriginState), document.originGstin),
                    m_shop.stateCode);
                document.originInterState = crosses(originPlace, m_shop.stateCode);
            }
        }
        // A master without lines arrives as one row with NULL product and quantity. It adds no
        // line, but the document is still visited.
        if (!s.column(LineProduct).isNull() || !s.column(Quantity).isNull())
            document.lines.append(lineOf(s, inclusive, placeCrosses));
    }
    // No later row closes the last document, so it is closed here; a step that answers false on it
    // still makes the result false.
    return finish();
}

// The year starts in April, so January 2026 lies in 2025-26 and the year before runs from
// 2024-04-01 up to 2025-04-01; for April 2026 it starts on 2025-04-01.
double GstLedger::previousYearTurnover() const {
    const int startYear =
        m_period.first.month() >= 4 ? m_period.first.year() - 1 : m_period.first.year() - 2;
    const QString from = QDate(startYear, 4, 1).toString(Qt::ISODate);
    const QString to = QDate(startYear + 1, 4, 1).toString(Qt::ISODate);
    // TOTAL gives 0.0 over no rows where SUM would give NULL, so a year without credit notes still
    // leaves a usable difference.
    const std::optional<DbRow> row = m_db.queryFirst(
        QStringLiteral("SELECT (SELECT TOTAL(salesValue) FROM salesMasters WHERE "
                       "salesInvoiceDate >= ? AND salesInvoiceDate < ?) - (SELECT "
                       "TOTAL(salesReturnValue) FROM salesReturnMasters WHERE "
                       "salesReturnInvoiceDate >= ? AND salesReturnInvoiceDate < ?) AS turnover"),
        {from, to, from, to});
    return row ? row->value(QStringLiteral("turnover")).toDouble() : 0;
}

} // namespace orvanta

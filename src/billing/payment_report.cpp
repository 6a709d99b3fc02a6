/*
 * Reads the payment report of one side, sales or purchase: a summary kept in memory and filtered
 * there, and a history read from a database view in pages. load() comes before historyPage(),
 * because it notes the highest payment id, which bounds the pages that follow. The party or search
 * filter held in the object narrows the history only; the summary is filtered by the text passed
 * in. The side decides the column names, the view and the summary query.
 */
#include "billing/payment_report.h"

#include "db/db_error.h"
#include "db/db_helper.h"
#include "db/partial_payment_operations.h"
#include "db/reported.h"

namespace orvanta {

namespace {

bool sales(PaymentSide side) {
    return side == PaymentSide::Sales;
}

} // namespace

PaymentReport::PaymentReport(DBHelper& db, PaymentSide side) : m_db(db), m_side(side) {}

QString PaymentReport::partyIdColumn() const {
    return sales(m_side) ? QStringLiteral("customerId") : QStringLiteral("supplierId");
}

QString PaymentReport::partyNameColumn() const {
    return sales(m_side) ? QStringLiteral("customerName") : QStringLiteral("supplierName");
}

QString PaymentReport::invoiceIdColumn() const {
    return sales(m_side) ? QStringLiteral("salesInvoiceId") : QStringLiteral("purchaseInvoiceId");
}

QString PaymentReport::invoiceDateColumn() const {
    return sales(m_side) ? QStringLiteral("salesInvoiceDate")
                         : QStringLiteral("purchaseInvoiceDate");
}

bool PaymentReport::load() {
    // Cleared before reading, so when the summary query fails no rows of an earlier load remain on
    // show.
    m_summary.clear();
    try {
        PartialPaymentOperations partial(m_db);
        m_summary = sales(m_side) ? partial.getReceivableReportsSummary()
                                  : partial.getPayableReportsSummary();
        // The highest id over both sides' payments, used as a ceiling: a payment added later gets
        // in only after the next load, so pages already begun keep their contents. On an empty
        // table MAX gives NULL, which becomes 0.
        const std::optional<DbRow> last =
            m_db.queryFirst(QStringLiteral("SELECT MAX(paymentId) AS last FROM payment"));
        m_lastPaymentId = last ? last->value(QStringLiteral("last")).toLongLong() : 0;
        return true;
    } catch (const std::exception& e) {
        console(QStringLiteral("Error getting report summary: ") + errorText(e));
        return false;
    }
}

// Works on the rows already loaded, without a query. The text is not trimmed, and a row without a
// name matches only the empty text.
DbRows PaymentReport::summaryMatching(const QString& text) const {
    if (text.isEmpty())
        return m_summary;
    const QString wanted = text.toLower();
    DbRows shown;
    for (const DbRow& row : m_summary)
        if (row.value(partyNameColumn()).toString().toLower().contains(wanted))
            shown.append(row);
    return shown;
}

void PaymentReport::clearFilters() {
    m_party.reset();
    m_search.clear();
}

// Pages resume from the last row shown instead of counting an offset, so that row must carry
// paymentDate and paymentId. Each condition appends its values as it appends its placeholders; the
// two orders must stay in step. The limit must be at least 1, since a full page takes its last row
// as the resume point.
Result<PaymentReport::Page> PaymentReport::historyPage(const std::optional<DbRow>& resumeAfter,
                                                       int limit) const {
    const QString view = sales(m_side) ? QStringLiteral("view_ReceivablePaymentReport")
                                       : QStringLiteral("view_PayablePaymentReport");
    const QString partyId = partyIdColumn();
    const QString partyName = partyNameColumn();
    const QString invoiceId = invoiceIdColumn();
    // Only the columns the list shows, and the key the pages resume from.
    QString sql = QStringLiteral("SELECT %1, %2, %3, status, %4, invoiceTotal, paymentAmount, "
                                 "paymentDate, runningBalance, paymentId FROM %5 WHERE 1=1")
                      .arg(partyId, partyName, invoiceId, invoiceDateColumn(), view) +
                  QStringLiteral(" AND paymentId <= ?");
    QVariantList values{m_lastPaymentId};
    // A search takes precedence: while it is not empty, the chosen party is ignored.
    if (!m_search.isEmpty()) {
        // instr, not LIKE: a typed "%" or "_" is plain text.
        sql += QStringLiteral(" AND (instr(lower(%1), ?) > 0 OR instr(lower(COALESCE(%2, '')), ?) "
                              "> 0)")
                   .arg(invoiceId, partyName);
        values << m_search.toLower() << m_search.toLower();
    } else if (m_party) {
        const QVariant id = m_party->value(partyId);
        if (!id.isNull()) {
            sql += QStringLiteral(" AND %1 = ?").arg(partyId);
            values << id;
        } else {
            // A party without an id is matched by name, ignoring case. A missing name becomes an
            // empty text on both sides of the comparison, so nameless payments are still found,
            // which a plain "= NULL" would not do.
            sql += QStringLiteral(" AND lower(COALESCE(%1, '')) = ?").arg(partyName);
            values << m_party->value(partyName).toString().toLower();
        }
    }
    if (resumeAfter) {
        const QVariant date = resumeAfter->value(QStringLiteral("paymentDate"));
        const QVariant id = resumeAfter->value(QStringLiteral("paymentId"));
        // Newest first, payments without a date last.
        if (date.isNull()) {
            // The earlier page ended among the undated payments, which come last, so only undated
            // ones with lower ids remain.
            sql += QStringLiteral(" AND paymentDate IS NULL AND paymentId < ?");
            values << id;
        } else {
            // Still to come are earlier dates, lower ids on the same date, and all undated
            // payments. After payment 40, payment 39 of the same date follows but 41 does not. The
            // undated need their own term, as a comparison with NULL is never true.
            sql += QStringLiteral(" AND (paymentDate < ? OR (paymentDate = ? AND paymentId < ?) "
                                  "OR paymentDate IS NULL)");
            values << date << date << id;
        }
    }
    // The server sorts NULLs first when descending.
    sql += m_db.onServer()
               ? QStringLiteral(" ORDER BY paymentDate DESC NULLS LAST, paymentId DESC LIMIT ?")
               : QStringLiteral(" ORDER BY paymentDate DESC, paymentId DESC LIMIT ?");
    values << limit;
    return reported(QStringLiteral("Error getting payment history: "),
                    QStringLiteral("The payment history could not be read"), [&] {
                        Page page;
                        page.rows = m_db.query(sql, values);
                        // A full page may have more behind it. With a limit of 50 and exactly 100
                        // payments, the second page still sets a resume point and the third comes
                        // back empty; a short page leaves it unset, which marks the end.
                        if (page.rows.size() >= limit)
                            page.resumeAfter = page.rows.last();
                        return page;
                    });
}

} // namespace orvanta

#pragma once

#include "billing/invoice_payments.h"
#include "db/db_row.h"
#include "db/failure.h"

#include <optional>

namespace orvanta {

class DBHelper;

// The receivables (sales side) or payables (purchase side) report: one summary
// row per party, read once and searched by name in memory, beside every payment
// of the side with the running balance the view gives after it, newest first.
// The history can hold every payment of a large shop, so the party filter and
// the search run in the database and the rows are read a page at a time.
class PaymentReport {
public:
    PaymentReport(DBHelper& db, PaymentSide side);

    PaymentSide side() const { return m_side; }
    DBHelper& database() const { return m_db; }
    QString partyIdColumn() const;
    QString partyNameColumn() const;
    QString invoiceIdColumn() const;
    QString invoiceDateColumn() const;

    // Reads the summary and fixes the history at the payments made so far, as a
    // report read once; false, with no summary rows, when the summary failed.
    bool load();
    const DbRows& summaryRows() const { return m_summary; }
    // The summary rows whose party name contains the text, case ignored.
    DbRows summaryMatching(const QString& text) const;

    // The history shows the chosen party's payments, or, while the search holds
    // text, the payments whose invoice number or party name contains it.
    void selectParty(const DbRow& row) { m_party = row; }
    const std::optional<DbRow>& selectedParty() const { return m_party; }
    void setHistorySearch(const QString& text) { m_search = text; }
    const QString& historySearch() const { return m_search; }
    void clearFilters();

    struct Page {
        DbRows rows;
        std::optional<DbRow> resumeAfter; // none after the last page
    };
    // The shown history from the payment after `resumeAfter` (from the newest
    // when none); an empty page when the query failed.
    Result<Page> historyPage(const std::optional<DbRow>& resumeAfter, int limit = kPageSize) const;
    static constexpr int kPageSize = 100;

private:
    DBHelper& m_db;
    PaymentSide m_side;
    DbRows m_summary;
    std::optional<DbRow> m_party;
    qint64 m_lastPaymentId = 0;
    QString m_search;
};

} // namespace orvanta

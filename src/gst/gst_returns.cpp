/*
 * Reads a period once and builds the returns and the check list from that single pass. prepare()
 * lets the ledger deliver each document to GSTR-1, GSTR-3B and the checks, which add it to their
 * own sums. The exports then work from what was gathered and do not go back to the database.
 */
#include "gst/gst_returns.h"

#include "gst/file_set_writer.h"
#include "gst/gst_ledger.h"
#include "platform/clock.h"

#include <algorithm>

namespace orvanta {

Result<GstReturns> GstReturns::prepare(DBHelper& db, const GstPeriod& period,
                                       const Progress& progress) {
    // A period that has begun but not ended is accepted.
    if (period.first > Clock::now().date())
        return std::unexpected(
            Failure{Failure::Kind::Refused,
                    QStringLiteral("%1 has not begun: returns are made for a period that has.")
                        .arg(period.inWords()),
                    {}});
    const QString doing =
        QStringLiteral("The GST returns for %1 could not be read").arg(period.inWords());
    // The result has two layers: an error means the read failed, an empty optional means the
    // progress callback stopped it.
    Result<std::optional<GstReturns>> read = capture(doing, [&]() -> std::optional<GstReturns> {
        const GstLedger ledger(db, period);
        // The turnover is needed before the first document, because the checks take the HSN rule
        // at construction. A turnover exactly at the limit does not switch it on.
        GstReturns returns(period, ledger.previousYearTurnover() > GstChecks::kHsnTurnover);
        returns.m_checks.checkShop(ledger.shop());
        // At least 1, so the division below cannot be by zero.
        const int total = std::max(1, ledger.documentCount());
        int done = 0;
        int shown = -1;
        const auto step = [&]() {
            // Widened before multiplying so that a large count cannot overflow. With 250 documents
            // the third gives 300 / 250 = 1; documents that leave the percentage unchanged are not
            // reported.
            const int percent = int(qint64(++done) * 100 / total);
            if (!progress || percent == shown)
                return true;
            shown = percent;
            return progress(percent);
        };
        const auto visit = [&returns](const GstDocument& d) {
            // Purchases and their returns do not count towards hasSales().
            if (d.kind == InvoiceKind::Sales || d.kind == InvoiceKind::SalesReturn)
                ++returns.m_outward;
            returns.m_gstr1.add(d);
            returns.m_gstr3b.add(d);
            returns.m_checks.add(d);
        };
        for (const InvoiceKind kind : {InvoiceKind::Sales, InvoiceKind::SalesReturn,
                                       InvoiceKind::Purchase, InvoiceKind::PurchaseReturn})
            if (!ledger.read(kind, visit, step))
                return std::nullopt;
        return returns;
    });
    if (!read)
        return std::unexpected(read.error());
    if (!*read)
        return std::unexpected(
            Failure{Failure::Kind::Refused, QStringLiteral("The reading was stopped."), {}});
    return std::move(**read);
}

QString GstReturns::emptyNotice() const {
    return QStringLiteral("No sales in %1: the files hold only their headers.")
        .arg(m_period.inWords());
}

QString GstReturns::gstr1Folder() const {
    return QStringLiteral("gstr1-") + m_period.text;
}

QString GstReturns::gstr3bFolder() const {
    return QStringLiteral("gstr3b-") + m_period.text;
}

QList<CsvTable> GstReturns::withProblems(QList<CsvTable> tables) const {
    // The check list joins the set only when it has rows.
    if (!problems().isEmpty())
        tables.append(m_checks.table());
    return tables;
}

Result<QString> GstReturns::exportGstr1(const QString& parent) const {
    return FileSetWriter::write(parent, gstr1Folder(), withProblems(gstr1Tables()));
}

Result<QString> GstReturns::exportGstr3b(const QString& parent) const {
    return FileSetWriter::write(parent, gstr3bFolder(), withProblems({m_gstr3b.table()}));
}

} // namespace orvanta

#pragma once

#include "db/failure.h"
#include "gst/gst_checks.h"
#include "gst/gst_period.h"
#include "gst/gstr1.h"
#include "gst/gstr3b.h"

#include <functional>

namespace orvanta {

class DBHelper;

// A period's GST returns read from the shop's data: GSTR-1, the GSTR-3B
// figures and the check list. The screen and the command line both work
// through this.
class GstReturns {
public:
    // How far the reading is, in percent; answering false stops it.
    using Progress = std::function<bool(int percent)>;

    // Refuses a period that has not begun and a reading that was stopped;
    // a failed read comes back in the shop's words.
    static Result<GstReturns> prepare(DBHelper& db, const GstPeriod& period,
                                      const Progress& progress = {});

    const GstPeriod& period() const { return m_period; }
    // Whether the period holds a sale or a credit note.
    bool hasSales() const { return m_outward > 0; }
    // "No sales in January 2026: the files hold only their headers."
    QString emptyNotice() const;
    const QList<GstProblem>& problems() const { return m_checks.problems(); }
    QList<SectionTotal> totals() const { return m_gstr1.totals(); }
    QList<CsvTable> gstr1Tables() const { return m_gstr1.tables(); }
    const Gstr3b& gstr3b() const { return m_gstr3b; }

    // Folder names: "gstr1-2026-01", "gstr3b-2026-Q1".
    QString gstr1Folder() const;
    QString gstr3bFolder() const;
    // Write the files into that folder inside `parent`, with the check list
    // as problems.csv beside them when it has rows. Answer the folder.
    Result<QString> exportGstr1(const QString& parent) const;
    Result<QString> exportGstr3b(const QString& parent) const;

private:
    GstReturns(GstPeriod period, bool hsnOnB2cLines)
        : m_period(std::move(period)), m_checks(hsnOnB2cLines) {}
    QList<CsvTable> withProblems(QList<CsvTable> tables) const;

    GstPeriod m_period;
    Gstr1 m_gstr1;
    Gstr3b m_gstr3b;
    GstChecks m_checks;
    int m_outward = 0;
};

} // namespace orvanta

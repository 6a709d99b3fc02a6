#pragma once

#include "gst/csv_table.h"
#include "gst/gst_ledger.h"

#include <QHash>
#include <QSet>

namespace orvanta {

// What would make the portal reject a return or its figures wrong, with the
// document it is found on and how to put it right.
struct GstProblem {
    QString document;
    QString problem;
    QString fix;
};

// Checks a period's sales and credit notes as they are read: a registered
// buyer's GSTIN that fails its check, a line without an HSN code (on B2B
// lines always, on B2C lines once the turnover is above ₹5 crore), a unit
// without a UQC, a credit note whose invoice is not in the data.
class GstChecks {
public:
    explicit GstChecks(bool hsnOnB2cLines) : m_hsnOnB2cLines(hsnOnB2cLines) {}

    // The shop itself: GSTR-1 is a regular taxpayer's, and every place of
    // supply is told apart from the shop's state.
    void checkShop(const ShopRegistration& shop);
    void add(const GstDocument& document);
    const QList<GstProblem>& problems() const { return m_problems; }
    // "problems": Document, Problem, How to fix.
    CsvTable table() const;

    // The turnover above which B2C lines need an HSN code as well.
    static constexpr double kHsnTurnover = 5'00'00'000;

private:
    bool m_hsnOnB2cLines;
    QList<GstProblem> m_problems;
    QHash<QString, bool> m_unitHasUqc;
};

} // namespace orvanta

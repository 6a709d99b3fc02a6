#pragma once

#include "gst/csv_table.h"
#include "gst/gst_figures.h"
#include "gst/gst_ledger.h"

#include <map>

namespace orvanta {

// The GSTR-3B figures of a period: outward supplies net of their credit
// notes (3.1), inter-state supplies to unregistered buyers by place (3.2) and
// the input tax credit of the purchases less what purchase returns reverse (4).
class Gstr3b {
public:
    void add(const GstDocument& document);

    const GstFigures& outwardTaxable() const { return m_taxable; } // 3.1 (a)
    const GstFigures& nilRatedAndExempt() const { return m_nil; }  // 3.1 (c)
    const std::map<QString, GstFigures>& unregisteredInterState() const { return m_places; } // 3.2
    const GstFigures& inputTaxCredit() const { return m_credit; }   // 4 (A)(5)
    const GstFigures& creditReversed() const { return m_reversed; } // 4 (B)(2)
    GstFigures netCredit() const;                                   // 4 (C)

    // One row per line of the tables, with the place where it has one.
    CsvTable table() const;

private:
    GstFigures m_taxable;
    GstFigures m_nil;
    std::map<QString, GstFigures> m_places;
    GstFigures m_credit;
    GstFigures m_reversed;
};

} // namespace orvanta

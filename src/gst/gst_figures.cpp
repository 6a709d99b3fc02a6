/*
 * Sums the taxable value and tax heads without rounding and writes rates as short text.
 */
#include "gst/gst_figures.h"

#include "billing/money.h"

#include <cmath>

namespace orvanta {

void GstFigures::add(const PrintedTax& t, double sign) {
    taxable += sign * t.taxable;
    igst += sign * t.igst;
    cgst += sign * t.cgst;
    sgst += sign * t.sgst;
    cess += sign * t.cess;
}

void GstFigures::add(const GstFigures& o, double sign) {
    taxable += sign * o.taxable;
    igst += sign * o.igst;
    cgst += sign * o.cgst;
    sgst += sign * o.sgst;
    cess += sign * o.cess;
}

// Each figure is rounded by itself, so floating-point residue counts as zero, while +5 IGST and -5
// CGST do not cancel.
bool GstFigures::isZero() const {
    for (const double figure : {taxable, igst, cgst, sgst, cess})
        if (roundMoney(figure) != 0)
            return false;
    return true;
}

// 18 becomes "18.000", then "18"; 10 keeps its own zero because the chopping stops at the point.
QString returnRate(double rate) {
    QString text = QString::number(std::round(rate * 1000) / 1000, 'f', 3);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

} // namespace orvanta

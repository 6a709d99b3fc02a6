#pragma once

#include "billing/line_tax.h"

#include <QString>

namespace orvanta {

// Taxable value and tax per head, as a return adds them up.
struct GstFigures {
    double taxable = 0;
    double igst = 0;
    double cgst = 0;
    double sgst = 0;
    double cess = 0;

    void add(const PrintedTax& tax, double sign = 1);
    void add(const GstFigures& other, double sign = 1);
    double tax() const { return igst + cgst + sgst + cess; }
    bool isZero() const;
};

// A rate as the returns write it: "18", "0.25", "5".
QString returnRate(double rate);

} // namespace orvanta

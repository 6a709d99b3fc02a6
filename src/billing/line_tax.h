#pragma once

namespace orvanta {

// The GST of one line, unrounded. Within a state the tax is split into equal
// CGST and SGST halves; across states (the place of supply in another state)
// it is IGST at the full rate. Compensation cess is a separate figure on the
// taxable value.
struct LineTax {
    double taxable = 0;
    double igst = 0;
    double cgst = 0;
    double sgst = 0;
    double cess = 0;
    double gst() const { return igst + cgst + sgst; }
    double total() const { return gst() + cess; }
};

// `net` is the line after its discounts. Tax-inclusive (sales, sales returns):
// the net contains GST and cess, taxable = net / (1 + (rate + cess) / 100).
// Tax-exclusive (purchases, purchase returns): taxable = net and the tax goes
// on top.
LineTax lineTax(double net, double gstRate, double cessRate, bool inclusive, bool interState);

} // namespace orvanta

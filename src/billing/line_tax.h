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

// A line's figures as its invoice prints them: the net and each tax rounded
// to the paisa on their own (each half within a state); the taxable value of
// a tax-inclusive line is the rounded net less the rounded taxes. Returns and
// GST returns add these, so they agree with the printed invoices to the paisa.
struct PrintedTax {
    double net = 0;
    double taxable = 0;
    double igst = 0;
    double cgst = 0; // equal to the SGST within a state
    double sgst = 0;
    double cess = 0;
    double gst() const { return igst + cgst + sgst; }
    double total() const { return gst() + cess; }
};

// `gst` and `cess` are the line's unrounded taxes.
PrintedTax printedTax(double net, double gst, double cess, bool inclusive, bool interState);

} // namespace orvanta

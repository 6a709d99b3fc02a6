#include "billing/line_tax.h"

namespace orvanta {

LineTax lineTax(double net, double gstRate, double cessRate, bool inclusive, bool interState) {
    LineTax t;
    t.taxable = inclusive ? net / (1.0 + (gstRate + cessRate) / 100.0) : net;
    // The whole contained tax is what the net exceeds the taxable value by; the
    // cess takes its share of it and GST the rest, so the parts add up exactly.
    const double contained = inclusive ? net - t.taxable : t.taxable * (gstRate + cessRate) / 100.0;
    t.cess = gstRate + cessRate > 0 ? contained * cessRate / (gstRate + cessRate) : 0.0;
    const double gst = contained - t.cess;
    if (interState) {
        t.igst = gst;
    } else {
        t.cgst = gst / 2;
        t.sgst = gst / 2;
    }
    return t;
}

} // namespace orvanta

#include "billing/line_tax.h"

#include "billing/money.h"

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

PrintedTax printedTax(double net, double gst, double cess, bool inclusive, bool interState) {
    PrintedTax p;
    p.net = roundMoney(net);
    if (interState) {
        p.igst = roundMoney(gst);
    } else {
        p.cgst = roundMoney(gst / 2);
        p.sgst = p.cgst;
    }
    p.cess = roundMoney(cess);
    p.taxable = inclusive ? roundMoney(p.net - p.total()) : p.net;
    return p;
}

} // namespace orvanta

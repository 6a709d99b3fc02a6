#pragma once

#include "billing/bill_rules.h"
#include "billing/line_tax.h"
#include "db/db_row.h"

#include <QString>
#include <QVariant>

namespace orvanta {

// One line of a bill. `price` is the selling price on sales and sales returns
// and the purchase price on purchases and purchase returns.
struct InvoiceLine {
    QVariant productId;
    QString productName;
    QVariant barCodeNumber;
    double quantity = 1;
    double price = 0;
    QVariant mrp;
    double taxPercentage = 0;  // the GST rate, without the cess
    double cessPercentage = 0; // compensation cess on the taxable value
    bool interState = false;   // IGST in place of CGST and SGST
    QVariant taxId;
    double discountPercentage = 0;
    QVariant discountId;
    QString uom = QStringLiteral("pcs");
    QVariant productSupplierId;
    QVariant HSNCode;
    bool nonStock = false;

    // A line from a row of the product details view, priced and keyed as the
    // kind's rules say.
    static InvoiceLine fromRow(const DbRow& row, const BillRules& rules);

    double gross() const { return price * quantity; }
    double discountAmount() const { return gross() * discountPercentage / 100.0; }
    double net() const { return gross() - discountAmount(); }
    // GST and cess, taken out of a tax-inclusive net (sales, sales return) or
    // computed on top of it (purchase, purchase return).
    LineTax taxes(bool inclusive) const {
        return lineTax(net(), taxPercentage, cessPercentage, inclusive, interState);
    }
    double tax(bool inclusive) const { return taxes(inclusive).total(); }
};

// A stored value as a real number; null or unreadable gives `fallback`.
double realOf(const QVariant& value, double fallback = 0.0);

// A rate as lists show it: at least one decimal, as 5.0 or 12.5.
QString rateText(double rate);

} // namespace orvanta

/*
 * Turns a product row from the database into a bill line and converts stored values to numbers and
 * rates to text. The numeric fields of a line pass through realOf, so a null or unreadable price
 * or percentage becomes 0 instead of stopping the bill.
 */
#include "billing/invoice_line.h"

namespace orvanta {

double realOf(const QVariant& value, double fallback) {
    if (value.isNull())
        return fallback;
    bool ok = false;
    // Goes through text so that numbers and numeric strings are read alike: " 12.5 " gives 12.5,
    // while "12%" gives the fallback.
    const double number = value.toString().trimmed().toDouble(&ok);
    return ok ? number : fallback;
}

QString rateText(double rate) {
    QString text = QString::number(rate);
    // 5 prints as "5" and becomes "5.0"; 12.5 is left alone. The "e" and "n" tests keep the suffix
    // off exponents such as "1e+06" and off "nan" and "inf".
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')) &&
        !text.contains(QLatin1Char('n')))
        text += QStringLiteral(".0");
    return text;
}

// Quantity and interState are not read from the row: the line starts with quantity 1 and as a sale
// within the state.
InvoiceLine InvoiceLine::fromRow(const DbRow& row, const BillRules& rules) {
    InvoiceLine line;
    line.productId = row.value(QStringLiteral("productId"));
    line.productName = row.value(QStringLiteral("productName")).toString();
    line.barCodeNumber = row.value(QStringLiteral("barCodeNumber"));
    line.price = realOf(row.value(rules.priceColumn));
    line.mrp = row.value(QStringLiteral("mrp"));
    line.taxPercentage = realOf(row.value(QStringLiteral("taxPercentage")));
    line.cessPercentage = realOf(row.value(QStringLiteral("cessPercentage")));
    line.taxId = row.value(QStringLiteral("taxId"));
    line.discountPercentage = realOf(row.value(QStringLiteral("discountPercentage")));
    line.discountId = row.value(QStringLiteral("discountId"));
    const QString uom = row.value(QStringLiteral("uom")).toString();
    line.uom = uom.isEmpty() ? QStringLiteral("pcs") : uom;
    line.productSupplierId = row.value(QStringLiteral("productSupplierId"));
    if (rules.carriesHSNCode)
        line.HSNCode = row.value(QStringLiteral("HSNCode"));
    line.nonStock = row.value(QStringLiteral("nonStock")).toLongLong() == 1;
    return line;
}

} // namespace orvanta

/*
 * Decides how a report value is shown from its stored type first and its column name second, then
 * turns it into text. kind() sorts the value, and text() uses that answer to pick money, short
 * decimal or plain formatting. Nothing is stored between calls, so the grid and the printout get
 * the same text for the same input.
 */
#include "billing/report_cells.h"

#include "billing/money.h"

#include <cmath>

namespace orvanta {

namespace {
bool nameHasAny(const QString& column, std::initializer_list<const char*> words) {
    for (const char* word : words)
        if (column.contains(QLatin1String(word), Qt::CaseInsensitive))
            return true;
    return false;
}

bool isQuantityColumn(const QString& column) {
    return nameHasAny(column, {"quantity", "qty", "currentStock", "reorderLevel", "minimumStock",
                               "maximumStock", "suggestedOrder"});
}

bool isRateColumn(const QString& column) {
    return nameHasAny(column, {"rate", "percentage"});
}

// Money columns that a view may hand back as whole numbers (a sum of nothing
// read as 0).
bool isMoneyColumn(const QString& column) {
    return nameHasAny(column, {"value", "amount", "paid", "tax", "gst", "price", "mrp", "discount",
                               "balance", "total"});
}

// Up to three decimals, rounded half away from zero, without trailing zeros.
QString shortDecimal(double value) {
    const double rounded = std::round(value * 1000.0) / 1000.0;
    // A tiny negative such as -0.0001 rounds to minus zero, which would print as "-0"; the test
    // replaces it with plain zero.
    QString text = QString::number(rounded == 0 ? 0.0 : rounded, 'f', 3);
    // The three fixed decimals guarantee a point that stops this loop: 100 goes from "100.000" to
    // "100." and then "100", never to "1".
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}
} // namespace

ReportCells::Kind ReportCells::kind(const QString& column, const QVariant& value) {
    const auto type = value.typeId();
    const bool real = type == QMetaType::Double || type == QMetaType::Float;
    const bool whole = type == QMetaType::LongLong || type == QMetaType::Int ||
                       type == QMetaType::ULongLong || type == QMetaType::UInt;
    if (!real && !whole)
        return Kind::Text;
    // The order of the tests matters because names overlap: "totalQuantity" also holds "total",
    // and "taxPercentage" also holds "tax".
    if (isQuantityColumn(column))
        return Kind::Quantity;
    if (isRateColumn(column))
        return Kind::Rate;
    // Whole numbers need a money name, and the "Id" ending keeps a key such as "taxId" a count.
    if (real || (isMoneyColumn(column) && !column.endsWith(QLatin1String("Id"))))
        return Kind::Money;
    return Kind::Count;
}

QString ReportCells::text(const QString& column, const QVariant& value) {
    if (value.isNull())
        return QString();
    switch (kind(column, value)) {
    case Kind::Money:
        return formatMoney(value.toDouble());
    case Kind::Quantity:
    case Kind::Rate:
        return shortDecimal(value.toDouble());
    case Kind::Count:
    case Kind::Text:
        break;
    }
    return value.toString();
}

} // namespace orvanta

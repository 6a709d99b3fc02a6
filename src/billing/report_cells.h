#pragma once

#include <QString>
#include <QVariant>

namespace orvanta {

// How a report's value is shown, in the grid, the printout and the console
// copy alike. Report views hand back sums as binary fractions
// (180.00000000000003); the column's name says what kind of figure it is.
class ReportCells {
public:
    enum class Kind { Text, Count, Money, Quantity, Rate };

    static Kind kind(const QString& column, const QVariant& value);
    // Money with two decimals, quantities and rates with up to three and
    // without trailing zeros, counts and texts as they are; null is empty.
    static QString text(const QString& column, const QVariant& value);
    // Figures are right-aligned so their decimals line up.
    static bool isFigure(Kind kind) { return kind != Kind::Text; }
};

} // namespace orvanta

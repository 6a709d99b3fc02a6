#pragma once

#include <QList>
#include <QString>

namespace orvanta {

// A unit of measure as the product form offers it and the GST unit quantity
// code (UQC) the returns and the HSN summary print for it.
struct UnitCode {
    QString unit;
    QString uqc;
};

// The units the product form offers, in its order.
const QList<UnitCode>& unitCodes();

// Every spelling a stored unit may have (the offered names, the codes
// themselves and the short forms older forms stored) with its code.
const QList<UnitCode>& unitSpellings();

// The UQC of a stored unit, its case ignored; a unit stored before the list
// ("pcs", "kgs") maps to its code and anything unknown to "OTH".
QString uqcOf(const QString& unit);
// Whether a stored unit is one of the spellings, so its UQC is its own and
// not "OTH" for want of one.
bool hasUqc(const QString& unit);

} // namespace orvanta

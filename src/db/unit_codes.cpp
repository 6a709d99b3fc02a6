/*
 * Maps units of measure to GST unit codes through two fixed lists, the second built from the
 * first. Both lookups trim the unit and scan the wider list, ignoring case, until the first match.
 */
#include "db/unit_codes.h"

namespace orvanta {

const QList<UnitCode>& unitCodes() {
    static const QList<UnitCode> codes = {
        {"Number", "NOS"}, {"Pieces", "PCS"},     {"Kg", "KGS"},     {"Gram", "GMS"},
        {"Litre", "LTR"},  {"Millilitre", "MLT"}, {"Metre", "MTR"},  {"Packet", "PAC"},
        {"Box", "BOX"},    {"Dozen", "DOZ"},      {"Bottle", "BTL"}, {"Bag", "BAG"},
        {"Set", "SET"},    {"Pair", "PRS"},       {"Tablet", "TBS"}, {"Other", "OTH"},
    };
    return codes;
}

// Built once, on first use: offered names first, then codes, then short forms, so an offered name
// wins over a later equal spelling.
const QList<UnitCode>& unitSpellings() {
    static const QList<UnitCode> spellings = [] {
        QList<UnitCode> all = unitCodes();
        // Lets a code stand for itself, so a stored "kgs" finds "KGS".
        for (const UnitCode& code : unitCodes())
            all.append({code.uqc, code.uqc});
        // Short forms older forms stored.
        const QList<UnitCode> older = {{"pc", "PCS"},    {"g", "GMS"},    {"gm", "GMS"},
                                       {"l", "LTR"},     {"ml", "MLT"},   {"m", "MTR"},
                                       {"pkt", "PAC"},   {"tab", "TBS"},  {"Kilogram", "KGS"},
                                       {"Liter", "LTR"}, {"Meter", "MTR"}};
        all.append(older);
        return all;
    }();
    return spellings;
}

QString uqcOf(const QString& unit) {
    const QString typed = unit.trimmed();
    for (const UnitCode& code : unitSpellings())
        if (code.unit.compare(typed, Qt::CaseInsensitive) == 0)
            return code.uqc;
    return QStringLiteral("OTH");
}

// Tells a real "Other" from an unknown unit: uqcOf gives "OTH" for both, but only the first is
// true here.
bool hasUqc(const QString& unit) {
    const QString typed = unit.trimmed();
    for (const UnitCode& code : unitSpellings())
        if (code.unit.compare(typed, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace orvanta

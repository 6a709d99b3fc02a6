/*
 * Holds the table of GST state codes and looks names up in it. Both lookups go through the same
 * list, so a code added there is at once known to the GSTIN check as well, which treats an empty
 * name as an invalid state code.
 */
#include "billing/gst_states.h"

namespace orvanta {

const QList<GstState>& gstStates() {
    static const QList<GstState> states = {
        {"01", "Jammu and Kashmir"},
        {"02", "Himachal Pradesh"},
        {"03", "Punjab"},
        {"04", "Chandigarh"},
        {"05", "Uttarakhand"},
        {"06", "Haryana"},
        {"07", "Delhi"},
        {"08", "Rajasthan"},
        {"09", "Uttar Pradesh"},
        {"10", "Bihar"},
        {"11", "Sikkim"},
        {"12", "Arunachal Pradesh"},
        {"13", "Nagaland"},
        {"14", "Manipur"},
        {"15", "Mizoram"},
        {"16", "Tripura"},
        {"17", "Meghalaya"},
        {"18", "Assam"},
        {"19", "West Bengal"},
        {"20", "Jharkhand"},
        {"21", "Odisha"},
        {"22", "Chhattisgarh"},
        {"23", "Madhya Pradesh"},
        {"24", "Gujarat"},
        {"25", "Daman and Diu"},
        {"26", "Dadra and Nagar Haveli and Daman and Diu"},
        {"27", "Maharashtra"},
        {"28", "Andhra Pradesh (Old)"},
        {"29", "Karnataka"},
        {"30", "Goa"},
        {"31", "Lakshadweep"},
        {"32", "Kerala"},
        {"33", "Tamil Nadu"},
        {"34", "Puducherry"},
        {"35", "Andaman and Nicobar Islands"},
        {"36", "Telangana"},
        {"37", "Andhra Pradesh"},
        {"38", "Ladakh"},
        {"97", "Other Territory"},
        {"99", "Centre Jurisdiction"},
    };
    return states;
}

// The match is on the exact text: "07" gives Delhi, while "7" or " 07" gives an empty name. Codes
// are therefore kept as text, with their leading zero.
QString gstStateName(const QString& code) {
    for (const GstState& state : gstStates())
        if (state.code == code)
            return state.name;
    return {};
}

// Tests the name before joining, so that an unknown code such as "39" does not come out as "39-".
QString gstStateText(const QString& code) {
    const QString name = gstStateName(code);
    return name.isEmpty() ? QString() : code + QLatin1Char('-') + name;
}

} // namespace orvanta

#pragma once

#include <QList>
#include <QString>

namespace orvanta {

// A state or union territory by its GST code, as GSTINs begin.
struct GstState {
    QString code; // two digits: "27"
    QString name; // "Maharashtra"
};

// Every code in use: 01–38, 97 (other territory) and 99 (centre jurisdiction).
const QList<GstState>& gstStates();

// The name of a code ("27" gives "Maharashtra"); empty for a code that names none.
QString gstStateName(const QString& code);

// "27-Maharashtra", or empty for an unknown code.
QString gstStateText(const QString& code);

} // namespace orvanta

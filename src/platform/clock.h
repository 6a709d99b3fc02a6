#pragma once

#include <QDateTime>

#include <optional>

namespace orvanta {

// The one source of "now": invoice numbers depend on the year and reports on
// the current month, so tests pin it.
class Clock {
public:
    static QDateTime now();
    static void setFixed(std::optional<QDateTime> fixed);
};

} // namespace orvanta

/*
 * Answers the local time, or a pinned one until setFixed() is called with an empty optional.
 */
#include "platform/clock.h"

namespace orvanta {

namespace {
std::optional<QDateTime>& fixedNow() {
    static std::optional<QDateTime> value;
    return value;
}
} // namespace

QDateTime Clock::now() {
    return fixedNow() ? *fixedNow() : QDateTime::currentDateTime();
}

void Clock::setFixed(std::optional<QDateTime> fixed) {
    fixedNow() = std::move(fixed);
}

} // namespace orvanta

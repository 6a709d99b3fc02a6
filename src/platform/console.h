#pragma once

#include <QString>

#include <functional>

namespace orvanta {

// Plain console lines without levels or time stamps; there is no log file.
void console(const QString& line);

using ConsoleSink = std::function<void(const QString&)>;
// Replaces where console lines go (tests capture them); an empty sink restores stdout.
void setConsoleSink(ConsoleSink sink);

} // namespace orvanta

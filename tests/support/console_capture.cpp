/*
 * Gathers console output in a list through a sink that the constructor installs and the destructor
 * replaces with an empty one.
 */
#include "support/console_capture.h"

#include "platform/console.h"

namespace orvanta::test {

ConsoleCapture::ConsoleCapture() {
    setConsoleSink([this](const QString& line) { m_lines.append(line); });
}

ConsoleCapture::~ConsoleCapture() {
    // The sink captured this, so it has to go before m_lines does.
    setConsoleSink({});
}

bool ConsoleCapture::hasLineStartingWith(const QString& prefix) const {
    for (const QString& line : m_lines)
        if (line.startsWith(prefix))
            return true;
    return false;
}

} // namespace orvanta::test

#include "platform/console.h"

#include <cstdio>
#include <mutex>

namespace orvanta {

namespace {
ConsoleSink& sink() {
    static ConsoleSink s;
    return s;
}

// Work behind the window writes lines too: one line at a time.
std::mutex& lineLock() {
    static std::mutex lock;
    return lock;
}
} // namespace

void console(const QString& line) {
    const std::lock_guard<std::mutex> hold(lineLock());
    if (sink()) {
        sink()(line);
        return;
    }
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void setConsoleSink(ConsoleSink s) {
    const std::lock_guard<std::mutex> hold(lineLock());
    sink() = std::move(s);
}

} // namespace orvanta

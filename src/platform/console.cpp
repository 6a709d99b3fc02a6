#include "platform/console.h"

#include <cstdio>

namespace orvanta {

namespace {
ConsoleSink& sink() {
    static ConsoleSink s;
    return s;
}
} // namespace

void console(const QString& line) {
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
    sink() = std::move(s);
}

} // namespace orvanta

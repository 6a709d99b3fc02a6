/*
 * Turns the address text of a receipt printer into a checked value, and that value back into words
 * for messages. parse() picks the form by the URL's scheme and fills in that form's fields, giving
 * nothing as soon as a part is missing or out of place. place() then reads the fields that belong
 * to the kind. Fields of the other kinds keep the defaults from the header.
 */
#include "platform/printer_address.h"

#include <QUrl>
#include <QUrlQuery>

namespace orvanta {

namespace {

// The speeds serial receipt printers are set to.
bool isBaudRate(int baud) {
    for (int rate : {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200})
        if (baud == rate)
            return true;
    return false;
}

} // namespace

std::optional<PrinterAddress> PrinterAddress::parse(const QString& text) {
    // StrictMode refuses malformed text instead of repairing it.
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || text.trimmed().isEmpty())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    PrinterAddress address;
    if (scheme == QLatin1String("tcp")) {
        if (url.host().isEmpty() || url.port() < 1 || !url.path().isEmpty() || url.hasQuery() ||
            !url.userInfo().isEmpty())
            return std::nullopt;
        address.m_kind = Kind::Tcp;
        address.m_host = url.host();
        address.m_port = static_cast<quint16>(url.port());
        return address;
    }
    if (scheme == QLatin1String("file") || scheme == QLatin1String("serial")) {
        if (!url.host().isEmpty() || !url.path().startsWith(QLatin1Char('/')) ||
            url.path().endsWith(QLatin1Char('/')))
            return std::nullopt;
        address.m_path = url.path();
        if (scheme == QLatin1String("file")) {
            if (url.hasQuery())
                return std::nullopt;
            address.m_kind = Kind::File;
            return address;
        }
        address.m_kind = Kind::Serial;
        const QUrlQuery query(url);
        // Without a query the header's 9600 stays; when baud is given twice, the last value wins.
        for (const auto& [key, value] : query.queryItems()) {
            bool ok = false;
            const int baud = value.toInt(&ok);
            if (key != QLatin1String("baud") || !ok || !isBaudRate(baud))
                return std::nullopt;
            address.m_baud = baud;
        }
        return address;
    }
    if (scheme == QLatin1String("cups")) {
        // The queue is the URL's host part: CUPS names are letters, digits, "-" and "_".
        const QString queue = url.host(QUrl::FullyDecoded);
        if (queue.isEmpty() || (!url.path().isEmpty() && url.path() != QLatin1String("/")) ||
            url.port() != -1 || url.hasQuery())
            return std::nullopt;
        address.m_kind = Kind::Cups;
        // QUrl lower-cases hosts; a queue keeps the case it was typed in.
        const int start = text.trimmed().indexOf(QStringLiteral("://")) + 3;
        address.m_queue = text.trimmed().mid(start, queue.size());
        return address;
    }
    return std::nullopt;
}

QString PrinterAddress::examples() {
    return QStringLiteral("tcp://192.168.1.50:9100 (network printer)\n"
                          "file:///dev/usb/lp0 (USB printer)\n"
                          "serial:///dev/ttyUSB0?baud=9600 (serial printer)\n"
                          "cups://Receipt (raw CUPS queue)");
}

QString PrinterAddress::place() const {
    switch (m_kind) {
    case Kind::Tcp:
        return m_host + QLatin1Char(':') + QString::number(m_port);
    case Kind::File:
    case Kind::Serial:
        return m_path;
    case Kind::Cups:
        return QStringLiteral("CUPS queue ") + m_queue;
    }
    return {};
}

} // namespace orvanta

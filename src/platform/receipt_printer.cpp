/*
 * Delivers a receipt's bytes over one of four transports and reports the outcome as text. send()
 * picks the helper by the address's kind; the helper opens its connection, writes, and closes it
 * on return, so nothing is kept open between receipts. An empty string means success, any other is
 * a sentence ready to show. Over TCP, serial and a polled device the write time-out covers one
 * wait and not the whole receipt, so a slow printer that keeps taking data is not cut off.
 */
#include "platform/receipt_printer.h"

#include <QSerialPort>
#include <QTcpSocket>

#include <cups/cups.h>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#else
#include <QFile>
#endif

#include <memory>

namespace orvanta {

namespace {

QString stalled(const PrinterAddress& address) {
    return QStringLiteral("Receipt printer at %1 stopped taking data: check the paper and the "
                          "cable")
        .arg(address.place());
}

// A printer is sent little at a time: with a small send buffer a printer
// that stops reading (paper out, cable pulled) shows as a stalled write
// instead of vanishing into the system's buffers.
constexpr int kSendBuffer = 16 * 1024;

QString sendTcp(const PrinterAddress& address, const QByteArray& bytes,
                const ReceiptPrinter::Timeouts& timeouts) {
    QTcpSocket socket;
    socket.connectToHost(address.host(), address.port(), QIODevice::WriteOnly);
    if (!socket.waitForConnected(timeouts.connectMs))
        return QStringLiteral("Receipt printer not reachable at ") + address.place();
    socket.setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, kSendBuffer);
    socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // Sends 16384 bytes at a time: a receipt of 40000 bytes goes out as 16384, 16384 and 7232.
    for (qsizetype sent = 0; sent < bytes.size();) {
        const qsizetype chunk = std::min<qsizetype>(kSendBuffer, bytes.size() - sent);
        if (socket.write(bytes.constData() + sent, chunk) != chunk)
            return QStringLiteral("Receipt printer at %1 closed the connection")
                .arg(address.place());
        sent += chunk;
        // Drains this chunk before the next is queued. When a wait fails, the state tells the
        // cause: still connected means the printer stopped reading, otherwise the connection is
        // gone.
        while (socket.bytesToWrite() > 0) {
            if (!socket.waitForBytesWritten(timeouts.writeMs))
                return socket.state() == QAbstractSocket::ConnectedState
                           ? stalled(address)
                           : QStringLiteral("Receipt printer at %1 closed the connection")
                                 .arg(address.place());
        }
    }
    socket.disconnectFromHost();
    // disconnectFromHost() may already have finished; waiting makes sense only while the socket is
    // still closing.
    if (socket.state() != QAbstractSocket::UnconnectedState)
        socket.waitForDisconnected(timeouts.writeMs);
    return {};
}

QString sendFile(const PrinterAddress& address, const QByteArray& bytes,
                 const ReceiptPrinter::Timeouts& timeouts) {
#ifdef Q_OS_UNIX
    // Non-blocking, so a printer that stops taking data cannot hold the write forever.
    const int fd = ::open(address.path().toLocal8Bit().constData(),
                          O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_APPEND);
    if (fd < 0)
        return QStringLiteral("Receipt printer %1 cannot be opened: %2")
            .arg(address.place(), QString::fromLocal8Bit(std::strerror(errno)));
    // Closes the descriptor on each return below. It is made after the check for a failed open, so
    // it never holds a negative descriptor.
    const std::unique_ptr<int, void (*)(int*)> closer(new int(fd), [](int* f) {
        ::close(*f);
        delete f;
    });
    for (qsizetype sent = 0; sent < bytes.size();) {
        const ssize_t written = ::write(fd, bytes.constData() + sent, bytes.size() - sent);
        // write() may take only part of the data: after 100 of 300 bytes the next round offers the
        // remaining 200.
        if (written > 0) {
            sent += written;
            continue;
        }
        // A full device (EAGAIN, EWOULDBLOCK) or an interrupted call is no failure; those fall
        // through to the wait.
        if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            return QStringLiteral("Receipt printer %1 failed: %2")
                .arg(address.place(), QString::fromLocal8Bit(std::strerror(errno)));
        pollfd wait{fd, POLLOUT, 0};
        // poll() returns 0 when the time runs out and -1 on an error; both end the receipt as a
        // stall.
        if (::poll(&wait, 1, timeouts.writeMs) <= 0)
            return stalled(address);
    }
    return {};
#else
    QFile device(address.path());
    if (!device.open(QIODevice::WriteOnly | QIODevice::Append))
        return QStringLiteral("Receipt printer %1 cannot be opened: %2")
            .arg(address.place(), device.errorString());
    if (device.write(bytes) != bytes.size())
        return stalled(address);
    Q_UNUSED(timeouts);
    return {};
#endif
}

QString sendSerial(const PrinterAddress& address, const QByteArray& bytes,
                   const ReceiptPrinter::Timeouts& timeouts) {
    QSerialPort port(address.path());
    if (!port.open(QIODevice::WriteOnly))
        return QStringLiteral("Receipt printer %1 cannot be opened: %2")
            .arg(address.place(), port.errorString());
    port.setBaudRate(address.baud());
    port.setDataBits(QSerialPort::Data8);
    port.setParity(QSerialPort::NoParity);
    port.setStopBits(QSerialPort::OneStop);
    // With hardware flow control the printer can hold the data back over the control lines, which
    // then shows as a time-out in the loop below.
    port.setFlowControl(QSerialPort::HardwareControl);
    if (port.write(bytes) != bytes.size())
        return stalled(address);
    // write() only queues the bytes, so the port must stay open until the queue is empty.
    while (port.bytesToWrite() > 0)
        if (!port.waitForBytesWritten(timeouts.writeMs))
            return stalled(address);
    return {};
}

QString sendCups(const PrinterAddress& address, const QByteArray& bytes,
                 const ReceiptPrinter::Timeouts& timeouts) {
    // The deleter closes the connection on each return; unique_ptr does not call it for a null
    // pointer.
    const std::unique_ptr<http_t, void (*)(http_t*)> http(
        httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                     timeouts.connectMs, nullptr),
        httpClose);
    if (!http)
        return QStringLiteral("Receipt printer not reachable: the print service (CUPS) "
                              "is not running");
    // CUPS takes seconds as a double: 5000 ms becomes 5.0.
    httpSetTimeout(http.get(), timeouts.writeMs / 1000.0, nullptr, nullptr);
    const QByteArray queue = address.queue().toUtf8();
    // Reads the last CUPS error, so it has to be called straight after the request that failed.
    auto refused = [&address] {
        return QStringLiteral("Receipt printer %1 refused the receipt: %2")
            .arg(address.place(), QString::fromUtf8(cupsLastErrorString()));
    };
    // CUPS job numbers start above 0; 0 means that no job was created.
    const int job = cupsCreateJob(http.get(), queue.constData(), "Receipt", 0, nullptr);
    if (job == 0)
        return refused();
    // The three steps must run in this order, and || stops at the first that fails. The raw format
    // passes the printer's own commands through without conversion.
    if (cupsStartDocument(http.get(), queue.constData(), job, "Receipt", CUPS_FORMAT_RAW, 1) !=
            HTTP_STATUS_CONTINUE ||
        cupsWriteRequestData(http.get(), bytes.constData(), static_cast<size_t>(bytes.size())) !=
            HTTP_STATUS_CONTINUE ||
        cupsFinishDocument(http.get(), queue.constData()) != IPP_STATUS_OK)
        return refused();
    return {};
}

} // namespace

QString ReceiptPrinter::send(const PrinterAddress& address, const QByteArray& bytes,
                             const Timeouts& timeouts) {
    switch (address.kind()) {
    case PrinterAddress::Kind::Tcp:
        return sendTcp(address, bytes, timeouts);
    case PrinterAddress::Kind::File:
        return sendFile(address, bytes, timeouts);
    case PrinterAddress::Kind::Serial:
        return sendSerial(address, bytes, timeouts);
    case PrinterAddress::Kind::Cups:
        return sendCups(address, bytes, timeouts);
    }
    return {};
}

} // namespace orvanta

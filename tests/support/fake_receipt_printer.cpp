/*
 * Runs a real TCP server on loopback and keeps what each connection sent as one job. The
 * constructor binds and listens before it starts the thread, so a client can connect as soon as
 * the object exists. serve() then polls, accepts and reads until the destructor sets m_stop. The
 * job list is shared with the test's thread under m_mutex, and a job joins it only when its
 * connection ends.
 */
#include "support/fake_receipt_printer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <vector>

namespace orvanta::test {

FakeReceiptPrinter::FakeReceiptPrinter(Mode mode, quint16 port) : m_mode(mode) {
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listener < 0)
        throw std::runtime_error("no socket for the fake printer");
    // A small receive window, as a printer's buffer is: one that stops reading
    // soon stops the sender too. Accepted connections inherit it.
    const int small = 4096;
    ::setsockopt(m_listener, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    const int reuse = 1;
    ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    // getsockname writes the bound address back into `address`, so after a request for port 0
    // m_port holds the port the system picked.
    socklen_t length = sizeof address;
    if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listener, 4) != 0 ||
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(m_listener);
        throw std::runtime_error("the fake printer cannot listen");
    }
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { serve(); });
}

FakeReceiptPrinter::~FakeReceiptPrinter() {
    // serve() sees the flag after at most one 20 ms poll. The listener is closed after the join
    // because the thread polls it until then.
    m_stop = true;
    m_thread.join();
    ::close(m_listener);
}

QString FakeReceiptPrinter::url() const {
    return QStringLiteral("tcp://127.0.0.1:%1").arg(m_port);
}

QList<QByteArray> FakeReceiptPrinter::jobs() const {
    const std::lock_guard lock(m_mutex);
    return m_jobs;
}

bool FakeReceiptPrinter::waitForJobs(int count, int milliseconds) const {
    const QDeadlineTimer deadline(milliseconds);
    while (jobs().size() < count) {
        if (deadline.hasExpired())
            return false;
        // Handling events lets a sender that lives on this thread get its bytes out while we wait.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    return true;
}

void FakeReceiptPrinter::serve() {
    struct Connection {
        int fd;
        QByteArray bytes;
    };
    std::vector<Connection> open;
    while (!m_stop) {
        std::vector<pollfd> waits{{m_listener, POLLIN, 0}};
        if (m_mode == Mode::Records)
            for (const Connection& c : open)
                waits.push_back({c.fd, POLLIN, 0});
        if (::poll(waits.data(), waits.size(), 20) <= 0)
            continue;
        if (waits[0].revents & POLLIN) {
            const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) {
                open.push_back({fd, {}});
                ++m_connections;
            }
        }
        // waits[i] belongs to open[i - 1]. A connection accepted just above lies past the end of
        // waits and is first polled next round.
        for (size_t i = 1; i < waits.size(); ++i) {
            if (!(waits[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            Connection& c = open[i - 1];
            char buffer[4096];
            const ssize_t got = ::read(c.fd, buffer, sizeof buffer);
            if (got > 0) {
                c.bytes.append(buffer, got);
                continue;
            }
            ::close(c.fd);
            {
                const std::lock_guard lock(m_mutex);
                m_jobs.append(c.bytes);
            }
            // Only marked here, since erasing inside the loop would shift the pairing of waits and
            // open.
            c.fd = -1;
        }
        std::erase_if(open, [](const Connection& c) { return c.fd < 0; });
    }
    for (const Connection& c : open)
        ::close(c.fd);
}

} // namespace orvanta::test

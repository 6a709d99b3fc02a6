#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <mutex>
#include <thread>

namespace orvanta::test {

// A receipt printer's raw port on 127.0.0.1: a real TCP server on a thread of
// its own that records the bytes of each connection as one job, or, as a
// printer out of paper, accepts connections and never reads from them.
class FakeReceiptPrinter {
public:
    enum class Mode { Records, NeverReads };

    // `port` 0 takes any free port.
    explicit FakeReceiptPrinter(Mode mode = Mode::Records, quint16 port = 0);
    ~FakeReceiptPrinter();
    FakeReceiptPrinter(const FakeReceiptPrinter&) = delete;
    FakeReceiptPrinter& operator=(const FakeReceiptPrinter&) = delete;

    quint16 port() const { return m_port; }
    // "tcp://127.0.0.1:<port>", as the settings name the printer.
    QString url() const;
    // The jobs whose connection has closed, in order.
    QList<QByteArray> jobs() const;
    // The connections accepted so far.
    int connections() const { return m_connections; }
    // Waits, handling the program's events, until `count` jobs have arrived;
    // false when `milliseconds` pass first.
    bool waitForJobs(int count, int milliseconds = 10000) const;

private:
    void serve();

    Mode m_mode;
    int m_listener = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_connections{0};
    mutable std::mutex m_mutex;
    QList<QByteArray> m_jobs;
    std::thread m_thread;
};

} // namespace orvanta::test

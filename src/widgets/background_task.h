#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace orvanta {

// Runs one piece of work on a thread of its own while the window stays in use,
// and reports its progress and its end on the window's thread. Whatever the
// work throws is caught on its thread; it hands results back through what it
// captures. Destroying the task asks the work to stop and waits for it.
class BackgroundTask : public QObject {
    Q_OBJECT
public:
    // Called on the work's thread: what it is doing and how far (percent, or
    // -1 while unknown). Answers false once the work should stop.
    using Report = std::function<bool(const QString& step, int percent)>;
    using Work = std::function<void(const Report& report)>;

    BackgroundTask(Work work, QObject* parent = nullptr);
    ~BackgroundTask() override;

    void start();
    bool isFinished() const { return m_finished; }

signals:
    void progressed(const QString& step, int percent);
    // Emitted once, on the window's thread, after the work has returned.
    void finished();

private:
    Work m_work;
    std::thread m_thread;
    std::shared_ptr<std::atomic_bool> m_stop = std::make_shared<std::atomic_bool>(false);
    bool m_finished = false;
};

} // namespace orvanta

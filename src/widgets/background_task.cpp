/*
 * Runs the work on a std::thread and posts its progress and end back as queued calls, so the
 * signals are emitted on the task's own thread.
 */
#include "widgets/background_task.h"

#include "platform/console.h"

#include <QMetaObject>
#include <QPointer>

namespace orvanta {

BackgroundTask::BackgroundTask(Work work, QObject* parent)
    : QObject(parent), m_work(std::move(work)) {}

// The flag has to be set before the join, or the join would wait for the work's full length.
BackgroundTask::~BackgroundTask() {
    *m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

// Call it once per task: assigning over a thread that is still joinable terminates the program.
void BackgroundTask::start() {
    QPointer<BackgroundTask> self(this);
    m_thread = std::thread([this, self, stop = m_stop] {
        // Lies below -1, the value for unknown, so even a first report of an empty step at -1 is
        // sent.
        int lastPercent = -2;
        QString lastStep;
        const Report report = [&](const QString& step, int percent) {
            // Only changes travel to the window, a few hundred at most.
            if (step != lastStep || percent != lastPercent) {
                lastStep = step;
                lastPercent = percent;
                QMetaObject::invokeMethod(
                    this,
                    [self, step, percent] {
                        if (self)
                            emit self->progressed(step, percent);
                    },
                    Qt::QueuedConnection);
            }
            return !*stop;
        };
        try {
            m_work(report);
        } catch (const std::exception& e) {
            console(QStringLiteral("Background work failed: ") + QString::fromUtf8(e.what()));
        } catch (...) {
            console(QStringLiteral("Background work failed"));
        }
        QMetaObject::invokeMethod(
            this,
            [self] {
                if (!self)
                    return;
                self->m_finished = true;
                emit self->finished();
            },
            Qt::QueuedConnection);
    });
}

} // namespace orvanta

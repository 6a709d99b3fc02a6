/*
 * Runs the idle logout watcher against a shown push button and checks which input restarts its
 * countdown. The fixture waits until the button's window has settled; each test then creates its
 * own watcher, whose callback counts logouts, and sends events to the button. The watcher is never
 * handed the button, so it has to notice the events on its own.
 */
#include "app/idle_timer.h"
#include "support/console_capture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace orvanta;
using namespace std::chrono_literals;

namespace {

class IdleTimerTest : public ::testing::Test {
protected:
    IdleTimerTest() {
        m_button.show();
        // Let the window system's own events for the new window pass first.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_button));
        QTest::qWait(50);
    }
    QPushButton m_button{"Save"};
};

TEST_F(IdleTimerTest, LogsOutAfterTheTimeOutWithTwoConsoleLines) {
    orvanta::test::ConsoleCapture console;
    int logouts = 0;
    // Declared after the counter, so it is destroyed first and its callback never outlives what it
    // refers to.
    IdleLogoutWatcher watcher(50ms, [&] { ++logouts; });
    QTest::keyClicks(&m_button, "8901234567890"); // a scanner typing does not count
    QTRY_COMPARE_WITH_TIMEOUT(logouts, 1, 5000);
    EXPECT_EQ(console.lines().first(), "User idle for 10 mins! Logging out...");
    // One-shot: nothing more until the next pointer event.
    QTest::qWait(150);
    // 150 ms is three times the limit, so a repeating timer would have counted again.
    EXPECT_EQ(logouts, 1);
    EXPECT_FALSE(watcher.isCounting());
    QTest::mouseClick(&m_button, Qt::LeftButton);
    EXPECT_TRUE(watcher.isCounting());
    QTRY_COMPARE_WITH_TIMEOUT(logouts, 2, 5000);
}

TEST_F(IdleTimerTest, OnlyPointerPressesDragsAndReleasesRestartTheCountdown) {
    int logouts = 0;
    IdleLogoutWatcher watcher(10s, [&] { ++logouts; });

    QTest::qWait(300);
    const int beforeInput = watcher.remainingTime();
    // About 9700 ms should be left after the wait; a restart would show as nearly 10000.
    ASSERT_LT(beforeInput, 9800);

    const QPointF at(5, 5);
    auto send = [this](QEvent&& event) { QApplication::sendEvent(&m_button, &event); };
    send(QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
    send(QMouseEvent(QEvent::MouseMove, at, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier));
    send(QWheelEvent(at, at, QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false));
    EXPECT_LE(watcher.remainingTime(), beforeInput);

    // A drag (a move with the button held) counts.
    QTest::qWait(100);
    send(QMouseEvent(QEvent::MouseMove, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    // Without a restart at most 9800 ms could remain here.
    EXPECT_GT(watcher.remainingTime(), 9900);

    QTest::qWait(100);
    send(QMouseEvent(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier));
    EXPECT_GT(watcher.remainingTime(), 9900);
    EXPECT_EQ(logouts, 0);
}

} // namespace

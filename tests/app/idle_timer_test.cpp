#include "app/idle_timer.h"
#include "support/console_capture.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace orvanta;
using namespace std::chrono_literals;

namespace {

class IdleTimerTest : public ::testing::Test {
protected:
    IdleTimerTest() { m_button.show(); }
    QPushButton m_button{"Save"};
};

TEST_F(IdleTimerTest, LogsOutAfterTheTimeOutWithTwoConsoleLines) {
    orvanta::test::ConsoleCapture console;
    int logouts = 0;
    IdleLogoutWatcher watcher(50ms, [&] { ++logouts; });
    QTest::keyClicks(&m_button, "8901234567890"); // a scanner typing does not count
    QTRY_COMPARE_WITH_TIMEOUT(logouts, 1, 5000);
    EXPECT_EQ(console.lines().first(), "User idle for 10 mins! Logging out...");
    // One-shot: nothing more until the next pointer event.
    QTest::qWait(150);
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
    ASSERT_LT(beforeInput, 9800);

    QTest::keyClicks(&m_button, "abc");
    QTest::mouseMove(&m_button, QPoint(5, 5)); // hover
    EXPECT_LE(watcher.remainingTime(), beforeInput);

    QTest::mouseClick(&m_button, Qt::LeftButton);
    EXPECT_GT(watcher.remainingTime(), 9900);
    EXPECT_EQ(logouts, 0);
}

} // namespace

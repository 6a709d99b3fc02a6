/*
 * Checks that an exception thrown in an event handler does not escape event delivery: the failure
 * goes to the console and into a dialog, and the event loop carries on. The receiver throws when
 * it gets a user event, which the test sends directly.
 */
#include "app/orvanta_application.h"
#include "db/db_error.h"
#include "support/console_capture.h"
#include "widgets/message_dialog.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// An event handler that fails as a database read behind a control might.
class FailingReceiver : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User)
            throw orvanta::DbError(QStringLiteral("database disk image is malformed"),
                                   orvanta::DbError::Cause::Damaged);
        return QObject::event(e);
    }
};

TEST(OrvantaApplicationTest, AFailureEscapingAHandlerIsShownAndTheProgramGoesOn) {
    orvanta::test::ConsoleCapture console;
    FailingReceiver receiver;
    QEvent event(QEvent::User);
    // sendEvent() delivers through the running application's notify() before it returns, so an
    // uncaught exception would surface right here.
    EXPECT_NO_THROW(QCoreApplication::sendEvent(&receiver, &event));
    EXPECT_TRUE(console.contains("Something went wrong: database disk image is malformed"));
    orvanta::MessageDialog* shown = nullptr;
    // Searches the top-level windows while events run, so the dialog may also appear a little
    // later.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<orvanta::MessageDialog*>(w); d && d->isVisible())
                shown = d;
        return shown != nullptr;
    }));
    EXPECT_EQ(shown->message(), "Something went wrong: database disk image is malformed");
    shown->close();
    // The event loop still runs.
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return ran; }));
}

} // namespace

/*
 * Catches exceptions that leave an event handler, logs them at once and queues a message for the
 * user. The event that failed is reported as not handled, and the event loop goes on.
 */
#include "app/orvanta_application.h"

#include "db/db_error.h"
#include "platform/console.h"
#include "widgets/message_dialog.h"

#include <QTimer>

namespace orvanta {

namespace {
void tellTheUser(const QString& what) {
    const QString text = QStringLiteral("Something went wrong: ") + what;
    console(text);
    // Shown from the event loop, not from inside the handler that failed.
    QTimer::singleShot(0, qApp, [text] {
        // Looked up when the message is shown, since the active window may have changed or closed
        // since the failure.
        QWidget* over = QApplication::activeWindow();
        MessageDialog::showMessage(over, QStringLiteral("Orvanta"), text);
    });
}
} // namespace

OrvantaApplication::OrvantaApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool OrvantaApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        tellTheUser(errorText(e));
    } catch (...) {
        tellTheUser(QStringLiteral("an unknown error"));
    }
    return false;
}

} // namespace orvanta

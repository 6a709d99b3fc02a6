#pragma once

#include <QApplication>

namespace orvanta {

// The application object. Screens handle their own failures; should one still
// escape from an event handler, it ends here instead of ending the program: it
// is written to the console, the user is told "Something went wrong: …" and
// the program keeps running.
class OrvantaApplication : public QApplication {
    Q_OBJECT
public:
    OrvantaApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace orvanta

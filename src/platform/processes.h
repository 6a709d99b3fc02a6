#pragma once

#include <QtGlobal>

namespace orvanta {

// What the program needs to know about other processes.
class Processes {
public:
    // Whether a process with this id is running (an ended one, or one that
    // never was, is not).
    static bool isRunning(qint64 pid);
};

} // namespace orvanta

#pragma once

#include "widgets/message_bar.h"

#include <QWidget>

namespace orvanta::test {

// The last message any message bar of the screen showed, or an empty text.
inline QString shownMessage(QWidget* screen) {
    QString last;
    for (auto* bar : screen->findChildren<MessageBar*>())
        if (!bar->lastMessage().isEmpty())
            last = bar->lastMessage();
    return last;
}

} // namespace orvanta::test

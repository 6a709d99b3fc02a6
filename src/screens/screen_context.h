#pragma once

#include "db/signed_in_user.h"

#include <QString>

#include <functional>

class QWidget;

namespace orvanta {

class DBHelper;

// What the workspace hands a screen it opens in a page window.
struct ScreenContext {
    DBHelper& db;
    SignedInUser user;
    // Closes the screen's own window; empty when the screen cannot be closed.
    std::function<void()> close;
    // Company screen: called after every save.
    std::function<void()> companySaved;
    // Opens a further window (an invoice's details) under its key and title, or
    // brings it forward when open; `build` makes its screen given its close action.
    using BuildWindow = std::function<QWidget*(std::function<void()> close)>;
    std::function<void(const QString& key, const QString& title, BuildWindow build)> openWindow =
        {};
};

} // namespace orvanta

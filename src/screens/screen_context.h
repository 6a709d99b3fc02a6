#pragma once

#include "db/signed_in_user.h"

#include <functional>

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
};

} // namespace orvanta

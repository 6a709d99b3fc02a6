#pragma once

#include "screens/screen_context.h"

#include <QStringList>

class QWidget;

namespace orvanta {

// The screens the workspace can open, by page key. Keys without a screen are
// left out of the menu and the quick-access panel.
bool hasScreen(const QString& key);
// Every key that has a screen.
QStringList screenKeys();
// The screen of a key inside its shortcut wrapper, or nullptr.
QWidget* createScreen(const QString& key, const ScreenContext& context);

} // namespace orvanta

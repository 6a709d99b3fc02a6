#pragma once

#include <functional>

class QDialog;
class QWidget;

namespace orvanta {

// Marks a field whose text only finds something (a search, a scan): what is
// typed there is never work to keep.
void markTransientInput(QWidget* field);

// True when a text field of the screen's own window (its dialogs aside) holds
// text the user typed since the screen last filled or cleared it.
bool hasUnsavedTyping(const QWidget* screen);

// Asks whether to discard unsaved work: "Discard" runs `discard`, "Keep
// editing" (and Escape) leaves everything as it is.
QDialog* askToDiscard(QWidget* parent, std::function<void()> discard);

} // namespace orvanta

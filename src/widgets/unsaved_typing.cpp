/*
 * Decides whether leaving a screen would lose typed text, by going through its line edits and
 * plain text edits and stopping at the first that counts, and puts the question to the user. A
 * field opts out through a dynamic property set on the widget itself.
 */
#include "widgets/unsaved_typing.h"

#include "widgets/confirm_dialog.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVariant>

namespace orvanta {

namespace {
constexpr char kTransient[] = "transientInput";

bool counts(const QWidget* field, const QWidget* screen) {
    // findChildren also reaches into dialogs parented to the screen; those are windows of their
    // own, so comparing windows drops them. A field never marked answers an invalid QVariant,
    // which reads as false.
    return field->window() == screen->window() && field->isEnabled() &&
           !field->property(kTransient).toBool();
}
} // namespace

void markTransientInput(QWidget* field) {
    field->setProperty(kTransient, true);
}

bool hasUnsavedTyping(const QWidget* screen) {
    // A screen's own setText() clears the modified flag, so only the user's
    // keystrokes count; a field emptied again holds nothing to lose.
    for (const QLineEdit* line : screen->findChildren<QLineEdit*>())
        if (line->isModified() && !line->isReadOnly() && !line->text().isEmpty() &&
            counts(line, screen))
            return true;
    for (const QPlainTextEdit* text : screen->findChildren<QPlainTextEdit*>())
        if (text->document()->isModified() && !text->isReadOnly() &&
            !text->toPlainText().isEmpty() && counts(text, screen))
            return true;
    return false;
}

QDialog* askToDiscard(QWidget* parent, std::function<void()> discard) {
    return ConfirmDialog::ask(parent, QStringLiteral("Unsaved changes"),
                              QStringLiteral("Discard what you typed in this window?"),
                              QStringLiteral("Discard"), std::move(discard),
                              QStringLiteral("Keep editing"));
}

} // namespace orvanta

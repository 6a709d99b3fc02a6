#pragma once

#include <QFrame>
#include <QLineEdit>

#include "db/db_row.h"

#include <functional>
#include <optional>

class QHBoxLayout;
class QPushButton;

namespace orvanta {

// A white card for a form or a list.
QFrame* makeCard(QWidget* parent);

// A search field labelled as given, optionally with a clear button.
QLineEdit* makeSearchField(const QString& label, bool clearButton, QWidget* parent);

// A button with text and tooltip, and a minimum width. Its accessible name is
// its text, and follows the text when it changes.
QPushButton* makeButton(const QString& text, QWidget* parent, bool primary = false);

// Tab moves through `order`, skipping disabled or hidden entries, and stays on the
// last entry (or wraps to the first); other keys behave as usual.
void setFocusOrder(QWidget* owner, const QList<QWidget*>& order, bool wrap = false);

// The Close button of a screen that may be shown as a dialog: close the dialog
// with `dialogResult`, otherwise run the close action.
void closeScreen(QWidget* screen, bool dialogResult, const std::function<void()>& close);

// The buttons under a form: Close at the left, the others at the right.
QHBoxLayout* formButtons(QPushButton* close, const QList<QPushButton*>& right);

// The list half of a master screen: a card holding the search field over the list.
QFrame* makeListCard(QWidget* parent, QLineEdit* search, QWidget* list);

// A master screen's layout: the form card over the list card, which takes the
// remaining height.
void stackFormOverList(QWidget* screen, QWidget* form, QWidget* listCard);

// The rows in which any of the columns contains the text, case ignored.
DbRows rowsContaining(const DbRows& rows, const QStringList& columns, const QString& text);

// A row's text value, "" for null.
QString textOf(const DbRow& row, const QString& column);
// A row's text value, "N/A" for null.
QString textOrNotAvailable(const DbRow& row, const QString& column);

} // namespace orvanta

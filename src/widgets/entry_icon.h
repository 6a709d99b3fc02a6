#pragma once

#include <QIcon>
#include <QString>

namespace orvanta {

// A round badge with the label's initials, coloured per label, for menu
// entries and quick-access icons.
QIcon entryIcon(const QString& label, int size = 40);

// A small calendar for date fields.
QIcon calendarIcon(int size = 20);

// The power symbol of the logout controls.
QIcon powerIcon(const QColor& colour, int size = 22);

} // namespace orvanta

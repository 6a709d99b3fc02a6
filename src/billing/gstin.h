#pragma once

#include <QChar>
#include <QString>

namespace orvanta {

// A GSTIN: two digits of state code (01–38, 97 or 99), the holder's PAN (five
// letters, four digits, a letter), the registration's number (a digit or
// letter), a letter or digit (Z by default) and the check character.

// What is wrong with a typed GSTIN in the shop's words, or an empty text when
// it is valid. Letters are taken in either case.
QString gstinProblem(const QString& gstin);

// The check character of the first fourteen characters: the mod-36 checksum
// (alternate characters weighted 1 and 2, each product's two base-36 digits
// added). A null QChar when they hold a character outside 0–9, A–Z.
QChar gstinCheckCharacter(const QString& firstFourteen);

// The state code a GSTIN begins with, when it names a state; empty otherwise.
QString gstinStateCode(const QString& gstin);

} // namespace orvanta

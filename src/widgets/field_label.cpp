/*
 * Cuts a label at its first asterisk and drops what follows, so "Name *" and "Name * (legal)" both
 * give "Name", required.
 */
#include "widgets/field_label.h"

namespace orvanta {

FieldLabel FieldLabel::parse(const QString& label) {
    const qsizetype star = label.indexOf(QLatin1Char('*'));
    if (star < 0)
        return {label, false};
    QString words = label.left(star);
    while (words.endsWith(QLatin1Char(' ')))
        words.chop(1);
    return {words, true};
}

} // namespace orvanta

/*
 * Makes periods from numbers or typed text; parse() checks the ranges, which month() and quarter()
 * take as given.
 */
#include "gst/gst_period.h"

#include <QLocale>
#include <QRegularExpression>

namespace orvanta {

GstPeriod GstPeriod::month(int year, int month) {
    const QDate first(year, month, 1);
    return {first, first.addMonths(1).addDays(-1),
            QStringLiteral("%1-%2")
                .arg(year, 4, 10, QLatin1Char('0'))
                .arg(month, 2, 10, QLatin1Char('0'))};
}

GstPeriod GstPeriod::quarter(int year, int quarter) {
    // Quarter 2 gives 3 * 1 + 1 = 4, so it runs from 1 April to 30 June.
    const QDate first(year, 3 * (quarter - 1) + 1, 1);
    return {first, first.addMonths(3).addDays(-1),
            QStringLiteral("%1-Q%2").arg(year, 4, 10, QLatin1Char('0')).arg(quarter)};
}

Result<GstPeriod> GstPeriod::parse(const QString& text) {
    // Group 2 captures a month and group 3 a quarter, and one of them is always empty. A small q
    // is accepted, but quarter() writes a capital Q, which isQuarter() looks for.
    static const QRegularExpression form(
        QStringLiteral("^(\\d{4})-(?:(0[1-9]|1[0-2])|[Qq]([1-4]))$"));
    const QRegularExpressionMatch match = form.match(text.trimmed());
    if (!match.hasMatch() || match.captured(1).toInt() < 2017)
        return std::unexpected(Failure{
            Failure::Kind::Refused,
            QStringLiteral("The period \"%1\" is not one: give a month as YYYY-MM or a quarter "
                           "as YYYY-Qn from 2017 on, for example 2026-01 or 2026-Q1.")
                .arg(text),
            {}});
    const int year = match.captured(1).toInt();
    if (!match.captured(2).isEmpty())
        return month(year, match.captured(2).toInt());
    return quarter(year, match.captured(3).toInt());
}

// The C locale keeps month names English on any system. A quarter lies within one calendar year,
// so the year is written once.
QString GstPeriod::inWords() const {
    const QLocale c = QLocale::c();
    if (!isQuarter())
        return c.toString(first, QStringLiteral("MMMM yyyy"));
    return c.toString(first, QStringLiteral("MMMM")) + QStringLiteral(" to ") +
           c.toString(last, QStringLiteral("MMMM yyyy"));
}

} // namespace orvanta

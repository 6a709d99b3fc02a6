#pragma once

#include "db/failure.h"

#include <QDate>
#include <QString>

namespace orvanta {

// A tax period a return is filed for: a month ("2026-01") or a calendar
// quarter ("2026-Q1" is January to March; a quarterly filer's April to June
// is "2026-Q2").
struct GstPeriod {
    QDate first;
    QDate last;
    QString text;

    // Refused with the forms it takes when the text is neither.
    static Result<GstPeriod> parse(const QString& text);
    static GstPeriod month(int year, int month);
    static GstPeriod quarter(int year, int quarter);

    // The first day after the period, for range reads of stored date-times.
    QDate end() const { return last.addDays(1); }
    bool isQuarter() const { return text.contains(QLatin1Char('Q')); }
    // "January 2026", "January to March 2026".
    QString inWords() const;
};

} // namespace orvanta

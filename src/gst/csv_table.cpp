/*
 * Turns a table into CSV bytes: the header and then each row go through appendLine, which quotes
 * every field as needed.
 */
#include "gst/csv_table.h"

namespace orvanta {

namespace {

void appendLine(QString& out, const QStringList& fields) {
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out += QLatin1Char(',');
        out += CsvTable::field(fields.at(i));
    }
    out += QStringLiteral("\r\n");
}

} // namespace

QString CsvTable::field(const QString& text) {
    static const QString special = QStringLiteral(",\"\r\n");
    bool quote = false;
    for (const QChar c : text)
        quote = quote || special.contains(c);
    if (!quote)
        return text;
    QString quoted = text;
    // The inner quotes are doubled before the outer pair is added, or that pair would be doubled
    // as well: 5" pipe becomes "5"" pipe".
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QByteArray CsvTable::bytes() const {
    QString out;
    appendLine(out, headers);
    for (const QStringList& row : rows)
        appendLine(out, row);
    return out.toUtf8();
}

} // namespace orvanta

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace orvanta {

// One CSV file: a header row and its rows, written as UTF-8 with CRLF line
// ends. A field holding a comma, a quote or a line break is quoted, its
// quotes doubled; every other text is written as it is, any script included.
struct CsvTable {
    QString name; // the file name without ".csv": "b2b", "hsn(b2c)"
    QStringList headers;
    QList<QStringList> rows;

    QByteArray bytes() const;
    static QString field(const QString& text);
};

} // namespace orvanta

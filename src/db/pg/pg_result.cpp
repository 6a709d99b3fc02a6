/*
 * Turns a libpq result, which carries its values as text, into the data layer's rows. rows() works
 * out the column names once, then converts each field by the type the server declares for its
 * column. The result owns the memory behind those texts while the rows hold copies, so they can
 * outlive it.
 */
#include "db/pg/pg_result.h"

#include "db/pg/pg_types.h"

#include <libpq-fe.h>

#include <cmath>
#include <limits>

namespace orvanta {

namespace {

using namespace PgTypes;

double toDouble(const char* text) {
    const QLatin1StringView value(text);
    if (value == QLatin1String("NaN"))
        return std::numeric_limits<double>::quiet_NaN();
    if (value == QLatin1String("Infinity"))
        return std::numeric_limits<double>::infinity();
    if (value == QLatin1String("-Infinity"))
        return -std::numeric_limits<double>::infinity();
    // QByteArray reads numbers in the C locale whatever the computer's own, which fits the
    // server's decimal point.
    return QByteArray(text).toDouble();
}

QVariant valueAt(const PGresult* result, int row, int column) {
    // Asked first because PQgetvalue answers an empty string for NULL, the same as for an empty
    // text.
    if (PQgetisnull(result, row, column))
        return QVariant();
    const char* text = PQgetvalue(result, row, column);
    const int length = PQgetlength(result, row, column);
    switch (PQftype(result, column)) {
    case kInt2:
    case kInt4:
    case kInt8:
    case kOid:
        return QVariant(QByteArray(text, length).toLongLong());
    case kBool:
        return QVariant(qint64(text[0] == 't' ? 1 : 0));
    case kFloat4:
    case kFloat8:
    case kNumeric:
        return QVariant(toDouble(text));
    case kBytea:
        // The session asks for the hex form: "\x" and two digits a byte.
        return QVariant(QByteArray::fromHex(QByteArray(text, length).mid(2)));
    default:
        return QVariant(QString::fromUtf8(text, length));
    }
}

} // namespace

void PgResult::Clear::operator()(PGresult* result) const {
    PQclear(result);
}

DbRows PgResult::rows() const {
    return rows([](const QString& name) { return name; });
}

DbRows PgResult::rows(const std::function<QString(const QString&)>& spelt) const {
    PGresult* result = m_result.get();
    if (!result)
        return {};
    const int columns = PQnfields(result);
    QStringList unique;
    QList<int> slotOfColumn;
    // For columns id, name, id the slots are 0, 1, 0, so a row of 7, "A", 9 becomes id 9 and name
    // "A". Names are compared after `spelt` has changed them.
    for (int i = 0; i < columns; ++i) {
        const QString name = spelt(QString::fromUtf8(PQfname(result, i)));
        qsizetype slot = unique.indexOf(name);
        if (slot < 0) {
            slot = unique.size();
            unique.append(name);
        }
        slotOfColumn.append(int(slot));
    }
    const int count = PQntuples(result);
    DbRows rows;
    rows.reserve(count);
    for (int row = 0; row < count; ++row) {
        QList<QVariant> values(unique.size());
        for (int i = 0; i < columns; ++i)
            values[slotOfColumn.at(i)] = valueAt(result, row, i);
        rows.append(DbRow(unique, std::move(values)));
    }
    return rows;
}

QString PgResult::commandTag() const {
    return m_result ? QString::fromUtf8(PQcmdStatus(m_result.get())) : QString();
}

qint64 PgResult::changedRows() const {
    // libpq gives an empty text for a command that counts no rows, and that reads as 0.
    return m_result ? QByteArray(PQcmdTuples(m_result.get())).toLongLong() : 0;
}

} // namespace orvanta

/*
 * Keeps a row's two parallel lists in step: a column's position in one is its value's position in
 * the other.
 */
#include "db/db_row.h"

namespace orvanta {

void DbRow::set(const QString& column, const QVariant& value) {
    const qsizetype index = indexOf(column);
    if (index >= 0) {
        m_values[index] = value;
        return;
    }
    m_columns.append(column);
    m_values.append(value);
}

QVariant DbRow::value(const QString& column) const {
    const qsizetype index = indexOf(column);
    return index >= 0 ? m_values.at(index) : QVariant();
}

} // namespace orvanta

#pragma once

#include <QList>
#include <QStringList>
#include <QVariant>

namespace orvanta {

// One result row: column name to value, in result order. Values keep SQLite's
// storage class: null (invalid QVariant), qint64, double, QString or QByteArray.
// When two result columns share a name the later one's value wins.
class DbRow {
public:
    DbRow() = default;
    // A row whose column names are already unique (a statement's result shape).
    DbRow(QStringList columns, QList<QVariant> values)
        : m_columns(std::move(columns)), m_values(std::move(values)) {}

    void set(const QString& column, const QVariant& value);
    // A missing column reads as null.
    QVariant value(const QString& column) const;
    bool contains(const QString& column) const { return indexOf(column) >= 0; }
    const QStringList& columns() const { return m_columns; }
    qsizetype size() const { return m_columns.size(); }
    bool operator==(const DbRow& other) const = default;

private:
    qsizetype indexOf(const QString& column) const { return m_columns.indexOf(column); }

    QStringList m_columns;
    QList<QVariant> m_values;
};

using DbRows = QList<DbRow>;

} // namespace orvanta

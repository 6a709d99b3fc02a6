#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

struct sqlite3;

namespace orvanta {

// The shape of a database as the program relies on it: its tables with their
// columns, and its indexes, views and triggers with their definitions.
class SchemaSnapshot {
public:
    static SchemaSnapshot read(sqlite3* db);

    // What this schema has that `reference` lacks, lacks that it has, or holds
    // in another form, each naming the object ("the trigger x is unknown");
    // empty when the two agree.
    QStringList differencesFrom(const SchemaSnapshot& reference) const;
    // The statements that make the indexes of `reference` this schema lacks.
    QStringList missingIndexes(const SchemaSnapshot& reference) const;

private:
    struct Object {
        QString type;
        QString name;
        QString statement;
        QString definition; // the statement with its white space folded
    };
    // Keyed by type and name, so a view never stands in for a table.
    QMap<QString, Object> m_objects;
    // Per table, column name to its declared form.
    QMap<QString, QMap<QString, QString>> m_columns;
};

} // namespace orvanta

/*
 * Reads the schema of an open database into maps and compares two such snapshots. Reading takes
 * two passes: first the objects listed in sqlite_master, then the columns of each table found. The
 * comparisons look objects up by type and name, and since the maps are sorted, their results come
 * out in a stable order.
 */
#include "db/schema_snapshot.h"

#include "db/statement.h"

namespace orvanta {

namespace {
// SQLite's own bookkeeping tables, written by SQLite alone.
bool isInternalTable(const QString& name) {
    // These tables appear once a database uses AUTOINCREMENT or has been analysed, so counting
    // them would make two files with the same schema differ.
    return name == QLatin1String("sqlite_sequence") ||
           name.startsWith(QLatin1String("sqlite_stat"));
}

QString key(const QString& type, const QString& name) {
    return type + QLatin1Char(' ') + name;
}
} // namespace

SchemaSnapshot SchemaSnapshot::read(sqlite3* db) {
    SchemaSnapshot snapshot;
    // Indexes SQLite makes for UNIQUE and PRIMARY KEY have no statement; they
    // follow from their table's columns.
    Statement objects(db, QStringLiteral("SELECT type, name, sql FROM sqlite_master "
                                         "WHERE sql IS NOT NULL ORDER BY type, name"));
    for (const DbRow& row : objects.readAll()) {
        const QString type = row.value(QStringLiteral("type")).toString();
        const QString name = row.value(QStringLiteral("name")).toString();
        if (type == QLatin1String("table") && isInternalTable(name))
            continue;
        const QString statement = row.value(QStringLiteral("sql")).toString();
        // The original statement is kept so that missingIndexes can hand it out to be run, while
        // the folded form lets definitions that differ just in line breaks or indentation compare
        // as equal.
        snapshot.m_objects.insert(key(type, name), {type, name, statement, statement.simplified()});
    }
    // Unlike table_info, table_xinfo also lists generated and hidden columns. The column's
    // position is not selected, so a different column order is no difference.
    Statement columns(db, QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk, hidden "
                                         "FROM pragma_table_xinfo(?)"));
    for (const Object& object : std::as_const(snapshot.m_objects)) {
        if (object.type != QLatin1String("table"))
            continue;
        QMap<QString, QString>& table = snapshot.m_columns[object.name];
        for (const DbRow& row : columns.readAll({object.name})) {
            const QString name = row.value(QStringLiteral("name")).toString();
            // A column declared INTEGER NOT NULL DEFAULT 0 outside the primary key becomes
            // "INTEGER|1|0|0|0"; without a default the third part is empty.
            table.insert(name, QStringLiteral("%1|%2|%3|%4|%5")
                                   .arg(row.value(QStringLiteral("type")).toString(),
                                        row.value(QStringLiteral("notnull")).toString(),
                                        row.value(QStringLiteral("dflt_value")).toString(),
                                        row.value(QStringLiteral("pk")).toString(),
                                        row.value(QStringLiteral("hidden")).toString()));
        }
        // SQLite accepts a new bound value only after a reset, and the next table's name is bound
        // to this same statement.
        columns.reset();
    }
    return snapshot;
}

// Matches by name alone: an index that exists with another definition is not returned here, but
// differencesFrom reports it as differing.
QStringList SchemaSnapshot::missingIndexes(const SchemaSnapshot& reference) const {
    QStringList statements;
    for (const Object& wanted : reference.m_objects)
        if (wanted.type == QLatin1String("index") &&
            !m_objects.contains(key(wanted.type, wanted.name)))
            statements.append(wanted.statement);
    return statements;
}

QStringList SchemaSnapshot::differencesFrom(const SchemaSnapshot& reference) const {
    QStringList found;
    for (const Object& object : m_objects)
        if (!reference.m_objects.contains(key(object.type, object.name)))
            found.append(QStringLiteral("the %1 %2 is unknown").arg(object.type, object.name));
    for (const Object& wanted : reference.m_objects) {
        const auto present = m_objects.constFind(key(wanted.type, wanted.name));
        if (present == m_objects.cend()) {
            found.append(QStringLiteral("the %1 %2 is missing").arg(wanted.type, wanted.name));
            // A missing table gives this one message; going on would also report each of its
            // columns as missing.
            continue;
        }
        if (wanted.type != QLatin1String("table")) {
            if (present->definition != wanted.definition)
                found.append(QStringLiteral("the %1 %2 differs").arg(wanted.type, wanted.name));
            continue;
        }
        // Tables are compared by their columns: the program writes and reads
        // those, and a file upgraded by an older version words the same
        // columns differently.
        const QMap<QString, QString> mine = m_columns.value(wanted.name);
        // Both maps are keyed by column name, so a renamed column shows up twice, as missing under
        // the reference's name and as unknown under its own.
        const QMap<QString, QString> theirs = reference.m_columns.value(wanted.name);
        for (auto column = theirs.cbegin(); column != theirs.cend(); ++column) {
            if (!mine.contains(column.key()))
                found.append(
                    QStringLiteral("the column %1.%2 is missing").arg(wanted.name, column.key()));
            else if (mine.value(column.key()) != column.value())
                found.append(
                    QStringLiteral("the column %1.%2 differs").arg(wanted.name, column.key()));
        }
        for (auto column = mine.cbegin(); column != mine.cend(); ++column)
            if (!theirs.contains(column.key()))
                found.append(
                    QStringLiteral("the column %1.%2 is unknown").arg(wanted.name, column.key()));
    }
    return found;
}

} // namespace orvanta

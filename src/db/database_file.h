#pragma once

#include "db/db_error.h"

#include <QByteArray>
#include <QDate>
#include <QString>

struct sqlite3;

namespace orvanta {

// Why the database file cannot be used; start-up shows it instead of the login
// screen. The file itself is never changed by finding this out.
class DatabaseProblem : public DbError {
public:
    enum class Kind { CannotCreate, CannotOpen, NotADatabase, Damaged, MissingTables, NotWritable };

    DatabaseProblem(Kind kind, const QString& path, const QString& whatIsWrong,
                    const QString& whatToDo);

    Kind kind() const { return m_kind; }
    const QString& path() const { return m_path; }
    const QString& whatIsWrong() const { return m_whatIsWrong; }
    const QString& whatToDo() const { return m_whatToDo; }
    // The whole text of the dialog: the file, what is wrong, what to do.
    QString explanation() const;

private:
    Kind m_kind;
    QString m_path;
    QString m_whatIsWrong;
    QString m_whatToDo;
};

namespace database_file {

// The folder of automatic backups, beside the database file.
QString backupFolderFor(const QString& databasePath);
// The automatic backup of the given day.
QString dailyBackupPath(const QString& databasePath, const QDate& day);

// Writes the template beside the target under a temporary name, syncs it and
// renames it into place, readable by the owner only. A failure removes the
// temporary file, leaves no database and throws DatabaseProblem (CannotCreate)
// naming the cause, for example "The disk is full".
void copyTemplate(const QByteArray& bytes, const QString& path);

// How far the check reads: the structure only, or every page as well
// (PRAGMA quick_check, about 1 s on a 300 MB shop).
enum class Depth { Structure, EveryPage };

// Checks, without writing, that the opened file is an Orvanta database the
// program can use: a SQLite file, undamaged, holding every table the program
// needs, and writable. Throws DatabaseProblem.
void checkUsable(sqlite3* db, const QString& path, Depth depth = Depth::EveryPage);
// The same without the test for writing, for a backup about to be restored.
void checkContent(sqlite3* db, const QString& path, Depth depth = Depth::EveryPage);

// The tables every part of the program reads or writes.
const QStringList& requiredTables();

} // namespace database_file

} // namespace orvanta

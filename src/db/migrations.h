#pragma once

#include <QString>

#include <functional>
#include <span>
#include <vector>

namespace orvanta {

class DBHelper;

// The numbered changes that bring a shop's file from its first schema
// (assets/db/schema.sql, which is never edited) to the one this program reads.
// The file's `PRAGMA user_version` is the number of the last change it holds.
// Each change runs in one transaction that also records its number, so a start
// cut short resumes where it stopped, and a second start runs nothing. A new
// shop is the template with every change run before anyone signs in.
//
// A change is written so that it also completes a file that already holds part
// of it: shops opened by earlier versions gained some of these objects then.
//
// A server database starts from the server's script of the schema as it stood
// at one step (ServerSchema, run on an empty database) and takes the later
// steps from here, so those are written in the SQL both engines take. Its
// number is kept in `serverSchema`; one till at a time sets up or upgrades it.
class Migrations {
public:
    struct Step {
        int version;
        QString description; // what the user is told while it runs
        void (*apply)(DBHelper&);
    };

    static std::span<const Step> steps();
    static int latestVersion();
    // The number of the last change the file holds.
    static int version(const DBHelper& db);
    // The changes the file lacks, in order.
    static std::vector<Step> pending(const DBHelper& db);

    // Told before each change starts.
    using Starting = std::function<void(const Step&)>;
    // Runs what is pending. A change that fails is rolled back alone and its
    // DbError propagates; the changes before it stay.
    static void run(DBHelper& db, const Starting& starting = {});
};

} // namespace orvanta

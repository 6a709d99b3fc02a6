// Builds the template database from the text schema: make_template schema.sql out.db
#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_template schema.sql out.db\n");
        return 2;
    }
    // Read before the old output is removed, so an unreadable schema leaves an existing database
    // in place.
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    std::stringstream schema;
    schema << in.rdbuf();
    // SQLite would open an existing file and run the schema on top of its old tables. The result
    // is ignored because the file may not exist yet.
    std::remove(argv[2]);

    sqlite3* db = nullptr;
    if (sqlite3_open(argv[2], &db) != SQLITE_OK) {
        std::fprintf(stderr, "cannot create %s: %s\n", argv[2], sqlite3_errmsg(db));
        sqlite3_close(db);
        return 1;
    }
    // As the program's connection: a double-quoted name is never a string.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    char* error = nullptr;
    // Runs the statements in order and stops at the first failure.
    const int rc = sqlite3_exec(db, schema.str().c_str(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        std::fprintf(stderr, "schema failed: %s\n", error ? error : "unknown error");
        sqlite3_free(error);
        sqlite3_close(db);
        // Earlier statements may already be stored, so the partial database is deleted once
        // closed.
        std::remove(argv[2]);
        return 1;
    }
    sqlite3_close(db);
    return 0;
}

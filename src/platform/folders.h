#pragma once

#include <QByteArray>
#include <QString>

namespace orvanta {

// Where the program keeps its files. ORVANTA_DOCUMENTS_DIR replaces the user's
// documents folder (a scratch data folder); tests set an override directly.
class Folders {
public:
    static QString documents();
    // The shop's database, BillingDB.db in the documents folder.
    static QString databaseFile();
    static void setDocumentsOverride(const QString& folder);
};

// Application assets such as "assets/db/BillingDB.db": embedded resources, or
// files under a folder given for tests.
class Assets {
public:
    // Throws std::runtime_error when the asset cannot be read.
    static QByteArray load(const QString& name);
    static void setRootOverride(const QString& folder);
};

} // namespace orvanta

#pragma once

#include "db/failure.h"
#include "gst/csv_table.h"

namespace orvanta {

// Writes a set of CSV files as one: into a temporary folder beside the
// target, renamed to the target once every file is written, so a failure
// leaves no partial set behind. A set already at the target is replaced.
class FileSetWriter {
public:
    // The folder written, `parent`/`folder`.
    static Result<QString> write(const QString& parent, const QString& folder,
                                 const QList<CsvTable>& tables);
};

} // namespace orvanta

/*
 * Destroying a candidate deletes its working files.
 */
#include "db/restore_candidate.h"

#include <QFile>

namespace orvanta {

RestoreCandidate::~RestoreCandidate() {
    QFile::remove(m_workingFile);
    // Without a leftover SQLite journal, this just returns false.
    QFile::remove(m_workingFile + QStringLiteral("-journal"));
}

} // namespace orvanta

/*
 * Gives each test its own documents folder, clock, console capture and database, and takes back
 * the process-wide folder and clock overrides afterwards.
 */
#include "support/test_database.h"

#include "platform/clock.h"
#include "platform/folders.h"

namespace orvanta::test {

void DatabaseTest::SetUp() {
    ASSERT_TRUE(m_documents.isValid());
    Folders::setDocumentsOverride(m_documents.path());
    Clock::setFixed(QDateTime(QDate(2025, 3, 15), QTime(10, 30, 0)));
    m_console = std::make_unique<ConsoleCapture>();
    m_db.initialize();
    // Drops what initialize() printed, so a test sees only its own output.
    m_console->clear();
}

void DatabaseTest::TearDown() {
    m_console.reset();
    Clock::setFixed(std::nullopt);
    Folders::setDocumentsOverride(QString());
}

qsizetype DatabaseTest::count(const QString& sql, const QVariantList& values) const {
    return m_db.query(sql, values).size();
}

} // namespace orvanta::test

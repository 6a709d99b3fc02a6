#pragma once

#include "db/db_helper.h"
#include "support/console_capture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace orvanta::test {

// A fresh documents folder per test, a database copied from the template and
// the console captured. The clock is pinned to 2025-03-15 10:30:00.
class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString documentsPath() const { return m_documents.path(); }
    // The number of rows of a statement's result.
    qsizetype count(const QString& sql, const QVariantList& values = {}) const;

    QTemporaryDir m_documents;
    std::unique_ptr<ConsoleCapture> m_console;
    DBHelper m_db;
};

} // namespace orvanta::test

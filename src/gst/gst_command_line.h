#pragma once

#include <QStringList>
#include <QTextStream>

namespace orvanta {

class DBHelper;

// The exports an accountant's script runs without a window:
//   orvanta --export-gstr1 2026-01 --to DIR
//   orvanta --export-gstr3b 2026-Q1 --to DIR
// (both may be given at once). The check list is printed; the exit code is 0
// when the files were written, 1 when the database could not be read or the
// folder not written, 2 when the arguments are wrong or the period has not begun.
class GstCommandLine {
public:
    static bool asked(const QStringList& arguments);
    static int run(DBHelper& db, const QStringList& arguments, QTextStream& out, QTextStream& err);

    static constexpr int kWritten = 0;
    static constexpr int kFailed = 1;
    static constexpr int kWrongArguments = 2;
};

} // namespace orvanta

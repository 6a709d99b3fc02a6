/*
 * Runs the GST exports from the command line. asked tells whether the arguments call for an
 * export; run parses them, then prepares and writes GSTR-1 and after it GSTR-3B, each only if it
 * was given a period. Results and problems go to `out`, errors to `err`, and the return value is
 * the exit code.
 */
#include "gst/gst_command_line.h"

#include "gst/gst_returns.h"

#include <QDir>

namespace orvanta {

namespace {

const QString kGstr1 = QStringLiteral("--export-gstr1");
const QString kGstr3b = QStringLiteral("--export-gstr3b");
const QString kTo = QStringLiteral("--to");

struct Request {
    QString gstr1;
    QString gstr3b;
    QString folder;
    // Empty as long as the arguments are usable; otherwise the message for the user.
    QString wrong;
};

Request parse(const QStringList& arguments) {
    Request r;
    // Starts at 1 because the first argument is the program's own name.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        // Points at the field that the next argument fills, so the three options share the code
        // below. An option given twice keeps its last value.
        QString* value = a == kGstr1    ? &r.gstr1
                         : a == kGstr3b ? &r.gstr3b
                         : a == kTo     ? &r.folder
                                        : nullptr;
        if (!value) {
            r.wrong = QStringLiteral("Unknown argument: %1").arg(a);
            return r;
        }
        // An option in the place of a value counts as a missing value: "--export-gstr1 --to out"
        // is answered with "--export-gstr1 needs a value" instead of taking "--to" as the period.
        if (i + 1 >= arguments.size() || arguments.at(i + 1).startsWith(QStringLiteral("--"))) {
            r.wrong = QStringLiteral("%1 needs a value").arg(a);
            return r;
        }
        *value = arguments.at(++i);
    }
    if (r.folder.isEmpty())
        r.wrong = QStringLiteral("Say where the files go with --to DIR");
    return r;
}

// A refused request gets the same exit code as bad arguments; every other kind of failure counts
// as a failed run.
int exitCodeOf(const Failure& failure) {
    return failure.kind == Failure::Kind::Refused ? GstCommandLine::kWrongArguments
                                                  : GstCommandLine::kFailed;
}

} // namespace

// --to alone does not count as asking for an export.
bool GstCommandLine::asked(const QStringList& arguments) {
    return arguments.contains(kGstr1) || arguments.contains(kGstr3b);
}

int GstCommandLine::run(DBHelper& db, const QStringList& arguments, QTextStream& out,
                        QTextStream& err) {
    const Request request = parse(arguments);
    if (!request.wrong.isEmpty()) {
        err << request.wrong << "\nUsage: orvanta --export-gstr1 YYYY-MM|YYYY-Qn "
            << "[--export-gstr3b YYYY-MM|YYYY-Qn] --to DIR\n";
        return kWrongArguments;
    }
    int code = kWritten;
    // The first pass handles GSTR-1, the second GSTR-3B.
    for (const bool first : {true, false}) {
        const QString& text = first ? request.gstr1 : request.gstr3b;
        if (text.isEmpty())
            continue;
        const Result<GstPeriod> period = GstPeriod::parse(text);
        if (!period) {
            err << period.error().message() << "\n";
            return kWrongArguments;
        }
        const Result<GstReturns> returns = GstReturns::prepare(db, *period);
        if (!returns) {
            err << returns.error().message() << "\n";
            if (!returns.error().cause.isEmpty())
                err << returns.error().cause << "\n";
            return exitCodeOf(returns.error());
        }
        const QString name = first ? QStringLiteral("GSTR-1") : QStringLiteral("GSTR-3B");
        // Problems are only reported; the export goes on with them.
        for (const GstProblem& p : returns->problems())
            out << "Check " << p.document << ": " << p.problem << ". " << p.fix << "\n";
        if (!returns->hasSales())
            out << returns->emptyNotice() << "\n";
        const Result<QString> written =
            first ? returns->exportGstr1(request.folder) : returns->exportGstr3b(request.folder);
        // A failed write does not keep the other return from being tried. The code stays at
        // kFailed even if that one succeeds, since nothing sets it back.
        if (!written) {
            err << written.error().message() << "\n";
            code = kFailed;
            continue;
        }
        out << name << " for " << period->inWords() << " written to "
            << QDir::toNativeSeparators(*written);
        if (!returns->problems().isEmpty())
            out << " with " << returns->problems().size() << " problems listed in problems.csv";
        out << "\n";
    }
    out.flush();
    err.flush();
    return code;
}

} // namespace orvanta

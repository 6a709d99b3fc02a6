/*
 * Turns an invoice document into PDF bytes and either writes them to a path the user picks or
 * prints them through the shell. Saving and sharing both end in writeThroughDialog, which finishes
 * before it returns and turns exceptions into a Failed result. Printing goes on after the call
 * returns: a PrintJob writes the file, waits for the shell and then for a timer, deletes the file
 * and reports, kept alive by the callback it is waiting on. The calls for bills and saved invoices
 * only supply the number, the kind and a builder, and the builder runs inside the action so that
 * its errors become that action's result.
 */
#include "documents/invoice_output.h"

#include "documents/document_error.h"
#include "documents/invoice_pdf.h"
#include "platform/console.h"
#include "platform/file_systems.h"
#include "platform/pdf_output.h"
#include "platform/save_file_dialog.h"

#include <QDir>
#include <QFile>
#include <QObject>
#include <QPointer>

#include <memory>

namespace orvanta {

namespace {

using Outcome = DocumentActionResult::Outcome;

// Counted from the shell command's successful end, not from the writing of the file. The success
// report comes after the same wait, so a longer time delays both.
constexpr int kPrintFileLifetimeMs = 5000;

// How long the user sees what happened.
constexpr int kMissingNumberSeconds = 2;
// Used for a finished save and for a failed save or share alike.
constexpr int kSaveSeconds = 3;
constexpr int kPrintSeconds = 1;

// A null column gives an empty string, which fileNameNumber later turns into "temp".
QString savedInvoiceNumber(const DbRow& master, InvoiceKind savedKind) {
    const QVariant number = master.value(invoiceKindInfo(savedKind).idColumn);
    return number.isNull() ? QString() : number.toString();
}

// The row is copied into the builder, but the database is held by reference and must outlive each
// call of it.
DocumentBuilder savedInvoiceBuilder(DBHelper& db, InvoiceKind savedKind, const DbRow& master) {
    return [&db, savedKind, master] {
        if (savedKind == InvoiceKind::Sales)
            return buildSalesReprint(db, master);
        if (savedKind == InvoiceKind::Purchase)
            return buildPurchaseReprint(db, master);
        // Thrown when the builder runs, not when it is made, so the action's own catch turns it
        // into a message for the user.
        throw DocumentError(QStringLiteral("Only sales and purchase invoices are reprinted"));
    };
}

// Only the dialog title depends on this answer. A kind other than sales or purchase also gets the
// sales title's kind here and is turned away by the builder.
DocumentKind reprintKindOf(InvoiceKind savedKind) {
    return savedKind == InvoiceKind::Purchase ? DocumentKind::PurchaseReprint
                                              : DocumentKind::SalesReprint;
}

// Builds, asks for a path and writes; nothing when the user cancels.
DocumentActionResult writeThroughDialog(const DocumentBuilder& build,
                                        const SaveFileRequest& request, QWidget* parent,
                                        const QString& savedPrefix) {
    try {
        // Built before the dialog opens, so a document that cannot be built fails before the user
        // has chosen a path.
        const QByteArray bytes = buildInvoicePdf(build());
        const std::optional<QString> path = SaveFileDialog::ask(parent, request);
        if (!path)
            return {Outcome::Cancelled, QString(), 0};
        writeFileReplacing(*path, bytes);
        // An empty prefix is how sharing asks for silence: the result is still Succeeded, but with
        // no message and 0 seconds.
        if (savedPrefix.isEmpty())
            return {Outcome::Succeeded, QString(), 0};
        return {Outcome::Succeeded, savedPrefix + QDir::toNativeSeparators(*path), kSaveSeconds};
    } catch (const std::exception& e) {
        return {Outcome::Failed, QStringLiteral("Failed to save PDF: ") + documentErrorText(e),
                kSaveSeconds};
    }
}

// One print action, kept alive by the callbacks still waiting on it.
class PrintJob : public std::enable_shared_from_this<PrintJob> {
public:
    // Whether a context was given is noted now, because a QPointer that was null from the start
    // looks the same later as one whose object has been destroyed.
    PrintJob(QObject* context, PrintFinished finished)
        : m_context(context), m_hasContext(context != nullptr), m_finished(std::move(finished)) {}

    // Runs up to the launch of the shell before it returns, so `build` need not outlive the call.
    // The job must already be owned by a shared_ptr, or shared_from_this() throws.
    void start(const QString& invoiceNumber, const DocumentBuilder& build) {
        try {
            console(QStringLiteral("Starting PDF generation..."));
            // The bytes are complete before the folder or file is touched, so a failed build
            // leaves m_path empty and fail() has nothing to delete.
            const QByteArray bytes = buildInvoicePdf(build());
            console(QStringLiteral("PDF generated successfully"));
            console(QStringLiteral("Running on ") + Shell::platformName() +
                    QStringLiteral(" platform"));

            const QString folder = PrintFolder::path();
            if (!QDir(folder).exists()) {
                console(QStringLiteral("Creating print directory..."));
                if (!FileSystems::makePrivateFolder(folder))
                    throw DocumentError(QStringLiteral("Unable to create the folder ") +
                                        QDir::toNativeSeparators(folder));
            }
            // Set before the write, so that fail() can find and remove a file left behind when the
            // write or a later step throws.
            m_path = printFilePath(invoiceNumber);
            writeFileReplacing(m_path, bytes);
            console(QStringLiteral("PDF saved to: ") + QDir::toNativeSeparators(m_path));

            console(QStringLiteral("Attempting to print PDF..."));
            // The callback's copy keeps the job alive once printInvoicePdf has let go of its own
            // pointer.
            auto self = shared_from_this();
            Shell::run(Shell::openFileCommand(m_path),
                       [self](const ShellResult& result) { self->opened(result); });
        } catch (const std::exception& e) {
            fail(documentErrorText(e));
        }
    }

private:
    // Two kinds of failure are told apart: a filled `failure` ends the job without a look at the
    // exit code, while a command that ran fails on any code but 0.
    void opened(const ShellResult& result) {
        if (!result.failure.isEmpty()) {
            fail(result.failure);
            return;
        }
        console(QStringLiteral("Print command executed with exit code: ") +
                QString::number(result.exitCode));
        console(QStringLiteral("Command stdout: ") + result.standardOutput);
        console(QStringLiteral("Command stderr: ") + result.standardError);
        if (result.exitCode != 0) {
            console(QStringLiteral("Printing failed with error: ") + result.standardError);
            fail(documentErrorText(
                DocumentError(QStringLiteral("Failed to open PDF: ") + result.standardError)));
            return;
        }
        auto self = shared_from_this();
        Deferred::after(kPrintFileLifetimeMs, [self] { self->waited(); });
    }

    // A file that is already gone counts as success, but one that is there and cannot be removed
    // turns the whole print into a failure.
    void waited() {
        QFile file(m_path);
        if (file.exists()) {
            if (!file.remove()) {
                fail(QStringLiteral("Unable to delete ") + QDir::toNativeSeparators(m_path) +
                     QStringLiteral(": ") + file.errorString());
                return;
            }
            console(QStringLiteral("Temporary PDF file deleted successfully"));
        }
        console(QStringLiteral("Print completed successfully"));
        report({Outcome::Succeeded, QStringLiteral("Print completed successfully"), kPrintSeconds});
    }

    // Trouble with deleting is only written to the console, so the user is told the error that
    // stopped the print. The file goes before the report, so it is removed even when the screen is
    // gone.
    void fail(const QString& error) {
        if (!m_path.isEmpty() && QFile::exists(m_path)) {
            QFile file(m_path);
            if (file.remove())
                console(QStringLiteral("Deleted temporary PDF file after error"));
            else
                console(QStringLiteral("Failed to delete temporary file: ") + file.errorString());
        }
        console(QStringLiteral("Error during printing: ") + error);
        report({Outcome::Failed, QStringLiteral("Printing failed: ") + error, kPrintSeconds});
    }

    // The screen may have closed while the shell ran or the file waited.
    void report(const DocumentActionResult& result) {
        // An empty std::function would throw when called, so it is tested first. Without a context
        // the result is reported regardless; with one, only while that object lives.
        if (m_finished && (!m_hasContext || m_context))
            m_finished(result);
    }

    QPointer<QObject> m_context;
    bool m_hasContext;
    PrintFinished m_finished;
    QString m_path; // set once the print file's path is formed
};

} // namespace

SaveTexts saveTexts(DocumentKind kind) {
    switch (kind) {
    case DocumentKind::SalesInvoice:
    case DocumentKind::SalesReprint:
        return {QStringLiteral("No Sales invoice available to save"),
                QStringLiteral("Save Sales Invoice as PDF"), QStringLiteral("SalesInvoice_")};
    // Shares the missing-number message with sales invoices; only the title and the file name
    // prefix differ.
    case DocumentKind::CreditNote:
        return {QStringLiteral("No Sales invoice available to save"),
                QStringLiteral("Save SalesReturn Invoice as PDF"),
                QStringLiteral("SalesReturnInvoice_")};
    case DocumentKind::PurchaseInvoice:
    case DocumentKind::PurchaseReprint:
    case DocumentKind::DebitNote:
        return {QStringLiteral("No purchase invoice available to save"),
                QStringLiteral("Save Purchase Invoice as PDF"), QStringLiteral("PurchaseInvoice_")};
    }
    // For a kind not listed above, all three texts are empty.
    return {};
}

// Works character by character after trimming, so " INV/24:7 " becomes "INV_24_7".
QString fileNameNumber(const QString& invoiceNumber) {
    const QString trimmed = invoiceNumber.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("temp");
    QString safe;
    safe.reserve(trimmed.size());
    for (const QChar c : trimmed) {
        const bool allowed = c.isLetterOrNumber() || c == QLatin1Char('-') ||
                             c == QLatin1Char('_') || c == QLatin1Char('.');
        safe.append(allowed ? c : QLatin1Char('_'));
    }
    return safe;
}

// Only joins the names; the folder is created by PrintJob::start when it does not exist.
QString printFilePath(const QString& invoiceNumber) {
    return QDir(PrintFolder::path())
        .filePath(QStringLiteral("invoice_") + fileNameNumber(invoiceNumber) +
                  QStringLiteral(".pdf"));
}

// The number is checked first, so a refusal neither builds the document nor opens the dialog. A
// sales invoice "S/12" is proposed as "SalesInvoice_S_12.pdf".
DocumentActionResult saveInvoicePdf(DocumentKind kind, const QString& invoiceNumber,
                                    const DocumentBuilder& build, QWidget* parent) {
    const SaveTexts texts = saveTexts(kind);
    if (invoiceNumber.trimmed().isEmpty())
        return {Outcome::Refused, texts.missingNumberMessage, kMissingNumberSeconds};
    const SaveFileRequest request{texts.dialogTitle,
                                  texts.fileNamePrefix + fileNameNumber(invoiceNumber) +
                                      QStringLiteral(".pdf"),
                                  QStringLiteral("pdf")};
    return writeThroughDialog(build, request, parent,
                              QStringLiteral("PDF saved successfully at:\n"));
}

// A missing number is not refused here; the proposed name is then "invoice_temp.pdf".
DocumentActionResult shareInvoicePdf(DocumentKind kind, const QString& invoiceNumber,
                                     const DocumentBuilder& build, QWidget* parent) {
    const SaveFileRequest request{saveTexts(kind).dialogTitle,
                                  QStringLiteral("invoice_") + fileNameNumber(invoiceNumber) +
                                      QStringLiteral(".pdf"),
                                  QStringLiteral("pdf")};
    return writeThroughDialog(build, request, parent, QString());
}

void printInvoicePdf(const QString& invoiceNumber, const DocumentBuilder& build, QObject* context,
                     PrintFinished finished) {
    std::make_shared<PrintJob>(context, std::move(finished))->start(invoiceNumber, build);
}

// The builder captures by reference, which holds because saveInvoicePdf runs it before returning.
DocumentActionResult saveBillPdf(DBHelper& db, InvoiceKind billKind, const BillDocumentSource& bill,
                                 QWidget* parent) {
    return saveInvoicePdf(
        documentKindOf(billKind), bill.invoiceNumber,
        [&] { return buildBillDocument(db, billKind, bill); }, parent);
}

// Capturing by reference works here too, although printing goes on later: the document is built
// before the shell is started, and the later callbacks do not use the builder.
void printBillPdf(DBHelper& db, InvoiceKind billKind, const BillDocumentSource& bill,
                  QObject* context, PrintFinished finished) {
    printInvoicePdf(
        bill.invoiceNumber, [&] { return buildBillDocument(db, billKind, bill); }, context,
        std::move(finished));
}

DocumentActionResult shareSavedInvoicePdf(DBHelper& db, InvoiceKind savedKind, const DbRow& master,
                                          QWidget* parent) {
    return shareInvoicePdf(reprintKindOf(savedKind), savedInvoiceNumber(master, savedKind),
                           savedInvoiceBuilder(db, savedKind, master), parent);
}

// Takes no document kind for texts, as the print file's name depends on the number alone.
void printSavedInvoicePdf(DBHelper& db, InvoiceKind savedKind, const DbRow& master,
                          QObject* context, PrintFinished finished) {
    printInvoicePdf(savedInvoiceNumber(master, savedKind),
                    savedInvoiceBuilder(db, savedKind, master), context, std::move(finished));
}

} // namespace orvanta

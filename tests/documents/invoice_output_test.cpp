/*
 * Checks what happens when a user saves, shares or prints an invoice as a PDF, from the builder
 * call to the message shown at the end. Saving and sharing build the document, ask the dialog for
 * a path and write the file there. Printing writes into the print folder, has the shell open the
 * file, and removes it after a delay before reporting. Fakes installed by the fixture stand in for
 * dialog, shell and timer, so the order of these steps can be observed without waiting. The last
 * tests run the real shell runner and file writer on Linux.
 */
#include "db/transaction_operations.h"
#include "documents/invoice_output.h"
#include "pdf_text.h"
#include "platform/pdf_output.h"
#include "platform/save_file_dialog.h"
#include "sample_documents.h"
#include "support/test_database.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace orvanta;
using orvanta::test::billDocument;
using orvanta::test::teaLine;
using Outcome = DocumentActionResult::Outcome;

namespace {

// A file that cannot be opened reads as empty, so a check for the "%PDF-" header simply fails when
// nothing was written.
QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns void so that ASSERT_TRUE can be used; a failure leaves this helper but does not stop the
// calling test. The bytes are flushed when the QFile goes out of scope.
void writeContent(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The dialog, the shell and the 5-second wait replaced by fakes that record
// what they were asked and answer as the test says.
class DocumentActions : public orvanta::test::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        ASSERT_TRUE(m_scratch.isValid());
        // Moves the print folder into the scratch directory, so the tests leave the user's own
        // folder alone.
        PrintFolder::setSupportFolderOverride(m_scratch.filePath("support"));
        // The hooks are global and capture this fixture, so every one set here has to be cleared
        // again in TearDown.
        SaveFileDialog::setImplementation([this](QWidget*, const SaveFileRequest& request) {
            m_requests.append(request);
            return m_dialogAnswer;
        });
        Shell::setRunner([this](const ShellCommand& command, Shell::Finished finished) {
            m_commands.append(command);
            // The content is copied now because printing deletes the file later; it proves the PDF
            // was complete on disk when the shell was asked to open it. The path is taken as the
            // command's last argument.
            m_fileWhileShellRan =
                command.arguments.isEmpty() ? QByteArray() : contentOf(command.arguments.last());
            // Answers inside the call, so after print returns a test can look at the outcome of
            // the shell step at once.
            finished(m_shellAnswer);
        });
        // Keeps the action instead of running it, which lets a test inspect the state during the
        // delay and then call runPending.
        Deferred::setScheduler([this](int milliseconds, std::function<void()> action) {
            m_delays.append(milliseconds);
            m_pending.push_back(std::move(action));
        });
    }

    void TearDown() override {
        // Cleared before the fixture goes away, since the lambdas hold a pointer to it and would
        // otherwise be left dangling for the next test.
        Deferred::setScheduler({});
        Shell::setRunner({});
        SaveFileDialog::setImplementation({});
        PrintFolder::setSupportFolderOverride(QString());
        DatabaseTest::TearDown();
    }

    QString printFolder() const { return m_scratch.filePath("support/Print"); }

    // Runs what waits on the delay, as the event loop would 5 seconds later.
    void runPending() {
        // The actions are moved out first, so one that schedules another appends to m_pending
        // without disturbing the loop; the new one waits for the next runPending call.
        auto pending = std::move(m_pending);
        m_pending.clear();
        for (auto& action : pending)
            action();
    }

    // Wraps a ready document in a builder that counts its calls, so a test can tell whether
    // building was reached at all. The document is captured by value and outlives the caller's
    // argument.
    DocumentBuilder counted(const InvoiceDocument& document) {
        return [this, document] {
            ++m_builds;
            return document;
        };
    }

    // Results are appended to m_printed; an empty list therefore means the print has not reported
    // yet, or never will.
    void print(const QString& number, const InvoiceDocument& document, QObject* context = nullptr) {
        printInvoicePdf(number, counted(document), context,
                        [this](const DocumentActionResult& r) { m_printed.append(r); });
    }

    QTemporaryDir m_scratch;
    // An empty optional stands for a cancelled dialog, which is also the state each test starts
    // in.
    std::optional<QString> m_dialogAnswer;
    QList<SaveFileRequest> m_requests;
    // Left at its default, the answer counts as success; several tests print without setting it.
    ShellResult m_shellAnswer;
    QList<ShellCommand> m_commands;
    QByteArray m_fileWhileShellRan;
    QList<int> m_delays;
    std::vector<std::function<void()>> m_pending;
    QList<DocumentActionResult> m_printed;
    int m_builds = 0;
    const InvoiceDocument m_sale = billDocument(DocumentKind::SalesInvoice, {teaLine()}, 12.4);
    // The flat discount of 900 is more than the one tea line comes to, so the total is negative
    // and creating the PDF fails when the amount is put into words.
    const InvoiceDocument m_unwritable = billDocument(DocumentKind::SalesInvoice, {teaLine()}, 900);
};

// A number made of blanks counts as no number. The refusal comes before the builder or the dialog
// is used, and returns share the wording of their sales or purchase side.
TEST_F(DocumentActions, SavingWithoutANumberOnlyShowsTheScreensMessage) {
    const struct {
        DocumentKind kind;
        const char* message;
    } cases[] = {
        {DocumentKind::SalesInvoice, "No Sales invoice available to save"},
        {DocumentKind::CreditNote, "No Sales invoice available to save"},
        {DocumentKind::PurchaseInvoice, "No purchase invoice available to save"},
        {DocumentKind::DebitNote, "No purchase invoice available to save"},
    };
    for (const auto& c : cases) {
        const DocumentActionResult r = saveInvoicePdf(c.kind, "  ", counted(m_sale));
        EXPECT_EQ(r.outcome, Outcome::Refused);
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(r.seconds, 2);
    }
    EXPECT_EQ(m_builds, 0);
    EXPECT_TRUE(m_requests.isEmpty());
}

// The credit note has a title and file name of its own, while the debit note uses those of the
// purchase invoice.
TEST_F(DocumentActions, SavingProposesTheScreensNameAndReplacesTheChosenFile) {
    const struct {
        DocumentKind kind;
        const char* number;
        const char* title;
        const char* name;
    } cases[] = {
        {DocumentKind::SalesInvoice, "SINV-2025-0007", "Save Sales Invoice as PDF",
         "SalesInvoice_SINV-2025-0007.pdf"},
        {DocumentKind::PurchaseInvoice, "PINV-2025-0011", "Save Purchase Invoice as PDF",
         "PurchaseInvoice_PINV-2025-0011.pdf"},
        {DocumentKind::CreditNote, "SRINV-2025-0001", "Save SalesReturn Invoice as PDF",
         "SalesReturnInvoice_SRINV-2025-0001.pdf"},
        {DocumentKind::DebitNote, "PRINV-2025-0002", "Save Purchase Invoice as PDF",
         "PurchaseInvoice_PRINV-2025-0002.pdf"},
    };
    const QString chosen = m_scratch.filePath("chosen.pdf");
    m_dialogAnswer = chosen;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An older file is put in place for each case, so finding a PDF header afterwards proves
        // that its content was replaced.
        writeContent(chosen, "an older file");
        const DocumentActionResult r =
            saveInvoicePdf(c.kind, c.number, counted(billDocument(c.kind, {teaLine()})));
        // Stops here if the dialog was not asked, because last() must not be called on an empty
        // list.
        ASSERT_FALSE(m_requests.isEmpty());
        EXPECT_EQ(m_requests.last().title, c.title);
        EXPECT_EQ(m_requests.last().proposedName, c.name);
        EXPECT_EQ(m_requests.last().extension, "pdf");
        EXPECT_EQ(r.outcome, Outcome::Succeeded);
        EXPECT_EQ(r.message, "PDF saved successfully at:\n" + QDir::toNativeSeparators(chosen));
        EXPECT_EQ(r.seconds, 3);
        EXPECT_TRUE(contentOf(chosen).startsWith("%PDF-"));
    }
    EXPECT_TRUE(m_console->lines().isEmpty());
}

TEST_F(DocumentActions, CancellingTheDialogWritesAndShowsNothing) {
    // The dialog was shown once and then cancelled: that is neither a failure nor a success, and
    // it carries no message.
    m_dialogAnswer.reset();
    const DocumentActionResult r =
        saveInvoicePdf(DocumentKind::SalesInvoice, "SINV-2025-0007", counted(m_sale));
    EXPECT_EQ(r.outcome, Outcome::Cancelled);
    EXPECT_TRUE(r.message.isEmpty());
    EXPECT_EQ(m_requests.size(), 1);
    EXPECT_EQ(QDir(m_scratch.path()).entryList(QDir::Files), QStringList());
}

TEST_F(DocumentActions, SavingFailuresAreShownWithTheirCause) {
    m_dialogAnswer = m_scratch.filePath("chosen.pdf");
    DocumentActionResult r =
        saveInvoicePdf(DocumentKind::SalesInvoice, "SINV-2025-0007", counted(m_unwritable));
    EXPECT_EQ(r.outcome, Outcome::Failed);
    EXPECT_EQ(r.message,
              "Failed to save PDF: Exception: Cannot convert a negative amount to words");
    EXPECT_EQ(r.seconds, 3);
    EXPECT_TRUE(m_requests.isEmpty()) << "the document is built before the dialog opens";
    EXPECT_FALSE(QFile::exists(*m_dialogAnswer));

    // The folder does not exist and is not created, so the document is built and the dialog
    // answered before writing fails.
    m_dialogAnswer = m_scratch.filePath("no such folder/chosen.pdf");
    r = saveInvoicePdf(DocumentKind::SalesInvoice, "SINV-2025-0007", counted(m_sale));
    EXPECT_EQ(r.outcome, Outcome::Failed);
    EXPECT_TRUE(r.message.startsWith("Failed to save PDF: Unable to write "))
        << r.message.toStdString();

    // With no implementation set, saving reports a failure instead of passing for a cancelled
    // dialog.
    SaveFileDialog::setImplementation({});
    r = saveInvoicePdf(DocumentKind::SalesInvoice, "SINV-2025-0007", counted(m_sale));
    EXPECT_EQ(r.message, "Failed to save PDF: No save dialog is available");
}

// Sharing proposes "invoice_" plus the number for either side, and takes the dialog title from the
// kind argument: the document given here is a sale, yet the title says purchase. Unlike saving, it
// has no message on success.
TEST_F(DocumentActions, SharingOffersTheInvoiceNameAndShowsNothingOnSuccess) {
    const QString chosen = m_scratch.filePath("shared.pdf");
    m_dialogAnswer = chosen;
    const DocumentActionResult r =
        shareInvoicePdf(DocumentKind::PurchaseReprint, "PINV-2025-0004", counted(m_sale));
    EXPECT_EQ(r.outcome, Outcome::Succeeded);
    EXPECT_TRUE(r.message.isEmpty());
    ASSERT_EQ(m_requests.size(), 1);
    EXPECT_EQ(m_requests[0].proposedName, "invoice_PINV-2025-0004.pdf");
    EXPECT_EQ(m_requests[0].title, "Save Purchase Invoice as PDF");
    EXPECT_TRUE(contentOf(chosen).startsWith("%PDF-"));

    // Failures are still reported, with the same prefix as when saving.
    const DocumentActionResult failed =
        shareInvoicePdf(DocumentKind::SalesReprint, "SINV-2025-0001", counted(m_unwritable));
    EXPECT_EQ(failed.outcome, Outcome::Failed);
    EXPECT_TRUE(failed.message.startsWith("Failed to save PDF: Exception: "));
}

TEST_F(DocumentActions, PrintingWritesOpensAndRemovesTheFileFiveSecondsLater) {
    const QString path = printFolder() + "/invoice_SINV-2025-0007.pdf";
    // The fields are the exit code, standard output, standard error, and the text of a failure to
    // run the program at all.
    m_shellAnswer = {0, "opened", QString(), QString()};
    print("SINV-2025-0007", m_sale);

    ASSERT_EQ(m_commands.size(), 1);
#ifdef Q_OS_LINUX
    EXPECT_EQ(m_commands[0].program, "xdg-open");
    EXPECT_EQ(m_commands[0].arguments, QStringList({path}));
#endif
    EXPECT_TRUE(m_fileWhileShellRan.startsWith("%PDF-")) << "written before the shell opens it";
    // The shell has returned, but the file stays for 5000 ms, and the result is held back until it
    // has been removed.
    EXPECT_EQ(m_delays, QList<int>({5000}));
    EXPECT_TRUE(QFile::exists(path)) << "kept while the viewer opens it";
    EXPECT_TRUE(m_printed.isEmpty());

    runPending();
    EXPECT_FALSE(QFile::exists(path));
    ASSERT_EQ(m_printed.size(), 1);
    EXPECT_EQ(m_printed[0].outcome, Outcome::Succeeded);
    EXPECT_EQ(m_printed[0].message, "Print completed successfully");
    EXPECT_EQ(m_printed[0].seconds, 1);
    // The whole log is compared, so its wording and order are fixed: the file is deleted before
    // success is announced.
    EXPECT_EQ(m_console->lines(),
              QStringList(
                  {"Starting PDF generation...", "PDF generated successfully",
                   "Running on " + Shell::platformName() + " platform",
                   "Creating print directory...", "PDF saved to: " + QDir::toNativeSeparators(path),
                   "Attempting to print PDF...", "Print command executed with exit code: 0",
                   "Command stdout: opened", "Command stderr: ",
                   "Temporary PDF file deleted successfully", "Print completed successfully"}));

    // The folder stays for the next print, which overwrites a leftover file.
    m_console->clear();
    // Takes the same path a print that was cut short would have left behind; the new PDF must
    // replace it.
    writeContent(path, "left over");
    print("SINV-2025-0007", m_sale);
    EXPECT_FALSE(m_console->contains("Creating print directory..."));
    EXPECT_TRUE(m_fileWhileShellRan.startsWith("%PDF-"));
    runPending();
    EXPECT_EQ(m_printed.size(), 2);
}

// A non-zero exit code ends the print at once: no delay is scheduled, the file is deleted straight
// away, and the shell's error output becomes the cause in the message.
TEST_F(DocumentActions, AShellErrorFailsThePrintAndLeavesNoFile) {
    m_shellAnswer = {4, QString(), "no application registered for PDF", QString()};
    print("SINV-2025-0007", m_sale);

    EXPECT_TRUE(m_delays.isEmpty());
    EXPECT_EQ(QDir(printFolder()).entryList(QDir::Files), QStringList());
    ASSERT_EQ(m_printed.size(), 1);
    EXPECT_EQ(m_printed[0].outcome, Outcome::Failed);
    EXPECT_EQ(m_printed[0].message,
              "Printing failed: Exception: Failed to open PDF: no application registered for PDF");
    // Skips the six lines that a successful print logs too, from "Starting PDF generation..." to
    // "Attempting to print PDF...".
    const QStringList tail = m_console->lines().mid(6);
    EXPECT_EQ(tail, QStringList({"Print command executed with exit code: 4", "Command stdout: ",
                                 "Command stderr: no application registered for PDF",
                                 "Printing failed with error: no application registered for PDF",
                                 "Deleted temporary PDF file after error",
                                 "Error during printing: Exception: Failed to open PDF: no "
                                 "application registered for PDF"}));
}

TEST_F(DocumentActions, AShellThatCannotRunFailsThePrint) {
    // Here the failure text is set, and it is passed on as it stands, without the "Failed to open
    // PDF" wording used for a bad exit code.
    m_shellAnswer = {-1, QString(), QString(), "Unable to run xdg-open: not found"};
    print("SINV-2025-0007", m_sale);
    EXPECT_EQ(QDir(printFolder()).entryList(QDir::Files), QStringList());
    EXPECT_TRUE(m_console->contains("Deleted temporary PDF file after error"));
    EXPECT_EQ(m_console->lines().last(),
              "Error during printing: Unable to run xdg-open: not found");
    ASSERT_EQ(m_printed.size(), 1);
    EXPECT_EQ(m_printed[0].message, "Printing failed: Unable to run xdg-open: not found");
}

TEST_F(DocumentActions, ADocumentThatCannotBeBuiltIsNeverWrittenOrOpened) {
    print("SINV-2025-0007", m_unwritable);
    EXPECT_TRUE(m_commands.isEmpty());
    // The print folder may or may not exist at this point; what counts is that it holds no file.
    EXPECT_FALSE(QDir(printFolder()).exists() &&
                 !QDir(printFolder()).entryList(QDir::Files).isEmpty());
    // The log goes from the start straight to the error, as neither the folder nor the shell step
    // is reached.
    EXPECT_EQ(m_console->lines(),
              QStringList({"Starting PDF generation...",
                           "Error during printing: Exception: Cannot convert a negative amount "
                           "to words"}));
    ASSERT_EQ(m_printed.size(), 1);
    EXPECT_EQ(m_printed[0].message,
              "Printing failed: Exception: Cannot convert a negative amount to words");
}

TEST_F(DocumentActions, AFileThatCannotBeRemovedFailsThePrint) {
    print("SINV-2025-0007", m_sale);
    // Something takes the file's place that cannot be removed as a file.
    const QString path = printFolder() + "/invoice_SINV-2025-0007.pdf";
    ASSERT_TRUE(QFile::remove(path));
    // A directory with something in it now occupies the path, so removing it as a file fails when
    // the delayed step runs.
    ASSERT_TRUE(QDir().mkpath(path + "/inside"));
    runPending();
    ASSERT_EQ(m_printed.size(), 1);
    EXPECT_EQ(m_printed[0].outcome, Outcome::Failed);
    EXPECT_TRUE(m_printed[0].message.startsWith("Printing failed: Unable to delete "));
    EXPECT_TRUE(m_console->hasLineStartingWith("Failed to delete temporary file: "));
    // A file left behind turns the whole print into a failure, even though the shell opened it.
    EXPECT_FALSE(m_console->contains("Print completed successfully"));
}

TEST_F(DocumentActions, AClosedScreenHearsNothingButTheFileIsStillRemoved) {
    auto screen = std::make_unique<QObject>();
    print("SINV-2025-0007", m_sale, screen.get());
    // The context object is destroyed while the delay is still running. The result callback must
    // then be dropped, as it might use the closed screen, but the clean-up does not depend on that
    // object.
    screen.reset();
    runPending();
    EXPECT_TRUE(m_printed.isEmpty());
    EXPECT_EQ(QDir(printFolder()).entryList(QDir::Files), QStringList());
    EXPECT_EQ(m_console->lines().last(), "Print completed successfully");
}

// Slashes, backslashes, colons, the other characters Windows forbids and spaces each become one
// underscore, so "?" followed by a quote gives two. Dots are kept, since without separators they
// cannot lead out of the folder. A blank number becomes "temp".
TEST_F(DocumentActions, FileNamesStayInsideTheirFolder) {
    const struct {
        const char* number;
        const char* name;
    } cases[] = {
        {"SINV-2025-0007", "SINV-2025-0007"},
        {"", "temp"},
        {"   ", "temp"},
        {"../../etc/passwd", ".._.._etc_passwd"},
        {"A\\B:C*D?\"E<F>G|H", "A_B_C_D__E_F_G_H"},
        {"PINV 2025 0001", "PINV_2025_0001"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fileNameNumber(c.number), c.name) << c.number;
    EXPECT_EQ(printFilePath("../x"), printFolder() + "/invoice_.._x.pdf");
    EXPECT_EQ(printFilePath(QString()), printFolder() + "/invoice_temp.pdf");

    // Cancelling is enough here, because the request with the proposed name is recorded before the
    // answer matters.
    m_dialogAnswer.reset();
    saveInvoicePdf(DocumentKind::SalesInvoice, "a/b", counted(m_sale));
    ASSERT_EQ(m_requests.size(), 1);
    EXPECT_EQ(m_requests[0].proposedName, "SalesInvoice_a_b.pdf");
}

// Runs the whole way from stored rows or a screen's bill to the finished PDF, using the entry
// points that take the database and build the document themselves.
TEST_F(DocumentActions, ScreensSaveAndPrintTheirOwnSources) {
    SalesOperations sales(m_db);
    ASSERT_GT(sales
                  .insertSalesMasters({{"salesInvoiceId", "SINV-2025-0003"},
                                       {"salesInvoiceDate", "2025-03-05 14:07:00"},
                                       {"totalTaxAmount", 18.0}})
                  .value(),
              0);
    ASSERT_TRUE(sales.insertSalesDetails({{"salesInvoiceId", "SINV-2025-0003"},
                                          {"productId", 1},
                                          {"quantity", 1},
                                          {"sellingPrice", 118.0}}));
    const DbRow master = sales.getSalesMasters().first();

    const QString shared = m_scratch.filePath("shared.pdf");
    m_dialogAnswer = shared;
    EXPECT_EQ(shareSavedInvoicePdf(m_db, InvoiceKind::Sales, master).outcome, Outcome::Succeeded);
    EXPECT_EQ(m_requests.last().proposedName, "invoice_SINV-2025-0003.pdf");
    const QString text = orvanta::test::readPdf(contentOf(shared)).text;
    EXPECT_TRUE(text.contains("2025-03-05")) << text.toStdString();
    EXPECT_TRUE(text.contains("Grand Total : 118.00")) << "the tax is inside the price\n"
                                                       << text.toStdString();

    // The delayed step is not run in this test, so only the command handed to the shell is
    // checked.
    printSavedInvoicePdf(m_db, InvoiceKind::Sales, master, nullptr,
                         [this](const DocumentActionResult& r) { m_printed.append(r); });
    ASSERT_EQ(m_commands.size(), 1);
    EXPECT_TRUE(m_commands[0].arguments.last().endsWith("invoice_SINV-2025-0003.pdf"));

    BillDocumentSource bill;
    bill.lines = {teaLine()};
    bill.invoiceNumber = "PRINV-2025-0002";
    bill.billDate = QDateTime(QDate(2025, 3, 15), QTime(10, 30));
    const QString saved = m_scratch.filePath("debit.pdf");
    m_dialogAnswer = saved;
    // The file name follows the purchase invoice, but the page itself must be headed as a debit
    // note.
    EXPECT_EQ(saveBillPdf(m_db, InvoiceKind::PurchaseReturn, bill).outcome, Outcome::Succeeded);
    EXPECT_EQ(m_requests.last().proposedName, "PurchaseInvoice_PRINV-2025-0002.pdf");
    EXPECT_TRUE(orvanta::test::readPdf(contentOf(saved)).text.contains("DEBIT NOTE"));

    // An empty callback can be passed here, as the print is still waiting for its delay when the
    // test ends.
    printBillPdf(m_db, InvoiceKind::PurchaseReturn, bill, nullptr, {});
    EXPECT_TRUE(m_commands.last().arguments.last().endsWith("invoice_PRINV-2025-0002.pdf"));
}

// The real runner, with a program every Linux machine has.
#ifdef Q_OS_LINUX
class ShellRunner : public ::testing::Test {
protected:
    // Turns the callback style of Shell::run into a plain return value by spinning an event loop
    // until the result arrives.
    ShellResult runAndWait(const ShellCommand& command) {
        ShellResult result;
        bool finished = false;
        QEventLoop loop;
        Shell::run(command, [&](const ShellResult& r) {
            result = r;
            finished = true;
            loop.quit();
        });
        // The callback may already have run inside Shell::run. Its quit would then have had no
        // effect on a loop not yet started, and exec would wait for the full timeout.
        if (!finished) {
            QTimer::singleShot(60000, &loop, &QEventLoop::quit); // a safety net, not a measure
            loop.exec();
        }
        // Fails if the timeout ended the loop, in which case the result is still a default one.
        EXPECT_TRUE(finished);
        return result;
    }
};

TEST_F(ShellRunner, CollectsExitCodeAndBothOutputs) {
    // A non-zero exit code is an ordinary result and leaves the failure text empty. Both outputs
    // are expected without the newline that echo adds.
    const ShellResult r = runAndWait({"sh", {"-c", "echo opened; echo 'no viewer' >&2; exit 3"}});
    EXPECT_TRUE(r.failure.isEmpty()) << r.failure.toStdString();
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.standardOutput, "opened");
    EXPECT_EQ(r.standardError, "no viewer");
}

// When the program cannot be started, the failure text names it, so callers have to look at that
// text and not just at the exit code.
TEST_F(ShellRunner, AMissingProgramIsAFailureNotAnExitCode) {
    const ShellResult r = runAndWait({"orvanta-no-such-program", {}});
    EXPECT_TRUE(r.failure.startsWith("Unable to run orvanta-no-such-program: "))
        << r.failure.toStdString();
}

TEST(PdfOutputPlatform, OpensWithXdgOpenAndReplacesFiles) {
    EXPECT_EQ(Shell::platformName(), "Linux");
    // The path contains a space and must stay one argument without quotes.
    const ShellCommand open = Shell::openFileCommand("/tmp/a b.pdf");
    EXPECT_EQ(open.program, "xdg-open");
    EXPECT_EQ(open.arguments, QStringList({"/tmp/a b.pdf"}));

    QTemporaryDir dir;
    const QString path = dir.filePath("file.pdf");
    writeFileReplacing(path, "first, and longer");
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ReadOther);
    // Shorter than the first text on purpose: if the file were not truncated or replaced, it would
    // read "second and longer".
    writeFileReplacing(path, "second");
    EXPECT_EQ(contentOf(path), "second");
    // On Unix, Qt reports the rights of the current user beside those of the owner, so both pairs
    // are expected for a file that the user owns.
    EXPECT_EQ(QFile::permissions(dir.filePath("file.pdf")),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser)
        << "the owner's only, even over a file others could read";
    writeFileReplacing(dir.filePath("new.pdf"), "x");
    EXPECT_EQ(QFile::permissions(dir.filePath("new.pdf")),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    // A missing folder is not created; the writer throws, and the actions above turn such errors
    // into their failure messages.
    EXPECT_THROW(writeFileReplacing(dir.filePath("missing/file.pdf"), "x"), std::runtime_error);
}
#endif

} // namespace

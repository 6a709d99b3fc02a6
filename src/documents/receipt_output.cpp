/*
 * Builds receipt jobs from a new bill, a saved invoice or a sample bill, turns a job into ESC/POS
 * bytes and sends them from a pool thread. The three builders meet in receiptJobFor, which adds
 * the printer settings and the footer. printReceipt copies the finished job into a worker, where
 * runJob checks the address, renders the bytes and sends them under one lock shared by the whole
 * process. The outcome then goes back to the caller's thread through a ReceiptNotifier.
 */
#include "documents/receipt_output.h"

#include "billing/payment_method.h"
#include "db/db_helper.h"
#include "documents/esc_pos_raster.h"
#include "documents/invoice_figures.h"
#include "platform/receipt_printer.h"

#include <QLocale>
#include <QMutex>
#include <QObject>
#include <QThreadPool>

namespace orvanta {

namespace {

// Carries a finished job back to the window's thread: a queued signal is
// dropped once its receiver is gone, so a closed screen is never called.
class ReceiptNotifier : public QObject {
    Q_OBJECT
signals:
    void finished(const orvanta::ReceiptOutcome& outcome);
};

// The static inside the function is built on first use and shared by all pool threads, so two jobs
// cannot mix their bytes at the printer.
QMutex& printerLock() {
    static QMutex lock;
    return lock;
}

ReceiptOutcome runJob(const ReceiptJob& job) {
    const std::optional<PrinterAddress> address = PrinterAddress::parse(job.printer.printer);
    if (!address)
        return {false, QStringLiteral("Receipt not printed: no receipt printer is set. An "
                                      "administrator sets it on the Settings screen.")};
    // The bytes are made before the lock is taken, so a long layout does not hold up another
    // receipt that is ready to send.
    const QByteArray bytes = receiptBytes(job);
    const QMutexLocker lock(&printerLock());
    // An empty text from send means success; any other text is the reason for the failure and goes
    // into the message.
    const QString failure = ReceiptPrinter::send(*address, bytes);
    if (!failure.isEmpty())
        return {false, QStringLiteral("Receipt not printed: ") + failure};
    return {true, QStringLiteral("Receipt printed")};
}

} // namespace

ReceiptJob receiptJobFor(const InvoiceDocument& document, ReceiptExtras extras, bool firstPrint) {
    ReceiptJob job;
    job.document = document;
    job.printer = Settings::receiptPrinterValues();
    // A footer the caller put into `extras` is replaced by the one from the settings.
    extras.footer = Settings::receiptFooter();
    job.kickDrawer = firstPrint && job.printer.drawer &&
                     paymentMethodNamed(extras.paymentMethod) == PaymentMethod::Cash;
    // The move has to stay below the drawer test, which still reads extras.paymentMethod.
    job.extras = std::move(extras);
    return job;
}

ReceiptJob savedSalesReceiptJob(DBHelper& db, const DbRow& master, bool paid) {
    InvoiceDocument document = buildSalesReprint(db, master);
    const QDateTime saved =
        QDateTime::fromString(master.value(QStringLiteral("salesInvoiceDate")).toString(),
                              QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // A date text in another form does not parse, and the time then stays as buildSalesReprint
    // left it. With the C locale 14:05 reads "02:05 PM" whatever the system language.
    if (saved.isValid())
        document.timeText = QLocale::c().toString(saved, QStringLiteral("hh:mm AP"));
    ReceiptExtras extras;
    if (paid) {
        const std::optional<DbRow> payment = db.queryFirst(
            QStringLiteral("SELECT paymentMethod FROM payment WHERE invoiceId = ? AND flag = "
                           "'sales' ORDER BY paymentId DESC LIMIT 1"),
            {document.invoiceNumber});
        extras.paymentMethod =
            payment ? payment->value(QStringLiteral("paymentMethod")).toString() : QString();
        // Covers both a missing payment row and a row with no method in it.
        if (extras.paymentMethod.isEmpty())
            extras.paymentMethod = QStringLiteral("Paid");
    }
    return receiptJobFor(document, extras, false);
}

ReceiptJob testReceiptJob(const Settings::ReceiptPrinterValues& printer) {
    InvoiceDocument document;
    document.kind = DocumentKind::SalesInvoice;
    document.company = {QStringLiteral("Test receipt"),
                        QStringLiteral("₹ सभी ಭಾಷೆಗಳು எல்லா മലയാളം"),
                        QStringLiteral("-"),
                        QString(),
                        QString(),
                        false};
    document.partyName = QStringLiteral("Walk-in Customer");
    document.invoiceNumber = QStringLiteral("TEST");
    const QDateTime now = QDateTime::currentDateTime();
    document.dateText = QLocale::c().toString(now, QStringLiteral("dd/MM/yyyy"));
    document.timeText = QLocale::c().toString(now, QStringLiteral("hh:mm AP"));
    QList<DocumentLine> lines;
    for (const QString& name :
         {QStringLiteral("मसाला चाय"), QStringLiteral("இஞ்சி டீ"), QStringLiteral("ഇഞ്ചി ചായ")})
        lines.append({QVariant(), name, 1, 10, 5, 0});
    for (const DocumentLine& line : lines)
        document.lines.append(billLineFigures(document.kind, line, QString()));
    document.summary =
        documentSummary(document.kind, document.lines, billChargedFigures(document.kind, lines));
    ReceiptExtras extras;
    extras.paymentMethod = paymentMethodText(PaymentMethod::Cash);
    // receiptJobFor fills in the saved printer and works out the drawer from it, so both are set
    // again from `printer` afterwards. With the drawer off in the settings but on in `printer`,
    // kickDrawer goes from false to true here.
    ReceiptJob job = receiptJobFor(document, extras, true);
    job.printer = printer;
    job.kickDrawer = printer.drawer;
    return job;
}

std::unique_ptr<ReceiptLayout> layoutReceipt(const ReceiptJob& job) {
    return std::make_unique<ReceiptLayout>(job.document, job.extras,
                                           receiptDotsFor(job.printer.widthMm));
}

QByteArray receiptBytes(const ReceiptJob& job) {
    return esc_pos::receiptJob(*layoutReceipt(job), {job.printer.cut, job.kickDrawer});
}

void printReceipt(const ReceiptJob& job, QObject* context, ReceiptFinished finished) {
    // Made on the calling thread and given no parent; the worker asks for its deletion when the
    // job is done, and that thread's event loop carries it out.
    auto* notifier = new ReceiptNotifier;
    QObject::connect(notifier, &ReceiptNotifier::finished, context,
                     [finished](const ReceiptOutcome& outcome) {
                         if (finished)
                             finished(outcome);
                     });
    QThreadPool::globalInstance()->start([job, notifier] {
        ReceiptOutcome outcome;
        // An exception that left the pool thread's function would end the program, so it becomes a
        // failed outcome here.
        try {
            outcome = runJob(job);
        } catch (const std::exception& e) {
            outcome = {false,
                       QStringLiteral("Receipt not printed: ") + QString::fromUtf8(e.what())};
        }
        emit notifier->finished(outcome);
        notifier->deleteLater();
    });
}

} // namespace orvanta

#include "receipt_output.moc"

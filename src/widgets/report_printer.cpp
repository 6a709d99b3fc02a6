/*
 * Runs a paint callback through the installed implementation if there is one, otherwise through
 * the print dialog. print checks on each call, so setImplementation takes effect from the next
 * print.
 */
#include "widgets/report_printer.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>

namespace orvanta {

namespace {

// The function-local static is created on first use and starts empty, which selects the dialog.
ReportPrinter::Implementation& installed() {
    static ReportPrinter::Implementation implementation;
    return implementation;
}

void printWithDialog(QWidget* parent, const ReportPrinter::Paint& paint) {
    QPrinter printer(QPrinter::HighResolution);
    // The document draws its own margins from the page's corner.
    printer.setFullPage(true);
    // Set before the dialog is built on this printer, so that it starts from A4 portrait.
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0), QPageLayout::Point));
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Print report"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    paint(printer);
}

} // namespace

void ReportPrinter::print(QWidget* parent, const Paint& paint) {
    if (installed())
        installed()(parent, paint);
    else
        printWithDialog(parent, paint);
}

void ReportPrinter::setImplementation(Implementation implementation) {
    installed() = std::move(implementation);
}

} // namespace orvanta

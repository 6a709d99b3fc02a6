/*
 * Shows a receipt image at its own size on a white label inside a scroll area, with a Close button
 * below. showReceipt creates the dialog and returns at once, and the dialog deletes itself when
 * closed, so the returned pointer is valid only until then.
 */
#include "widgets/receipt_preview_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orvanta {

ReceiptPreviewDialog::ReceiptPreviewDialog(QWidget* parent, const QImage& receipt)
    : QDialog(parent) {
    setObjectName(QStringLiteral("receiptPreviewDialog"));
    setWindowTitle(QStringLiteral("Receipt preview"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Created without a parent because setWidget below hands its ownership to the scroll area.
    auto* paper = new QLabel;
    paper->setObjectName(QStringLiteral("receiptImage"));
    paper->setAccessibleName(QStringLiteral("Receipt preview"));
    paper->setPixmap(QPixmap::fromImage(receipt));
    paper->setStyleSheet(QStringLiteral("background: white; padding: 8px;"));
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(paper);
    scroll->setAlignment(Qt::AlignHCenter);
    // The label's padding takes 16 of the 48 extra pixels. A 400-pixel image gives a minimum of
    // 448 here and a starting dialog width of 480.
    scroll->setMinimumWidth(receipt.width() + 48);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setAccessibleName(close->text());
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll, 1);
    layout->addLayout(buttons);
    resize(receipt.width() + 80, 640);
}

ReceiptPreviewDialog* ReceiptPreviewDialog::showReceipt(QWidget* parent, const QImage& receipt) {
    auto* dialog = new ReceiptPreviewDialog(parent, receipt);
    dialog->open();
    return dialog;
}

} // namespace orvanta

#pragma once

#include <QDialog>
#include <QImage>

namespace orvanta {

// "Receipt preview": the receipt's image as the printer would print it, so a
// shop without a printer sees it too. Opens without a nested event loop.
class ReceiptPreviewDialog : public QDialog {
    Q_OBJECT
public:
    ReceiptPreviewDialog(QWidget* parent, const QImage& receipt);
    static ReceiptPreviewDialog* showReceipt(QWidget* parent, const QImage& receipt);
};

} // namespace orvanta

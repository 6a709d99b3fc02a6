#pragma once

#include "documents/invoice_document.h"

#include <QImage>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace orvanta {

namespace receipt_items {
struct Item;
}

// The receipt paper: 58 mm rolls print 384 dots across, 80 mm rolls 576.
inline constexpr int kReceiptDots58 = 384;
inline constexpr int kReceiptDots80 = 576;
// The dots across for a roll width in millimetres (58 or 80; anything else is 80).
int receiptDotsFor(int millimetres);

// What a receipt says beyond the invoice document.
struct ReceiptExtras {
    QString salesman;
    QString paymentMethod;          // empty: the bill is not paid
    std::optional<double> tendered; // the cash taken, when the counter knows it
    QString footer;                 // "Thank you, visit again"
    QImage paymentQr;               // the UPI code of an unpaid bill; null: none
};

// A figure row of the totals block.
struct ReceiptFigure {
    QString label;
    QString amount;
    bool strong = false;
};

// The tax rows, one pair per rate the lines carry: "CGST 9%" and "SGST 9%"
// with the halves of that rate's tax. Rates without tax print nothing.
QList<ReceiptFigure> receiptTaxRows(const InvoiceDocument& document);

// The totals block in print order: "Sub Total", "Discount" (line and flat
// discounts, when there are any), "Taxable Value", the tax rows, "Round Off"
// when there is one and "Grand Total". Every figure comes from the document's
// own figures, so a new kind of tax is one more row here.
QList<ReceiptFigure> receiptTotalRows(const InvoiceDocument& document);

// A receipt laid out for a roll: the shop, the document's title and number,
// date and time, salesman and customer, one block per line, the totals, the
// payment and the footer. It is laid out once and drawn a band at a time,
// so a bill of any length never needs one image of its whole height.
// Drawn with the documents' face and its fallbacks, so every script and the
// rupee sign print as they show on screen. Works on any thread.
class ReceiptLayout {
public:
    static constexpr int kBandHeight = 128;

    ReceiptLayout(const InvoiceDocument& document, const ReceiptExtras& extras, int widthDots);
    ~ReceiptLayout();
    ReceiptLayout(const ReceiptLayout&) = delete;
    ReceiptLayout& operator=(const ReceiptLayout&) = delete;

    int width() const { return m_width; }
    int height() const { return m_height; }
    int bandCount() const { return (m_height + kBandHeight - 1) / kBandHeight; }
    // Band `index`, kBandHeight rows (the last one what is left), one bit a
    // dot: black is colour index 1.
    QImage band(int index) const;
    // The whole receipt in one image, for the preview.
    QImage image() const;
    // Every text on the receipt in order, for reading it without drawing.
    QStringList texts() const;

private:
    using Item = receipt_items::Item;
    void add(std::unique_ptr<Item> item);
    void addText(const QString& text, int size, bool bold, Qt::Alignment align);
    void addPair(const QString& left, const QString& right, int size = 0, bool bold = false);
    void addRule();
    void addGap(int dots);
    void addImage(const QImage& image);
    void draw(QImage& target, int top) const;

    int m_width;
    int m_margin;
    int m_bodySize;
    int m_height = 0;
    std::vector<std::unique_ptr<Item>> m_items;
};

} // namespace orvanta

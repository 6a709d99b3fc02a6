#pragma once

#include "billing/invoice_line.h"
#include "billing/invoice_saving.h"

#include <QList>

#include <functional>
#include <optional>

namespace orvanta {

// A product's available stock: the first stock record's current stock, 0 when
// it has none; nothing when the query fails.
using StockLookup = std::function<std::optional<double>(const QVariant& productId)>;

// The bill on the sales counter: its lines, their quantities against stock and
// its totals. Every change that is refused answers the message to show.
class SalesBill {
public:
    explicit SalesBill(StockLookup stock) : m_stock(std::move(stock)) {}

    const QList<InvoiceLine>& lines() const { return m_lines; }
    bool isEmpty() const { return m_lines.isEmpty(); }
    int indexOf(const QVariant& productId) const;

    // Adds one of the product (a new line or one more on its line).
    QString add(const DbRow& productRow);
    QString increase(int index);
    void decrease(int index);
    void remove(int index);
    // The quantity dialog: a text that is not a whole number counts as 1.
    QString setQuantity(int index, const QString& text);
    // A non-stock line's typed rate; unreadable or empty text keeps the price.
    void setPrice(int index, const QString& text);
    void clear() { m_lines.clear(); }

    double subtotal() const;
    double discount() const;
    double tax() const;
    // Sub total less line discounts less the flat discount (tax is in the prices).
    double total(double flatDiscount) const;
    // The flat discount field: empty or unreadable text counts as 0.
    static double flatDiscountOf(const QString& text);

    // The invoice to write: value, tax and discount over the lines (the flat
    // discount is not part of the stored value).
    InvoiceDraft draft(const QString& invoiceDate, const QVariant& customerId,
                       const QVariant& comments, qint64 userId, const QString& userName) const;

private:
    QString checkStock(const InvoiceLine& line, double wanted, bool adding) const;

    StockLookup m_stock;
    QList<InvoiceLine> m_lines;
};

// A stock figure as the messages show it: no decimals.
QString stockText(double stock);

} // namespace orvanta

/*
 * Holds the lines of a sales bill while it is edited, and turns them into an InvoiceDraft for
 * saving. Edits that raise a quantity first ask m_stock for the product's figure, and return a
 * message when refused or an empty string otherwise. Sums are worked out from the lines on each
 * call, so no stored total can fall behind an edit.
 */
#include "billing/sales_bill.h"

#include <cmath>

namespace orvanta {

// Rounds for display only, halves away from zero: 2.5 reads as 3. The stock checks compare the
// unrounded figure.
QString stockText(double stock) {
    return QString::number(std::round(stock), 'f', 0);
}

int SalesBill::indexOf(const QVariant& productId) const {
    for (int i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].productId == productId)
            return i;
    return -1;
}

// The wanted quantity is the line's whole new quantity, not the increase. With 3 in stock and 3 in
// the bill, one more asks for 4 and is refused, while asking for exactly 3 passes. An unknown
// stock figure refuses too; the flag only picks the wording.
QString SalesBill::checkStock(const InvoiceLine& line, double wanted, bool adding) const {
    if (line.nonStock)
        return {};
    const std::optional<double> available = m_stock(line.productId);
    if (!available)
        return adding ? QStringLiteral("Unable to verify stock for this product. Try again.")
                      : QStringLiteral("Unable to verify stock. Try again.");
    if (*available < wanted)
        return QStringLiteral("Insufficient stock for %1. Available: %2")
            .arg(line.productName, stockText(*available));
    return {};
}

QString SalesBill::add(const DbRow& productRow) {
    const InvoiceLine candidate = InvoiceLine::fromSalesRow(productRow);
    // A product already in the bill gains quantity on its existing line, which keeps one line per
    // product and lets the check count what the bill already holds.
    const int index = indexOf(candidate.productId);
    const double inBill = index >= 0 ? m_lines[index].quantity : 0.0;
    if (QString refusal = checkStock(candidate, inBill + 1, true); !refusal.isEmpty())
        return refusal;
    if (index >= 0)
        m_lines[index].quantity += 1;
    else
        m_lines.append(candidate);
    return {};
}

// An index outside the bill changes nothing and also returns an empty string, so an empty result
// does not prove that the quantity rose.
QString SalesBill::increase(int index) {
    if (index < 0 || index >= m_lines.size())
        return {};
    InvoiceLine& line = m_lines[index];
    if (QString refusal = checkStock(line, line.quantity + 1, false); !refusal.isEmpty())
        return refusal;
    line.quantity += 1;
    return {};
}

void SalesBill::decrease(int index) {
    if (index < 0 || index >= m_lines.size())
        return;
    // A line at 1 is removed rather than left at 0.
    if (m_lines[index].quantity > 1)
        m_lines[index].quantity -= 1;
    else
        m_lines.removeAt(index);
}

void SalesBill::remove(int index) {
    if (index >= 0 && index < m_lines.size())
        m_lines.removeAt(index);
}

QString SalesBill::setQuantity(int index, const QString& text) {
    if (index < 0 || index >= m_lines.size())
        return {};
    bool ok = false;
    long long quantity = text.trimmed().toLongLong(&ok);
    // Text that is not a whole number, such as an empty field, counts as 1 and still has to pass
    // the stock check; a readable 0 or -3 is refused and the old quantity stays.
    if (!ok)
        quantity = 1;
    if (quantity < 1)
        return QStringLiteral("Quantity must be at least 1");
    InvoiceLine& line = m_lines[index];
    if (!line.nonStock) {
        const std::optional<double> available = m_stock(line.productId);
        if (!available)
            return QStringLiteral("Unable to verify stock. Try again.");
        if (*available < double(quantity))
            return QStringLiteral("Insufficient stock. Available: ") + stockText(*available);
    }
    line.quantity = double(quantity);
    return {};
}

void SalesBill::setPrice(int index, const QString& text) {
    if (index < 0 || index >= m_lines.size() || text.trimmed().isEmpty())
        return;
    bool ok = false;
    const double price = text.trimmed().toDouble(&ok);
    if (ok && std::isfinite(price))
        m_lines[index].price = price;
}

double SalesBill::subtotal() const {
    double sum = 0;
    for (const InvoiceLine& line : m_lines)
        sum += line.gross();
    return sum;
}

double SalesBill::discount() const {
    double sum = 0;
    for (const InvoiceLine& line : m_lines)
        sum += line.discountAmount();
    return sum;
}

double SalesBill::tax() const {
    double sum = 0;
    for (const InvoiceLine& line : m_lines)
        sum += line.taxIncluded();
    return sum;
}

double SalesBill::total(double flatDiscount) const {
    // Tax is not added here. A subtotal of 500 with line discounts of 50 and a flat discount of 20
    // gives 430.
    return subtotal() - discount() - flatDiscount;
}

double SalesBill::flatDiscountOf(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

InvoiceDraft SalesBill::draft(const QString& invoiceDate, const QVariant& customerId,
                              const QVariant& comments, qint64 userId,
                              const QString& userName) const {
    InvoiceDraft draft;
    draft.kind = InvoiceKind::Sales;
    draft.invoiceDate = invoiceDate;
    // The value is after line discounts but before any flat discount, which this method is not
    // given.
    draft.value = subtotal() - discount();
    draft.totalTax = tax();
    draft.totalDiscount = discount();
    draft.partyId = customerId;
    draft.comments = comments;
    draft.userId = userId;
    draft.userName = userName;
    // Amounts are copied as they stand now, so later edits to the bill do not reach the draft.
    for (const InvoiceLine& line : m_lines) {
        SavingLine saved;
        saved.productId = line.productId;
        saved.productName = line.productName;
        saved.productSupplierId = line.productSupplierId.toString();
        saved.quantity = line.quantity;
        saved.unitPrice = line.price;
        saved.mrp = line.mrp;
        saved.uom = line.uom;
        saved.taxId = line.taxId;
        saved.taxAmount = line.taxIncluded();
        saved.discountId = line.discountId;
        saved.discountAmount = line.discountAmount();
        saved.nonStock = line.nonStock;
        draft.lines.append(saved);
    }
    return draft;
}

} // namespace orvanta

/*
 * Holds the lines of one bill and guards every change to them. add, increase and setQuantity
 * answer a refusal text, empty when the change was made, and on a refusal the lines stay
 * untouched. Limits come from live stock through the cap function or from a chosen invoice through
 * the returnable lines, depending on the kind's rules. Sums are not stored: each is worked out
 * from the lines on request, and draft copies lines and sums into what is saved.
 */
#include "billing/bill_model.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace orvanta {

QString stockText(double stock) {
    return QString::number(std::round(stock), 'f', 0);
}

// Answers -1 when the product has no line. add relies on this to keep one line per product.
int BillModel::indexOf(const QVariant& productId) const {
    for (int i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].productId == productId)
            return i;
    return -1;
}

// wanted is the whole quantity the line would reach, not the step. Kinds not capped by live stock,
// non-stock lines and a bill without a cap function pass unchecked; an unknown stock refuses.
// adding only picks the wording.
QString BillModel::checkStock(const InvoiceLine& line, double wanted, bool adding) const {
    if (m_rules->cap != QuantityCap::LiveStock || line.nonStock || !m_cap)
        return {};
    const std::optional<double> available = m_cap(line.productId);
    if (!available)
        return adding ? QStringLiteral("Unable to verify stock for this product. Try again.")
                      : QStringLiteral("Unable to verify stock. Try again.");
    if (*available < wanted)
        return QStringLiteral("Insufficient stock for %1. Available: %2")
            .arg(line.productName, stockText(*available));
    return {};
}

bool BillModel::limitedByInvoice() const {
    return m_rules->cap == QuantityCap::InvoiceQuantities && m_returnable &&
           m_returnable->hasInvoice();
}

// Null means either that no invoice limits the bill or that the product is not on it. The pointer
// leads into the returnable lines, so use it at once and do not keep it.
const ReturnableLine* BillModel::returnableOf(const QVariant& productId) const {
    return limitedByInvoice() ? m_returnable->find(productId) : nullptr;
}

QString BillModel::add(const DbRow& productRow) {
    DbRow row = productRow;
    const ReturnableLine* returnable = nullptr;
    if (limitedByInvoice()) {
        returnable = m_returnable->find(productRow.value(QStringLiteral("productId")));
        if (!returnable)
            return m_returnable->notOnInvoice(
                productRow.value(QStringLiteral("productName")).toString());
        // From here on the invoice's own row replaces the product row, so the tax check and the
        // new line read what the invoice holds.
        row = returnable->row;
    }
    // A product without a tax sells at 0 %; one naming a tax row that is gone
    // cannot be priced.
    if (!row.value(QStringLiteral("taxId")).toString().trimmed().isEmpty() &&
        row.value(QStringLiteral("taxPercentage")).isNull())
        return QStringLiteral("The tax of %1 is missing: choose its tax on the Products screen")
            .arg(row.value(QStringLiteral("productName")).toString());
    InvoiceLine candidate = InvoiceLine::fromRow(row, *m_rules);
    // Where the supply charges no tax, both rates become 0 before the line is stored, so every
    // later sum follows without a special case.
    if (!m_supply.chargesTax) {
        candidate.taxPercentage = 0;
        candidate.cessPercentage = 0;
    }
    candidate.interState = m_supply.interState;
    const int index = indexOf(candidate.productId);
    const double inBill = index >= 0 ? m_lines[index].quantity : 0.0;
    // Counts what the bill already holds: with 2 left and 2 in the bill, 2 < 3 refuses a third.
    if (returnable && returnable->left() < inBill + 1)
        return m_returnable->addRefusal(*returnable, inBill);
    if (QString refusal = checkStock(candidate, inBill + 1, true); !refusal.isEmpty())
        return refusal;
    // A repeated product only raises the quantity. The candidate is dropped, so a price typed on
    // the existing line survives.
    if (index >= 0)
        m_lines[index].quantity += 1;
    else
        m_lines.append(candidate);
    return {};
}

QString BillModel::increase(int index) {
    if (index < 0 || index >= m_lines.size())
        return {};
    InvoiceLine& line = m_lines[index];
    if (QString refusal = checkStock(line, line.quantity + 1, false); !refusal.isEmpty())
        return refusal;
    line.quantity += 1;
    return {};
}

// At quantity 1 the line is removed instead of staying at 0.
void BillModel::decrease(int index) {
    if (index < 0 || index >= m_lines.size())
        return;
    if (m_lines[index].quantity > 1)
        m_lines[index].quantity -= 1;
    else
        m_lines.removeAt(index);
}

void BillModel::remove(int index) {
    if (index >= 0 && index < m_lines.size())
        m_lines.removeAt(index);
}

// Text that is no whole number, such as "abc", "2.5" or nothing, counts as 1. The upper bound is
// tested first, then the invoice's limit, then the lower bound and live stock; the line is written
// only after all of them pass.
QString BillModel::setQuantity(int index, const QString& text) {
    if (index < 0 || index >= m_lines.size())
        return {};
    const QString typed = text.trimmed();
    bool ok = false;
    long long quantity = typed.toLongLong(&ok);
    if (!ok) {
        // Digits that do not fit are a number too large, not "not a number".
        static const QRegularExpression wholeNumber(QStringLiteral("^[+-]?[0-9]+$"));
        // Only the sign matters here: twenty nines become one above the maximum and get the "at
        // most" answer, while the same digits with a minus become -1 and fail the lower bound.
        if (wholeNumber.match(typed).hasMatch())
            quantity = typed.startsWith(QLatin1Char('-')) ? -1 : kMaxQuantity + 1;
        else
            quantity = 1;
    }
    if (quantity > kMaxQuantity)
        return QStringLiteral("Quantity must be at most %1").arg(kMaxQuantity);
    InvoiceLine& line = m_lines[index];
    if (const ReturnableLine* returnable = returnableOf(line.productId)) {
        // Nothing left, or less than nothing, gives a limit of 0, which refuses every quantity.
        // With 2.5 left, 2 passes and 3 does not.
        const double limit = std::max(0.0, returnable->left());
        if (quantity < 1 || double(quantity) > limit)
            return QStringLiteral("Quantity must be between 1 and ") + rateText(limit);
    }
    if (quantity < 1)
        return QStringLiteral("Quantity must be at least 1");
    if (m_rules->cap == QuantityCap::LiveStock && !line.nonStock && m_cap) {
        const std::optional<double> available = m_cap(line.productId);
        if (!available)
            return QStringLiteral("Unable to verify stock. Try again.");
        if (*available < double(quantity))
            return QStringLiteral("Insufficient stock. Available: ") + stockText(*available);
    }
    line.quantity = double(quantity);
    return {};
}

// Only non-stock lines of kinds that allow it take a typed price. Blank or unreadable text keeps
// the old price without a message.
void BillModel::setPrice(int index, const QString& text) {
    if (!m_rules->editableNonStockRate || index < 0 || index >= m_lines.size() ||
        !m_lines[index].nonStock || text.trimmed().isEmpty())
        return;
    bool ok = false;
    const double price = text.trimmed().toDouble(&ok);
    if (ok && std::isfinite(price))
        m_lines[index].price = price;
}

BillFigures BillModel::figures(double flatDiscount) const {
    return BillFigures::of(*m_rules, m_lines, flatDiscount);
}

double BillModel::subtotal() const {
    return figures().subtotal;
}

double BillModel::discount() const {
    return figures().discount;
}

double BillModel::tax() const {
    return figures().tax;
}

double BillModel::total(double flatDiscount) const {
    return figures(flatDiscount).value();
}

double BillModel::value() const {
    return figures().value();
}

// Never fails: unusable text gives 0, so the shown total keeps working while the user is still
// typing.
double BillModel::flatDiscountOf(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

InvoiceDraft BillModel::draft(const QString& invoiceDate, const QVariant& partyId,
                              const QVariant& comments, qint64 userId, const QString& userName,
                              double flatDiscount) const {
    // The flat discount enters only the bill's own sums and no line: line discounts of 10 and a
    // flat 5 store a total discount of 15, while the saved lines add up to 10.
    const BillFigures sums = figures(flatDiscount);
    InvoiceDraft draft;
    draft.kind = m_rules->kind;
    draft.invoiceDate = invoiceDate;
    draft.value = sums.value();
    draft.totalTax = sums.tax;
    draft.totalDiscount = sums.totalDiscount();
    draft.partyId = partyId;
    draft.placeOfSupply = m_supply.stateCode;
    draft.registration = registrationText(m_supply.registration);
    draft.comments = comments;
    draft.userId = userId;
    draft.userName = userName;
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
        // Split once per line, so the stored total and its four parts come from the same
        // calculation.
        const LineTax taxes = line.taxes(m_rules->taxInclusive);
        saved.taxAmount = taxes.total();
        saved.gstRate = line.taxPercentage;
        saved.cessRate = line.cessPercentage;
        saved.igstAmount = taxes.igst;
        saved.cgstAmount = taxes.cgst;
        saved.sgstAmount = taxes.sgst;
        saved.cessAmount = taxes.cess;
        saved.discountId = line.discountId;
        saved.discountAmount = line.discountAmount();
        saved.nonStock = line.nonStock;
        draft.lines.append(saved);
    }
    return draft;
}

} // namespace orvanta

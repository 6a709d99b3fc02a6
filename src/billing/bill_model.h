#pragma once

#include "billing/bill_figures.h"
#include "billing/bill_rules.h"
#include "billing/invoice_line.h"
#include "billing/invoice_saving.h"
#include "billing/returnable_lines.h"
#include "billing/supply_place.h"

#include <QList>

#include <functional>
#include <optional>

namespace orvanta {

// The cap a product's quantity is checked against. For the live stock: the
// first stock record's current stock, 0 when it has none, nothing when the
// query fails. For the invoice quantities: the invoice's quantity of the
// product, nothing when there is no limit.
using StockLookup = std::function<std::optional<double>(const QVariant& productId)>;

// The lines of a bill of any kind, their quantity rules and their totals, as
// the kind's rules say. Every change that is refused answers the message to show.
class BillModel {
public:
    // Quantities above this are refused rather than stored inexactly.
    static constexpr long long kMaxQuantity = 999999999;

    explicit BillModel(InvoiceKind kind, StockLookup cap = {})
        : m_rules(&BillRules::of(kind)), m_cap(std::move(cap)) {}

    const BillRules& rules() const { return *m_rules; }
    // Returns: the invoice the goods come back against caps each product at
    // what is left to return and prices it as it was billed. Without one (or
    // none set) there is no limit.
    void setReturnable(const ReturnableLines* returnable) { m_returnable = returnable; }
    // Where the bill's goods are supplied: lines added afterwards carry IGST
    // across states, CGST and SGST within one, and no tax where the shop
    // charges none. Set with the party, while the bill is empty.
    void setSupply(const SupplyPlace& supply) { m_supply = supply; }
    const SupplyPlace& supply() const { return m_supply; }
    const QList<InvoiceLine>& lines() const { return m_lines; }
    bool isEmpty() const { return m_lines.isEmpty(); }
    int indexOf(const QVariant& productId) const;

    // Adds one of the product (a new line or one more on its line). A product
    // whose tax row is missing is refused, named.
    QString add(const DbRow& productRow);
    QString increase(int index);
    void decrease(int index);
    void remove(int index);
    // The quantity dialog: a text that is not a whole number counts as 1; a
    // whole number too large to keep is refused.
    QString setQuantity(int index, const QString& text);
    // A non-stock sales line's typed rate; unreadable or empty text keeps the price.
    void setPrice(int index, const QString& text);
    void clear() { m_lines.clear(); }

    // The bill's own sums; the flat discount counts where the kind has one.
    BillFigures figures(double flatDiscount = 0) const;
    double subtotal() const;
    double discount() const;
    double tax() const;
    // Sub total less line discounts less the flat discount where the kind has
    // one, with the tax where the kind stores it (a purchase return): the
    // shown total, equal to the stored value.
    double total(double flatDiscount) const;
    // The same without the flat discount.
    double value() const;
    // The flat discount field: empty or unreadable text counts as 0.
    static double flatDiscountOf(const QString& text);

    // The invoice to write. Where the kind has a flat discount the stored value
    // is net of it and the discount total counts it, so the invoice is worth
    // exactly what is paid for it.
    InvoiceDraft draft(const QString& invoiceDate, const QVariant& partyId,
                       const QVariant& comments, qint64 userId, const QString& userName,
                       double flatDiscount = 0.0) const;

private:
    QString checkStock(const InvoiceLine& line, double wanted, bool adding) const;
    // The invoice's line of a product while a return is made against an invoice.
    const ReturnableLine* returnableOf(const QVariant& productId) const;
    bool limitedByInvoice() const;

    const BillRules* m_rules;
    StockLookup m_cap;
    const ReturnableLines* m_returnable = nullptr;
    SupplyPlace m_supply;
    QList<InvoiceLine> m_lines;
};

// A stock figure as the messages show it: no decimals.
QString stockText(double stock);

} // namespace orvanta

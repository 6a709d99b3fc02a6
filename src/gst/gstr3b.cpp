/*
 * Sums a period's documents into running totals and lays them out as return lines on request.
 * add() takes one document at a time: purchases and their returns feed two credit totals, other
 * kinds the outward ones. table() and netCredit() change nothing, so they can be read between
 * adds.
 */
#include "gst/gstr3b.h"

#include "billing/gst_states.h"
#include "billing/money.h"
#include "gst/gstr1.h"

namespace orvanta {

void Gstr3b::add(const GstDocument& d) {
    const double sign =
        d.kind == InvoiceKind::SalesReturn || d.kind == InvoiceKind::PurchaseReturn ? -1 : 1;
    if (d.kind == InvoiceKind::Purchase || d.kind == InvoiceKind::PurchaseReturn) {
        // Returns are added up as positive amounts in their own total, without the sign;
        // netCredit() subtracts them. Purchases with 180 of tax and returns with 18 give a net of
        // 162.
        GstFigures& credit = d.kind == InvoiceKind::Purchase ? m_credit : m_reversed;
        for (const GstLine& line : d.lines)
            credit.add(line.tax);
        return;
    }
    // Both unregistered sections, B2CL and B2CS, count here, so the size of an invoice makes no
    // difference to 3.2.
    const bool unregistered = sectionOf(d) != GstSection::B2B;
    for (const GstLine& line : d.lines) {
        if (!line.taxed()) {
            // A sale of 1000 with 200 returned leaves 800; the tax parts of this total are never
            // touched.
            m_nil.taxable += sign * line.tax.taxable;
            continue;
        }
        m_taxable.add(line.tax, sign);
        // These amounts are in m_taxable as well: 3.2 breaks down a part of 3.1(a) and must not be
        // added to it.
        if (unregistered && d.interState)
            m_places[d.placeOfSupply].add(line.tax, sign);
    }
}

GstFigures Gstr3b::netCredit() const {
    GstFigures net = m_credit;
    net.add(m_reversed, -1);
    return net;
}

CsvTable Gstr3b::table() const {
    CsvTable t{QStringLiteral("gstr3b"),
               {QStringLiteral("Table"), QStringLiteral("Description"),
                QStringLiteral("Place Of Supply"), QStringLiteral("Taxable Value"),
                QStringLiteral("Integrated Tax"), QStringLiteral("Central Tax"),
                QStringLiteral("State/UT Tax"), QStringLiteral("Cess")},
               {}};
    // Without withValue the Taxable Value cell stays empty rather than showing zero, as the credit
    // rows carry tax alone.
    const auto row = [&t](const char* table, const char* text, const QString& place,
                          const GstFigures& f, bool withValue = true) {
        t.rows.append({QString::fromLatin1(table), QString::fromUtf8(text), place,
                       withValue ? formatMoney(f.taxable) : QString(), formatMoney(f.igst),
                       formatMoney(f.cgst), formatMoney(f.sgst), formatMoney(f.cess)});
    };
    const GstFigures none;
    row("3.1(a)", "Outward taxable supplies (other than zero rated, nil rated and exempted)", {},
        m_taxable);
    row("3.1(b)", "Outward taxable supplies (zero rated)", {}, none);
    row("3.1(c)", "Other outward supplies (nil rated, exempted)", {}, m_nil);
    row("3.1(d)", "Inward supplies (liable to reverse charge)", {}, none);
    row("3.1(e)", "Non-GST outward supplies", {}, none);
    for (const auto& [place, f] : m_places) {
        // A place whose sales and credit notes cancel out gets no row.
        if (f.isZero())
            continue;
        const QString text = gstStateText(place);
        row("3.2", "Supplies made to unregistered persons", text.isEmpty() ? place : text, f);
    }
    row("4(A)(5)", "All other ITC", {}, m_credit, false);
    row("4(B)(2)", "ITC reversed: others (purchase returns)", {}, m_reversed, false);
    row("4(C)", "Net ITC available (A) - (B)", {}, netCredit(), false);
    return t;
}

} // namespace orvanta

/*
 * Collects the problems of a return as rows of document, problem and remedy. checkShop looks at
 * the shop's registration and state, add looks at one document at a time, and both append to the
 * same list. table turns that list into a CSV table in the order the problems were found. Nothing
 * here stops an export or changes a document.
 */
#include "gst/gst_checks.h"

#include "billing/gstin.h"
#include "db/unit_codes.h"
#include "gst/gstr1.h"

namespace orvanta {

namespace {

QString productText(const GstLine& line) {
    return line.productName.isEmpty() ? QStringLiteral("A product no longer in the list")
                                      : line.productName;
}

} // namespace

void GstChecks::checkShop(const ShopRegistration& shop) {
    const QString company = QStringLiteral("Company");
    // The two shop checks are independent, so a shop can get both rows.
    if (shop.type != Registration::Regular)
        m_problems.append({company,
                           QStringLiteral("The shop is registered as %1: GSTR-1 and GSTR-3B "
                                          "are filed by regular taxpayers")
                               .arg(registrationText(shop.type)),
                           QStringLiteral("File the return of the shop's own scheme, or set "
                                          "the registration on the Company screen.")});
    if (shop.stateCode.isEmpty())
        m_problems.append({company,
                           QStringLiteral("The shop's state is not known, so no sale can be told "
                                          "within the state or across states"),
                           QStringLiteral("Pick the shop's state, or enter its GSTIN, on the "
                                          "Company screen.")});
}

void GstChecks::add(const GstDocument& d) {
    // Documents of other kinds are passed over without a row.
    if (d.kind != InvoiceKind::Sales && d.kind != InvoiceKind::SalesReturn)
        return;
    const bool b2b = sectionOf(d) == GstSection::B2B;
    // Only a GSTIN that is present is checked; an empty one gives no row here.
    if (b2b && !d.partyGstin.isEmpty()) {
        const QString wrong = gstinProblem(d.partyGstin);
        if (!wrong.isEmpty())
            m_problems.append({d.number,
                               QStringLiteral("The GSTIN %1 of %2 fails its check: %3")
                                   .arg(d.partyGstin, d.partyName, wrong),
                               QStringLiteral("Correct the GSTIN of %1 on the Customer screen.")
                                   .arg(d.partyName)});
    }
    // The wording depends on whether the note names an invoice at all or names one that was not
    // found.
    if (d.kind == InvoiceKind::SalesReturn && !d.originFound)
        m_problems.append(
            {d.number,
             d.originNumber.isEmpty()
                 ? QStringLiteral("The credit note names no original invoice")
                 : QStringLiteral("Its original invoice %1 is not in this shop's data")
                       .arg(d.originNumber),
             QStringLiteral("Enter this credit note on the portal by hand with its original "
                            "invoice's number and date.")});
    // The prefixes "hsn:" and "uqc:" keep the two problems of one product apart. Three lines of
    // Tea without an HSN code and without a known unit give two rows, not six. The set starts
    // empty for each document, so the same product is reported again on the next one. Lines
    // without a product name share one text and so one row per problem.
    QSet<QString> named; // one row per product and problem on a document
    for (const GstLine& line : d.lines) {
        const QString product = productText(line);
        // On a B2B document a missing code is always reported, on others only when the constructor
        // was told to.
        if (line.hsnCode.isEmpty() && (b2b || m_hsnOnB2cLines) &&
            !named.contains(QStringLiteral("hsn:") + product)) {
            named.insert(QStringLiteral("hsn:") + product);
            m_problems.append(
                {d.number, QStringLiteral("%1 has no HSN code").arg(product),
                 QStringLiteral("Enter the HSN code of %1 on the Products screen.").arg(product)});
        }
        // The answer is kept for each unit across documents, so hasUqc runs once per distinct unit
        // text, the empty one included.
        auto known = m_unitHasUqc.constFind(line.unit);
        if (known == m_unitHasUqc.cend())
            known = m_unitHasUqc.insert(line.unit, hasUqc(line.unit));
        if (!*known && !named.contains(QStringLiteral("uqc:") + product)) {
            named.insert(QStringLiteral("uqc:") + product);
            m_problems.append(
                {d.number,
                 line.unit.isEmpty()
                     ? QStringLiteral("%1 has no unit, so no unit quantity code (UQC)").arg(product)
                     : QStringLiteral("%1 has no unit quantity code (UQC): its unit \"%2\" is "
                                      "not one of the listed units")
                           .arg(product, line.unit),
                 QStringLiteral("Pick one of the listed units for %1 on the Products screen.")
                     .arg(product)});
        }
    }
}

// With no problems the table still has its headings.
CsvTable GstChecks::table() const {
    CsvTable t{
        QStringLiteral("problems"),
        {QStringLiteral("Document"), QStringLiteral("Problem"), QStringLiteral("How to fix")},
        {}};
    for (const GstProblem& p : m_problems)
        t.rows.append({p.document, p.problem, p.fix});
    return t;
}

} // namespace orvanta

/*
 * Sorts a period's documents into the GSTR-1 sections and lays these out as CSV tables. add()
 * picks a section from the buyer's GSTIN, the states and the value, then stores finished text rows
 * for sections listed per document and running sums for b2cs, exemp and the HSN summaries.
 * tables() and totals() read that state without changing it, so they are meant to be called once
 * the documents have been added. Sums stay unrounded until they are written, and credit notes
 * enter the summaries with a negative sign.
 */
#include "gst/gstr1.h"

#include "billing/gst_states.h"
#include "billing/money.h"
#include "db/unit_codes.h"

#include <QLocale>

#include <algorithm>

namespace orvanta {

namespace {

// These index both kTotalNames and m_totals, so the names below must keep the same order, and
// totals() loops over exactly these six.
enum TotalIndex { TB2B, TB2CL, TB2CS, TCDNR, TCDNUR, TEXEMP };
const char* const kTotalNames[] = {"b2b", "b2cl", "b2cs", "cdnr", "cdnur", "exemp"};

QString money(double value) {
    return formatMoney(value);
}

// The C locale keeps the month English, as in 05-Jan-2026, whatever the system's language.
QString dateText(const QDate& date) {
    return QLocale::c().toString(date, QStringLiteral("dd-MMM-yyyy"));
}

// A code without a known state text is written as it is rather than left blank.
QString placeText(const QString& code) {
    const QString text = gstStateText(code);
    return text.isEmpty() ? code : text;
}

// The UQC with its name, as the offline tool lists it.
QString uqcText(const QString& code) {
    static const QMap<QString, QString> names = {
        {QStringLiteral("NOS"), QStringLiteral("NUMBERS")},
        {QStringLiteral("PCS"), QStringLiteral("PIECES")},
        {QStringLiteral("KGS"), QStringLiteral("KILOGRAMS")},
        {QStringLiteral("GMS"), QStringLiteral("GRAMMES")},
        {QStringLiteral("LTR"), QStringLiteral("LITRES")},
        {QStringLiteral("MLT"), QStringLiteral("MILILITRE")},
        {QStringLiteral("MTR"), QStringLiteral("METERS")},
        {QStringLiteral("PAC"), QStringLiteral("PACKS")},
        {QStringLiteral("BOX"), QStringLiteral("BOX")},
        {QStringLiteral("DOZ"), QStringLiteral("DOZENS")},
        {QStringLiteral("BTL"), QStringLiteral("BOTTLES")},
        {QStringLiteral("BAG"), QStringLiteral("BAGS")},
        {QStringLiteral("SET"), QStringLiteral("SETS")},
        {QStringLiteral("PRS"), QStringLiteral("PAIRS")},
        {QStringLiteral("TBS"), QStringLiteral("TABLETS")},
        {QStringLiteral("OTH"), QStringLiteral("OTHERS")},
    };
    // NOS gives "NOS-NUMBERS"; a code outside the table keeps its letters and gets "-OTHERS".
    return code + QLatin1Char('-') + names.value(code, QStringLiteral("OTHERS"));
}

// The taxed lines of a document summed per rate, in rising order of rate.
std::map<double, GstFigures> byRate(const GstDocument& d) {
    // Lines without GST or cess are left out here and summed by nilValue() instead. A line with
    // cess but no GST is taxed, and falls under rate 0.
    std::map<double, GstFigures> rates;
    for (const GstLine& line : d.lines)
        if (line.taxed())
            rates[line.gstRate].add(line.tax);
    return rates;
}

double nilValue(const GstDocument& d) {
    double value = 0;
    for (const GstLine& line : d.lines)
        if (!line.taxed())
            value += line.tax.taxable;
    return value;
}

// The sign touches the figures and not the count: a credit note of 500 taken with -1 adds one
// document and lowers the taxable value by 500.
void count(SectionTotal& total, const GstFigures& figures, double sign = 1) {
    ++total.documents;
    total.figures.add(figures, sign);
}

} // namespace

// A buyer with a GSTIN is B2B whatever the value. Otherwise the limit in force on the invoice's
// date applies, and the value must exceed it: an inter-state invoice of 100000.00 dated 1 August
// 2024 is B2CS, one of 100000.01 is B2CL. Supplies within the state are B2CS at any value.
GstSection sectionOfInvoice(const QString& buyerGstin, bool interState, double value,
                            const QDate& date) {
    if (!buyerGstin.isEmpty())
        return GstSection::B2B;
    const double limit = date >= QDate(2024, 8, 1) ? 100000 : 250000;
    return interState && roundMoney(value) > limit ? GstSection::B2CL : GstSection::B2CS;
}

// A credit note follows the invoice it corrects, judged by that invoice's GSTIN, value and date. A
// note of 5000 against an inter-state invoice of 300000 to an unregistered buyer is thus B2CL
// although its own value is small.
GstSection sectionOf(const GstDocument& d) {
    if (d.kind == InvoiceKind::Sales)
        return sectionOfInvoice(d.partyGstin, d.interState, d.value, d.date);
    if (d.originFound)
        return sectionOfInvoice(d.originGstin, d.originInterState, d.originValue, d.originDate);
    // Without the invoice its value is unknown, so a note to a buyer without a GSTIN is never put
    // in B2CL.
    return d.partyGstin.isEmpty() ? GstSection::B2CS : GstSection::B2B;
}

// Keeps the lowest and highest number in text order, whatever order the documents arrive in. The
// count test matters for the first one: an empty "from" sorts before any number and would never be
// replaced.
void Gstr1::Issued::add(const QString& number) {
    if (count == 0 || number < from)
        from = number;
    if (count == 0 || number > to)
        to = number;
    ++count;
}

// Purchase returns appear only in the docs table, as debit notes the shop issued; purchases leave
// no trace in this return.
void Gstr1::add(const GstDocument& d) {
    switch (d.kind) {
    case InvoiceKind::Sales:
        m_sales.add(d.number);
        addSale(d, sectionOf(d));
        break;
    case InvoiceKind::SalesReturn:
        m_creditNotes.add(d.number);
        addCreditNote(d, sectionOf(d));
        break;
    case InvoiceKind::PurchaseReturn:
        m_debitNotes.add(d.number);
        break;
    case InvoiceKind::Purchase:
        break;
    }
}

void Gstr1::addSale(const GstDocument& d, GstSection section) {
    const QString place = placeText(d.placeOfSupply);
    const std::map<double, GstFigures> rates = byRate(d);
    GstFigures all;
    // The listed sections get one row per rate: an invoice with lines at 5 and 18 gives two b2b
    // rows, both carrying the full invoice value but each its own taxable value.
    for (const auto& [rate, f] : rates) {
        all.add(f);
        switch (section) {
        case GstSection::B2B:
            m_b2b.append({d.partyGstin, d.partyName, d.number, dateText(d.date), money(d.value),
                          place, QStringLiteral("N"), QString(), QStringLiteral("Regular B2B"),
                          QString(), returnRate(rate), money(f.taxable), money(f.cess)});
            break;
        case GstSection::B2CL:
            m_b2cl.append({d.number, dateText(d.date), money(d.value), place, QString(),
                           returnRate(rate), money(f.taxable), money(f.cess), QString()});
            break;
        case GstSection::B2CS:
            // b2cs has no document rows; supplies with the same place and rate are merged. The key
            // holds the bare state code, which tables() turns into text.
            m_b2cs[{d.placeOfSupply, rate}].add(f);
            break;
        }
    }
    // Counted once per document however many rates it has, and not at all when it has no taxed
    // line.
    if (!rates.empty())
        count(m_totals[section == GstSection::B2B    ? TB2B
                       : section == GstSection::B2CL ? TB2CL
                                                     : TB2CS],
              all);
    const double nil = nilValue(d);
    const bool registered = section == GstSection::B2B;
    if (rates.size() < size_t(d.lines.size())) {
        m_exempt[d.interState][registered] += nil;
        GstFigures f;
        f.taxable = nil;
        count(m_totals[TEXEMP], f);
    }
    addHsn(d, registered, 1);
}

// Mirrors addSale(), but the section is normally that of the original invoice. Where the note gets
// a row of its own (cdnr, cdnur), the amounts stay positive and the type "C" marks them as a
// credit; where it merges into a summary, they are subtracted.
void Gstr1::addCreditNote(const GstDocument& d, GstSection section) {
    const QString place = placeText(d.placeOfSupply);
    const std::map<double, GstFigures> rates = byRate(d);
    GstFigures all;
    for (const auto& [rate, f] : rates) {
        all.add(f);
        switch (section) {
        case GstSection::B2B:
            m_cdnr.append({d.partyGstin, d.partyName, d.number, dateText(d.date),
                           QStringLiteral("C"), place, QStringLiteral("N"),
                           QStringLiteral("Regular B2B"), money(d.value), QString(),
                           returnRate(rate), money(f.taxable), money(f.cess)});
            break;
        case GstSection::B2CL:
            m_cdnur.append({QStringLiteral("B2CL"), d.number, dateText(d.date), QStringLiteral("C"),
                            place, money(d.value), QString(), returnRate(rate), money(f.taxable),
                            money(f.cess)});
            break;
        case GstSection::B2CS:
            // Credit notes to unregistered buyers of small invoices reduce b2cs.
            m_b2cs[{d.placeOfSupply, rate}].add(f, -1);
            break;
        }
    }
    const bool registered = section == GstSection::B2B;
    if (!rates.empty()) {
        // Matches the signs of the rows: the b2cs total goes down, while cdnr and cdnur total
        // their own notes as positive amounts.
        if (section == GstSection::B2CS)
            count(m_totals[TB2CS], all, -1);
        else
            count(m_totals[registered ? TCDNR : TCDNUR], all);
    }
    if (rates.size() < size_t(d.lines.size())) {
        const double nil = nilValue(d);
        // Notes have no exempt table of their own, so their untaxed value comes off the same cell
        // the sales were added to.
        m_exempt[d.interState][registered] -= nil;
        GstFigures f;
        f.taxable = nil;
        count(m_totals[TEXEMP], f, -1);
    }
    addHsn(d, registered, -1);
}

// Takes each line, taxed or not, so untaxed goods show up in the summary at rate 0. A sale of 2
// and a return of 1 leave a quantity of 1.
void Gstr1::addHsn(const GstDocument& d, bool registered, double sign) {
    for (const GstLine& line : d.lines) {
        // The unit code is looked up once per distinct unit text and remembered, since a period
        // can hold very many lines with few units.
        auto uqc = m_uqcOfUnit.constFind(line.unit);
        if (uqc == m_uqcOfUnit.cend())
            uqc = m_uqcOfUnit.insert(line.unit, uqcOf(line.unit));
        // The key uses the unit code and not the saved unit, so two spellings that map to one code
        // share a row.
        HsnRow& row = m_hsn[registered][{line.hsnCode, *uqc, line.gstRate}];
        // The first product name that is not empty describes the row, even when other products
        // share its HSN code.
        if (row.description.isEmpty())
            row.description = line.productName;
        row.quantity += sign * line.quantity;
        row.figures.add(line.tax, sign);
    }
}

// Rows in the order of their document's number (at `column`), a document's
// rates staying in rising order.
static QList<QStringList> byNumber(QList<QStringList> rows, int column) {
    // The sort has to be stable: rows of one document compare equal here, and they were appended
    // in rising order of rate. It works on a copy, so the stored rows keep their order.
    std::stable_sort(rows.begin(), rows.end(),
                     [column](const QStringList& a, const QStringList& b) {
                         return a.at(column) < b.at(column);
                     });
    return rows;
}

// Each section gets its table even without rows, so an empty period still yields files with
// headers. The cells in addSale() and addCreditNote() are placed by position and must follow the
// header lists here, as must the column numbers given to byNumber().
QList<CsvTable> Gstr1::tables() const {
    QList<CsvTable> tables;
    tables.append(
        {QStringLiteral("b2b"),
         {QStringLiteral("GSTIN/UIN of Recipient"), QStringLiteral("Receiver Name"),
          QStringLiteral("Invoice Number"), QStringLiteral("Invoice date"),
          QStringLiteral("Invoice Value"), QStringLiteral("Place Of Supply"),
          QStringLiteral("Reverse Charge"), QStringLiteral("Applicable % of Tax Rate"),
          QStringLiteral("Invoice Type"), QStringLiteral("E-Commerce GSTIN"),
          QStringLiteral("Rate"), QStringLiteral("Taxable Value"), QStringLiteral("Cess Amount")},
         byNumber(m_b2b, 2)});
    tables.append({QStringLiteral("b2cl"),
                   {QStringLiteral("Invoice Number"), QStringLiteral("Invoice date"),
                    QStringLiteral("Invoice Value"), QStringLiteral("Place Of Supply"),
                    QStringLiteral("Applicable % of Tax Rate"), QStringLiteral("Rate"),
                    QStringLiteral("Taxable Value"), QStringLiteral("Cess Amount"),
                    QStringLiteral("E-Commerce GSTIN")},
                   byNumber(m_b2cl, 0)});
    CsvTable b2cs{QStringLiteral("b2cs"),
                  {QStringLiteral("Type"), QStringLiteral("Place Of Supply"),
                   QStringLiteral("Applicable % of Tax Rate"), QStringLiteral("Rate"),
                   QStringLiteral("Taxable Value"), QStringLiteral("Cess Amount"),
                   QStringLiteral("E-Commerce GSTIN")},
                  {}};
    // A sale fully taken back sums to zero and is dropped. A negative sum, from returns larger
    // than the period's sales, is kept.
    for (const auto& [key, f] : m_b2cs)
        if (!f.isZero())
            b2cs.rows.append({QStringLiteral("OE"), placeText(key.first), QString(),
                              returnRate(key.second), money(f.taxable), money(f.cess), QString()});
    tables.append(b2cs);
    tables.append(
        {QStringLiteral("cdnr"),
         {QStringLiteral("GSTIN/UIN of Recipient"), QStringLiteral("Receiver Name"),
          QStringLiteral("Note Number"), QStringLiteral("Note Date"), QStringLiteral("Note Type"),
          QStringLiteral("Place Of Supply"), QStringLiteral("Reverse Charge"),
          QStringLiteral("Note Supply Type"), QStringLiteral("Note Value"),
          QStringLiteral("Applicable % of Tax Rate"), QStringLiteral("Rate"),
          QStringLiteral("Taxable Value"), QStringLiteral("Cess Amount")},
         byNumber(m_cdnr, 2)});
    // The note number is the second cell here, after the UR type, hence column 1 where cdnr uses
    // 2.
    tables.append(
        {QStringLiteral("cdnur"),
         {QStringLiteral("UR Type"), QStringLiteral("Note Number"), QStringLiteral("Note Date"),
          QStringLiteral("Note Type"), QStringLiteral("Place Of Supply"),
          QStringLiteral("Note Value"), QStringLiteral("Applicable % of Tax Rate"),
          QStringLiteral("Rate"), QStringLiteral("Taxable Value"), QStringLiteral("Cess Amount")},
         byNumber(m_cdnur, 1)});
    CsvTable exemp{QStringLiteral("exemp"),
                   {QStringLiteral("Description"), QStringLiteral("Nil Rated Supplies"),
                    QStringLiteral("Exempted(other than nil rated/non GST supply)"),
                    QStringLiteral("Non-GST Supplies")},
                   {}};
    const struct {
        bool inter;
        bool registered;
        const char* text;
    } exempRows[] = {{true, true, "Inter-State supplies to registered persons"},
                     {false, true, "Intra-State supplies to registered persons"},
                     {true, false, "Inter-State supplies to unregistered persons"},
                     {false, false, "Intra-State supplies to unregistered persons"}};
    for (const auto& r : exempRows) {
        // Untaxed value goes into the nil-rated column; the exempted and non-GST columns are
        // written as zero. Cells that round to zero give no row.
        const double nil = m_exempt[r.inter][r.registered];
        if (roundMoney(nil) != 0)
            exemp.rows.append({QString::fromLatin1(r.text), money(nil), money(0), money(0)});
    }
    tables.append(exemp);
    // The flag is also the index into m_hsn, and true comes first so that hsn(b2b) precedes
    // hsn(b2c).
    for (const bool registered : {true, false}) {
        CsvTable hsn{registered ? QStringLiteral("hsn(b2b)") : QStringLiteral("hsn(b2c)"),
                     {QStringLiteral("HSN"), QStringLiteral("Description"), QStringLiteral("UQC"),
                      QStringLiteral("Total Quantity"), QStringLiteral("Total Value"),
                      QStringLiteral("Rate"), QStringLiteral("Taxable Value"),
                      QStringLiteral("Integrated Tax Amount"), QStringLiteral("Central Tax Amount"),
                      QStringLiteral("State/UT Tax Amount"), QStringLiteral("Cess Amount")},
                     {}};
        for (const auto& [key, row] : m_hsn[registered]) {
            const GstFigures& f = row.figures;
            // Both must be zero to skip the row: goods given free have a quantity but no money and
            // still belong in the summary.
            if (f.isZero() && row.quantity == 0)
                continue;
            // Twelve significant digits hide the noise of adding fractions: 0.1 + 0.2 prints as
            // 0.3. Total value is taxable value plus the tax heads and cess, so 1000 with 90 + 90
            // gives 1180.
            hsn.rows.append({std::get<0>(key), row.description, uqcText(std::get<1>(key)),
                             QString::number(row.quantity, 'g', 12), money(f.taxable + f.tax()),
                             returnRate(std::get<2>(key)), money(f.taxable), money(f.igst),
                             money(f.cgst), money(f.sgst), money(f.cess)});
        }
        tables.append(hsn);
    }
    CsvTable docs{QStringLiteral("docs"),
                  {QStringLiteral("Nature of Document"), QStringLiteral("Sr. No. From"),
                   QStringLiteral("Sr. No. To"), QStringLiteral("Total Number"),
                   QStringLiteral("Cancelled")},
                  {}};
    // Points at the live counters, so nothing is copied. A kind with no documents gets no row,
    // which also avoids an empty number range.
    const struct {
        const Issued* issued;
        const char* text;
    } kinds[] = {{&m_sales, "Invoices for outward supply"},
                 {&m_creditNotes, "Credit Note"},
                 {&m_debitNotes, "Debit Note"}};
    for (const auto& k : kinds)
        if (k.issued->count > 0)
            docs.rows.append({QString::fromLatin1(k.text), k.issued->from, k.issued->to,
                              QString::number(k.issued->count), QStringLiteral("0")});
    tables.append(docs);
    return tables;
}

QList<SectionTotal> Gstr1::totals() const {
    QList<SectionTotal> totals;
    for (int i = 0; i < 6; ++i) {
        // A copy is named, leaving the stored total untouched.
        SectionTotal t = m_totals[i];
        t.section = QString::fromLatin1(kTotalNames[i]);
        totals.append(t);
    }
    // For hsn the documents field counts summary rows, from both the registered and the
    // unregistered summary, and not invoices.
    SectionTotal hsn{QStringLiteral("hsn"), 0, {}};
    for (const auto& summary : m_hsn)
        for (const auto& [key, row] : summary) {
            ++hsn.documents;
            // Returns were already subtracted in addHsn(), so the rows are simply added.
            hsn.figures.add(row.figures);
        }
    totals.append(hsn);
    return totals;
}

} // namespace orvanta

#pragma once

#include "gst/csv_table.h"
#include "gst/gst_figures.h"
#include "gst/gst_ledger.h"

#include <QHash>
#include <QMap>

#include <map>
#include <tuple>

namespace orvanta {

// Where a sale goes in GSTR-1: to a registered buyer; a large inter-state
// invoice to an unregistered one (above ₹1,00,000 from 1 August 2024, above
// ₹2,50,000 before); every other sale to an unregistered buyer.
enum class GstSection { B2B, B2CL, B2CS };

GstSection sectionOfInvoice(const QString& buyerGstin, bool interState, double value,
                            const QDate& date);
// A credit note goes where its invoice went; one whose invoice is not in the
// data by its own buyer.
GstSection sectionOf(const GstDocument& document);

// A section's count and figures, as the screen lists them.
struct SectionTotal {
    QString section;
    int documents = 0;
    GstFigures figures;
};

// GSTR-1 built from a period's documents, one at a time: the sections the
// offline tool imports, with their headers and value forms. Sales and credit
// notes fill the sections; debit notes count only in the documents issued.
class Gstr1 {
public:
    void add(const GstDocument& document);

    // b2b, b2cl, b2cs, cdnr, cdnur, exemp, hsn(b2b), hsn(b2c), docs.
    QList<CsvTable> tables() const;
    // b2b, b2cl, b2cs (net of its credit notes), cdnr, cdnur, exemp (net) and
    // hsn (both summaries).
    QList<SectionTotal> totals() const;
    int salesCount() const { return m_sales.count; }

private:
    struct Rated {
        GstFigures figures;
    };
    struct HsnRow {
        QString description;
        double quantity = 0;
        GstFigures figures;
    };
    struct Issued {
        QString from;
        QString to;
        int count = 0;
        void add(const QString& number);
    };
    using HsnKey = std::tuple<QString, QString, double>; // HSN, UQC, rate

    void addSale(const GstDocument& d, GstSection section);
    void addCreditNote(const GstDocument& d, GstSection section);
    void addHsn(const GstDocument& d, bool registered, double sign);

    QList<QStringList> m_b2b, m_b2cl, m_cdnr, m_cdnur;
    std::map<std::pair<QString, double>, GstFigures> m_b2cs; // place, rate
    // Nil rated: [inter-state][registered]
    double m_exempt[2][2] = {{0, 0}, {0, 0}};
    std::map<HsnKey, HsnRow> m_hsn[2]; // [registered]
    Issued m_sales, m_creditNotes, m_debitNotes;
    QHash<QString, QString> m_uqcOfUnit; // a year holds a million lines and a few units
    SectionTotal m_totals[6];
};

} // namespace orvanta

#pragma once

#include "billing/line_tax.h"
#include "billing/supply_place.h"
#include "db/invoice_kind.h"
#include "gst/gst_period.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

namespace orvanta {

class DBHelper;

// One saved line with the figures its invoice printed.
struct GstLine {
    QString productName;
    QString hsnCode;
    QString unit; // as saved on the line, else the product's
    double quantity = 0;
    double gstRate = 0;
    double cessRate = 0;
    PrintedTax tax;
    bool taxed() const { return gstRate != 0 || cessRate != 0; }
};

// One saved invoice or note of the period with its lines.
struct GstDocument {
    InvoiceKind kind = InvoiceKind::Sales;
    QString number;
    QDate date;
    double value = 0; // the stored invoice value
    QString partyName;
    QString partyGstin; // trimmed, upper case; empty for a buyer without one
    QString placeOfSupply;
    bool interState = false;
    // Returns: the invoice the goods came with, as it is in the data.
    QString originNumber;
    bool originFound = false;
    QDate originDate;
    double originValue = 0;
    QString originGstin;
    bool originInterState = false;
    QList<GstLine> lines;
};

// Reads a period's invoices and notes one at a time, each whole, so a year
// of a large shop is never held at once. Every error propagates.
class GstLedger {
public:
    using Visit = std::function<void(const GstDocument&)>;
    // Called after each document; answering false stops the reading.
    using Step = std::function<bool()>;

    GstLedger(DBHelper& db, GstPeriod period);

    const ShopRegistration& shop() const { return m_shop; }
    const GstPeriod& period() const { return m_period; }
    // The invoices and notes of all four kinds in the period.
    int documentCount() const;
    // False when `step` stopped it.
    bool read(InvoiceKind kind, const Visit& visit, const Step& step = {}) const;
    // Sales value of the financial year (April to March) before the period,
    // less its credit notes: the turnover that decides whether B2C lines need
    // an HSN code.
    double previousYearTurnover() const;

private:
    DBHelper& m_db;
    GstPeriod m_period;
    ShopRegistration m_shop;
};

} // namespace orvanta

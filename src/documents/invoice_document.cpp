/*
 * Assembles a complete invoice document, either from a bill still held by an entry screen or from
 * the saved rows of an earlier invoice. Both paths read the company and party first, then turn the
 * lines one by one into rounded table figures, and work out the summary last because it needs the
 * finished lines. A live bill takes its registration and place of supply from present data, while
 * a reprint takes them from its master row. Nothing is kept between calls, so a document reflects
 * the database at the moment it is built.
 */
#include "documents/invoice_document.h"

#include "db/db_helper.h"
#include "db/master_data_operations.h"
#include "db/product_operations.h"
#include "db/transaction_operations.h"
#include "documents/invoice_figures.h"

#include <QLocale>

#include <optional>

namespace orvanta {

namespace {

// The fallback covers a missing row and a null column only. A stored empty text is returned as it
// is, so an empty company name stays empty.
QString textOr(const std::optional<DbRow>& row, const QString& column, const QString& fallback) {
    if (!row)
        return fallback;
    const QVariant value = row->value(column);
    return value.isNull() ? fallback : value.toString();
}

QString partyOr(const QString& name, DocumentKind kind) {
    if (!name.isEmpty())
        return name;
    return namesCustomer(kind) ? QStringLiteral("Customer Name") : QStringLiteral("Supplier Name");
}

// The product's present details, read once per line.
std::optional<DbRow> productDetailsOf(DBHelper& db, const QVariant& productId) {
    return ProductDetailsViewOperations(db).getProductDetails(productId);
}

// The party's address and GSTIN, shown when the party has a GSTIN.
void addPartyDetails(DBHelper& db, InvoiceDocument& document, const QVariant& partyId) {
    const PartyDetails party = readPartyDetails(db, namesCustomer(document.kind), partyId);
    // The GSTIN arrives trimmed, so one of blanks only counts as none. The address is then left
    // empty too, which keeps the two fields filled or empty together.
    if (party.gstin.isEmpty())
        return;
    document.partyAddress = party.address;
    document.partyGstin = party.gstin;
}

InvoiceDocument reprint(DBHelper& db, const DbRow& master, InvoiceKind billKind) {
    const bool sales = billKind == InvoiceKind::Sales;
    const InvoiceKindInfo& info = invoiceKindInfo(billKind);
    InvoiceDocument document;
    document.kind = sales ? DocumentKind::SalesReprint : DocumentKind::PurchaseReprint;
    document.company = readCompanyDetails(db);
    const QVariant party =
        master.value(sales ? QStringLiteral("customerName") : QStringLiteral("supplierName"));
    document.partyName = partyOr(party.isNull() ? QString() : party.toString(), document.kind);
    addPartyDetails(db, document, master.value(info.partyColumn));
    const QVariant number = master.value(info.idColumn);
    // This number is also the key for the detail rows below, so it has to be set before they are
    // fetched.
    document.invoiceNumber = number.isNull() ? QString() : number.toString();
    document.dateText = formatStoredDate(master.value(info.dateColumn));
    // Invoices from before kept neither: they print as a regular shop's, within a state.
    document.registration =
        registrationOf(master.value(QStringLiteral("registrationType")).toString());
    document.placeOfSupply = master.value(QStringLiteral("placeOfSupply")).toString();
    // Kept as a flag of its own, because the registration read above can't tell an old invoice
    // from one saved as a regular shop's.
    document.fromBefore = master.value(QStringLiteral("registrationType")).isNull();

    const DbRows details =
        sales ? SalesOperations(db).getSalesDetailsByInvoiceId(document.invoiceNumber)
              : PurchaseOperations(db).getPurchaseDetailsByInvoiceId(document.invoiceNumber);
    // The saved amounts are kept beside the table's rounded figures because the charged totals are
    // worked from them unrounded. With no stored value or discount total, three sales lines of net
    // 10.004 print as 10.00 each, but come to 30.012, so the grand total is 30.01 and the
    // round-off 0.01.
    QList<SavedLine> saved;
    for (const DbRow& row : details) {
        // These are the product's present details, not those at the time of sale. When no product
        // is found, the HSN code stays empty and the present tax rate 0.
        const std::optional<DbRow> product =
            productDetailsOf(db, row.value(QStringLiteral("productId")));
        SavedLine line;
        line.description = row.value(QStringLiteral("productName")).toString();
        line.hsnCode = textOr(product, QStringLiteral("HSNCode"), QString());
        line.quantity = numberOf(row.value(QStringLiteral("quantity")));
        line.rate = numberOf(row.value(info.priceColumn));
        line.discountAmount = numberOf(row.value(QStringLiteral("discountAmount")));
        const QVariant taxAmount = row.value(QStringLiteral("taxAmount"));
        // A null must stay unset rather than become 0. For a purchase line of net 100 whose
        // product is now at 18 %, unset gives a tax of 18, whereas a saved 0 prints as no tax at 0
        // %.
        if (!taxAmount.isNull())
            line.taxAmount = numberOf(taxAmount);
        if (product)
            line.presentTaxPercentage = numberOf(product->value(QStringLiteral("taxPercentage")));
        // The GST rate alone decides whether the line has a split; a null in any other split
        // column then counts as 0. With a split, the line's cells ignore the saved tax amount and
        // the present rate.
        if (!row.value(QStringLiteral("gstRate")).isNull()) {
            SavedSplit split;
            split.gstRate = numberOf(row.value(QStringLiteral("gstRate")));
            split.cessRate = numberOf(row.value(QStringLiteral("cessRate")));
            split.igst = numberOf(row.value(QStringLiteral("igstAmount")));
            split.cgst = numberOf(row.value(QStringLiteral("cgstAmount")));
            split.sgst = numberOf(row.value(QStringLiteral("sgstAmount")));
            split.cess = numberOf(row.value(QStringLiteral("cessAmount")));
            line.split = split;
        }
        document.lines.append(reprintLineFigures(document.kind, line));
        // One inter-state line marks the whole document. A line with no IGST amount never reports
        // itself as inter-state, so the flag is gathered over all lines instead of being read from
        // the first.
        document.interState = document.interState || document.lines.last().interState;
        saved.append(line);
    }
    // The order must follow the fields of SavedMaster: all three are QVariant, so a swap would
    // still compile. Nulls are passed on unconverted, since they make the figure be worked out
    // from the lines.
    const SavedMaster stored{master.value(info.valueColumn),
                             master.value(QStringLiteral("totalTaxAmount")),
                             master.value(QStringLiteral("totalDiscountAmount"))};
    // For a purchase whose lines come to 1000 with a stored value of 950 and tax of 180, the flat
    // discount is 50 and the grand total 950 + 180 = 1130.
    document.summary = documentSummary(document.kind, document.lines,
                                       savedChargedFigures(document.kind, saved, stored));
    return document;
}

} // namespace

bool isReprint(DocumentKind kind) {
    return kind == DocumentKind::SalesReprint || kind == DocumentKind::PurchaseReprint;
}

bool namesCustomer(DocumentKind kind) {
    return kind == DocumentKind::SalesInvoice || kind == DocumentKind::CreditNote ||
           kind == DocumentKind::SalesReprint;
}

DocumentKind documentKindOf(InvoiceKind billKind) {
    switch (billKind) {
    case InvoiceKind::Sales:
        return DocumentKind::SalesInvoice;
    case InvoiceKind::Purchase:
        return DocumentKind::PurchaseInvoice;
    case InvoiceKind::SalesReturn:
        return DocumentKind::CreditNote;
    case InvoiceKind::PurchaseReturn:
        return DocumentKind::DebitNote;
    }
    return DocumentKind::SalesInvoice;
}

double numberOf(const QVariant& value) {
    if (value.isNull())
        return 0;
    bool ok = false;
    // Texts are parsed in the C locale whatever the system's settings: "12.5" reads as 12.5, but
    // "1,250" fails and gives 0.
    const double number = value.typeId() == QMetaType::QString
                              ? value.toString().trimmed().toDouble(&ok)
                              : value.toDouble(&ok);
    return ok ? number : 0;
}

DocumentLine documentLineFromMap(const QVariantMap& line, InvoiceKind billKind) {
    DocumentLine l;
    l.productId = line.value(QStringLiteral("productId"));
    l.productName = line.value(QStringLiteral("productName")).toString();
    l.quantity = numberOf(line.value(QStringLiteral("quantity")));
    // The price key depends on the kind, so a map made for the other side of the trade would give
    // a price of 0.
    l.unitPrice = numberOf(line.value(invoiceKindInfo(billKind).priceColumn));
    l.taxPercentage = numberOf(line.value(QStringLiteral("taxPercentage")));
    l.discountPercentage = numberOf(line.value(QStringLiteral("discountPercentage")));
    l.cessPercentage = numberOf(line.value(QStringLiteral("cessPercentage")));
    l.interState = line.value(QStringLiteral("interState")).toBool();
    return l;
}

CompanyDetails readCompanyDetails(DBHelper& db) {
    const std::optional<DbRow> company = CompanyOperations(db).getCompany();
    // Judged from the record itself, because the gst field below falls back to "GST" and so can't
    // show that the number is missing.
    const bool hasGstin =
        !textOr(company, QStringLiteral("companyGST"), QString()).trimmed().isEmpty();
    return {textOr(company, QStringLiteral("companyName"), QStringLiteral("Company Name")),
            textOr(company, QStringLiteral("companyAddress"), QStringLiteral("Company Address")),
            textOr(company, QStringLiteral("contactNumber"), QStringLiteral("Phone")),
            textOr(company, QStringLiteral("companyEmail"), QStringLiteral("Email")),
            textOr(company, QStringLiteral("companyGST"), QStringLiteral("GST")),
            hasGstin};
}

PartyDetails readPartyDetails(DBHelper& db, bool customer, const QVariant& partyId) {
    if (partyId.isNull())
        return {};
    // Both queries name their address column alike, so one reading below serves customers and
    // suppliers.
    const std::optional<DbRow> row =
        customer ? db.queryFirst(QStringLiteral("SELECT customerAddress AS address, GSTNumber "
                                                "FROM customer WHERE customerId = ?"),
                                 {partyId})
                 : db.queryFirst(QStringLiteral("SELECT supplierAddress AS address, GSTNumber "
                                                "FROM supplier WHERE supplierId = ?"),
                                 {partyId});
    return {textOr(row, QStringLiteral("address"), QString()).trimmed(),
            textOr(row, QStringLiteral("GSTNumber"), QString()).trimmed().toUpper()};
}

InvoiceDocument buildBillDocument(DBHelper& db, InvoiceKind billKind,
                                  const BillDocumentSource& bill) {
    InvoiceDocument document;
    document.kind = documentKindOf(billKind);
    document.company = readCompanyDetails(db);
    document.partyName = partyOr(bill.partyName, document.kind);
    addPartyDetails(db, document, bill.partyId);
    const SupplyPlace supply = SupplyPlace::of(db, billKind, bill.partyId);
    document.registration = supply.registration;
    document.placeOfSupply = supply.stateCode;
    // This sets the document's flag only; each line keeps the one it came with.
    document.interState = supply.interState;
    document.invoiceNumber = bill.invoiceNumber;
    if (bill.billDate.isValid()) {
        // The C locale keeps digits and the AM/PM mark independent of the system's language. With
        // "AP" the hours run to 12, so 15:05 shows as "03:05 PM".
        const QLocale c = QLocale::c();
        document.dateText = c.toString(bill.billDate, QStringLiteral("dd/MM/yyyy"));
        document.timeText = c.toString(bill.billDate, QStringLiteral("hh:mm AP"));
    } else {
        document.dateText = document.timeText = QStringLiteral("N/A");
    }
    for (const DocumentLine& line : bill.lines) {
        const std::optional<DbRow> product = productDetailsOf(db, line.productId);
        document.lines.append(billLineFigures(
            document.kind, line, textOr(product, QStringLiteral("HSNCode"), QString())));
    }
    // The table figures come from the rounded lines and the charged figures from the bill's own
    // lines, so the summary can show the difference as a round-off.
    document.summary =
        documentSummary(document.kind, document.lines,
                        billChargedFigures(document.kind, bill.lines, bill.flatDiscount));
    return document;
}

InvoiceDocument buildSalesReprint(DBHelper& db, const DbRow& salesMaster) {
    return reprint(db, salesMaster, InvoiceKind::Sales);
}

InvoiceDocument buildPurchaseReprint(DBHelper& db, const DbRow& purchaseMaster) {
    return reprint(db, purchaseMaster, InvoiceKind::Purchase);
}

QString formatStoredDate(const QVariant& stored) {
    const QString text = stored.isNull() ? QString() : stored.toString();
    if (text.isEmpty())
        return QStringLiteral("N/A");
    const QString shown = QStringLiteral("yyyy-MM-dd");
    // The stored form, read without a time zone so no local-time gap can reject it.
    const QStringList parts = text.split(QLatin1Char(' '));
    if (parts.size() == 2) {
        const QDate date = QDate::fromString(parts.at(0), shown);
        // The time is parsed only to confirm the form and is then dropped. A text such as
        // "2024-03-10 25:00:00" fails here and goes on to the ISO reading.
        if (date.isValid() && QTime::fromString(parts.at(1), QStringLiteral("HH:mm:ss")).isValid())
            return date.toString(shown);
    }
    QDateTime iso = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!iso.isValid())
        iso = QDateTime::fromString(QString(text).replace(QLatin1Char(' '), QLatin1Char('T')),
                                    Qt::ISODateWithMs);
    // The date is shown in the text's own offset, without conversion to local time:
    // "2024-03-10T23:30:00Z" stays 2024-03-10.
    return iso.isValid() ? iso.toString(shown) : text;
}

} // namespace orvanta

/*
 * Works out the state in which a bill's goods are supplied, whether that crosses state lines and
 * whether tax is charged. SupplyPlace::of reads the shop's registration, then the party's state,
 * and compares the two. Both states come through knownState, so a stored code and one taken from a
 * GSTIN can be compared as plain text. No result is kept here between calls.
 */
#include "billing/supply_place.h"

#include "billing/gst_states.h"
#include "billing/gstin.h"
#include "db/db_helper.h"
#include "db/master_data_operations.h"

namespace orvanta {

Registration registrationOf(const QString& text) {
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("Composition"), Qt::CaseInsensitive) == 0)
        return Registration::Composition;
    if (t.compare(QLatin1String("Unregistered"), Qt::CaseInsensitive) == 0)
        return Registration::Unregistered;
    return Registration::Regular;
}

QString registrationText(Registration registration) {
    switch (registration) {
    case Registration::Composition:
        return QStringLiteral("Composition");
    case Registration::Unregistered:
        return QStringLiteral("Unregistered");
    case Registration::Regular:
        break;
    }
    return QStringLiteral("Regular");
}

QString knownState(const QVariant& stored, const QVariant& gstin) {
    const QString code = stored.toString().trimmed();
    // A stored code counts only when gstStateName has a name for it; a mistyped one falls through
    // to the GSTIN.
    if (!gstStateName(code).isEmpty())
        return code;
    return gstinStateCode(gstin.toString());
}

ShopRegistration ShopRegistration::read(DBHelper& db) {
    ShopRegistration shop;
    // Without a company record the defaults stand: Regular, no state, no GSTIN.
    const std::optional<DbRow> company = CompanyOperations(db).getCompany();
    if (!company)
        return shop;
    const QVariant gstin = company->value(QStringLiteral("companyGST"));
    shop.type = registrationOf(company->value(QStringLiteral("registrationType")).toString());
    shop.stateCode = knownState(company->value(QStringLiteral("stateCode")), gstin);
    shop.hasGstin = !gstin.toString().trimmed().isEmpty();
    return shop;
}

QString SupplyPlace::partyState(DBHelper& db, bool customer, const QVariant& partyId) {
    if (partyId.isNull())
        return {};
    const std::optional<DbRow> party =
        customer ? db.queryFirst(QStringLiteral("SELECT customerName AS name, stateCode, "
                                                "GSTNumber FROM customer WHERE customerId = ?"),
                                 {partyId})
                 : db.queryFirst(QStringLiteral("SELECT supplierName AS name, stateCode, "
                                                "GSTNumber FROM supplier WHERE supplierId = ?"),
                                 {partyId});
    if (!party)
        return {};
    // The walk-in customer is recognised by name, not id, so a state or GSTIN stored on that
    // record is ignored.
    if (customer &&
        party->value(QStringLiteral("name")).toString() == CustomerOperations::kCashCustomerName)
        return {};
    return knownState(party->value(QStringLiteral("stateCode")),
                      party->value(QStringLiteral("GSTNumber")));
}

SupplyPlace SupplyPlace::of(DBHelper& db, InvoiceKind kind, const QVariant& partyId) {
    const ShopRegistration shop = ShopRegistration::read(db);
    const bool sale = kind == InvoiceKind::Sales || kind == InvoiceKind::SalesReturn;
    SupplyPlace place;
    place.registration = shop.type;
    // Kinds other than the two sales kinds charge tax whatever the shop's registration.
    place.chargesTax = !sale || shop.type == Registration::Regular;
    const QString party = partyState(db, sale, partyId);
    // Goods bought are supplied where the shop receives them.
    place.stateCode = party.isEmpty() || !sale ? shop.stateCode : party;
    // Changes something only for a purchase by a shop whose state is unknown: the supplier's state
    // is used then.
    if (place.stateCode.isEmpty())
        place.stateCode = party;
    // With shop 27 and party 29, a sale is supplied in 29 and a purchase in 27, and both cross
    // states.
    place.interState = !party.isEmpty() && !shop.stateCode.isEmpty() && party != shop.stateCode;
    return place;
}

} // namespace orvanta

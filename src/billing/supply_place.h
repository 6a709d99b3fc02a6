#pragma once

#include "db/invoice_kind.h"

#include <QString>
#include <QVariant>

namespace orvanta {

class DBHelper;

// The shop's GST registration: a regular taxpayer issues tax invoices, a
// composition dealer bills of supply without tax, an unregistered shop plain
// bills without tax.
enum class Registration { Regular, Composition, Unregistered };

// "Regular", "Composition", "Unregistered"; an unknown or empty text is Regular.
Registration registrationOf(const QString& text);
QString registrationText(Registration registration);

// A party's or the shop's state: the stored code when it names a state, else
// its GSTIN's first two digits, else none.
QString knownState(const QVariant& stored, const QVariant& gstin);

// The shop as the company record describes it. A record from before (no
// registration type) is Regular, as it was billed; its state is the one
// stored, else its GSTIN's first two digits, else unknown.
struct ShopRegistration {
    Registration type = Registration::Regular;
    QString stateCode;
    bool hasGstin = false;

    // Errors propagate.
    static ShopRegistration read(DBHelper& db);
};

// Where a bill's goods are supplied and how its tax is worked. Sales: the
// buyer's state (picked on the customer or from the GSTIN), the shop's for the
// walk-in customer or a buyer without one. Purchases are supplied in the
// shop's state and cross states when the supplier's differs. The supply is
// across states when both states are known and differ.
struct SupplyPlace {
    QString stateCode; // empty when neither the party's nor the shop's is known
    bool interState = false;
    bool chargesTax = true; // no tax on a composition or unregistered shop's sales
    Registration registration = Registration::Regular;

    // Errors propagate.
    static SupplyPlace of(DBHelper& db, InvoiceKind kind, const QVariant& partyId);
    // A party's own state: its stored state, else its GSTIN's; empty for the
    // walk-in customer and a party with neither.
    static QString partyState(DBHelper& db, bool customer, const QVariant& partyId);
};

} // namespace orvanta

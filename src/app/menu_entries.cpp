/*
 * Holds the sidebar and quick-access tables and decides which of their entries a user may open.
 * Both tables use the same keys, so an icon and a menu line lead to the same entry, and an entry's
 * privilege text is what PrivilegeSet::grants() is asked about. The tables are built on first use
 * and never change afterwards.
 */
#include "app/menu_entries.h"

namespace orvanta {

const QList<MenuEntry>& menuEntries() {
    static const QList<MenuEntry> entries = {
        {"Users", "users", "Users", "Users", "Masters"},
        {"Company", "company", "Company", "company", "Masters"},
        {"Brand", "brand", "Brand", "Brand", "Masters"},
        {"Category", "category", "Category", "category", "Masters"},
        {"Products", "products", "Products", "products", "Masters"},
        {"Taxes", "taxes", "Taxes", "Taxes", "Masters"},
        {"Discounts", "discounts", "Discounts", "Discounts", "Masters"},
        {"Supplier", "supplier", "Supplier", "supplier", "Masters"},
        {"Customer", "customer", "Customer", "customer", "Masters"},
        {"Settings", "settings", "Settings", "", "Masters"},
        {"Purchase", "purchase", "Purchase", "Purchase", "Billing"},
        {"Purchase Pending", "purchasepending", "Purchase Pending", "Purchase Pending", "Billing"},
        {"Purchase Return", "purchaseReturn", "PurchaseReturn", "PurchaseReturn", "Billing"},
        {"Sales", "sales", "Sales", "Sales", "Billing"},
        {"Sales Pending", "salespending", "Sales Pending", "Sales Pending", "Billing"},
        {"Sales Return", "salesReturn", "SalesReturn", "SalesReturn", "Billing"},
        {"Receivables", "Receivables", "Receivables", "Receivables", "Money Owed"},
        {"Payable", "Payable", "Payable", "Payable", "Money Owed"},
        {"REPORTS", "REPORTS", "REPORTS", "REPORTS", "Reports"},
        {"GST Returns", "gstReturns", "GST Returns", "GST Returns", "Reports"},
    };
    return entries;
}

const QList<MenuEntry>& quickAccessEntries() {
    // These entries name no section, so that field stays empty. Some privilege names differ in
    // case from the sidebar's, such as "purchase" and "Purchase", which makes no difference
    // because grants() ignores case.
    static const QList<MenuEntry> entries = {
        {"Users", "users", "Users", "Users"},
        {"Company", "company", "Company", "company"},
        {"Brand", "brand", "Brand", "Brand"},
        {"Category", "category", "Category", "category"},
        {"Products", "products", "Products", "products"},
        {"Supplier", "supplier", "Supplier", "Supplier"},
        {"Customer", "customer", "Customer", "customer"},
        {"Purchase", "purchase", "Purchase", "purchase"},
        {"Sales", "sales", "Sales", "Sales"},
        {"Receivables", "Receivables", "Receivables", "Receivables"},
        {"Payable", "Payable", "Payable", "Payable"},
        {"Reports", "REPORTS", "REPORTS", "REPORTS"},
    };
    return entries;
}

// Keys are compared with case, so "REPORTS" is found and "reports" gives null. The pointer leads
// into the static list and stays valid while the program runs.
const MenuEntry* menuEntryFor(const QString& key) {
    for (const MenuEntry& entry : menuEntries())
        if (entry.key == key)
            return &entry;
    return nullptr;
}

PrivilegeSet::PrivilegeSet(const SignedInUser& user, DbRows privilegeRows)
    : m_administrator(user.isAdministrator()), m_rows(std::move(privilegeRows)) {}

bool PrivilegeSet::grants(const QString& processName) const {
    if (m_administrator)
        return true;
    // An empty name marks an administrator's entry. Refusing it before the search keeps a row with
    // an empty name from granting it.
    if (processName.isEmpty())
        return false;
    // The first matching row decides even when it refuses: with "Sales" set to "N" ahead of
    // "sales" set to "Y", the answer is false.
    for (const DbRow& row : m_rows)
        if (row.value(QStringLiteral("processName"))
                .toString()
                .compare(processName, Qt::CaseInsensitive) == 0)
            return row.value(QStringLiteral("privilage")).toString() == QLatin1String("Y");
    return false;
}

} // namespace orvanta

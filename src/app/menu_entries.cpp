#include "app/menu_entries.h"

namespace orvanta {

const QList<MenuEntry>& menuEntries() {
    static const QList<MenuEntry> entries = {
        {"Users", "users", "Users", "Users"},
        {"Company", "company", "Company", "company"},
        {"Brand", "brand", "Brand", "Brand"},
        {"Category", "category", "Category", "category"},
        {"Products", "products", "Products", "products"},
        {"Supplier", "supplier", "Supplier", "supplier"},
        {"Customer", "customer", "Customer", "customer"},
        {"Purchase", "purchase", "Purchase", "Purchase"},
        {"Purchase Pending", "purchasepending", "Purchase Pending", "Purchase Pending"},
        {"Purchase Return", "purchaseReturn", "PurchaseReturn", "PurchaseReturn"},
        {"Sales", "sales", "Sales", "Sales"},
        {"Sales Pending", "salespending", "Sales Pending", "Sales Pending"},
        {"Sales Return", "salesReturn", "SalesReturn", "SalesReturn"},
        {"Receivables", "Receivables", "Receivables", "Receivables"},
        {"Payable", "Payable", "Payable", "Payable"},
        {"REPORTS", "REPORTS", "REPORTS", "REPORTS"},
        {"Settings", "settings", "Settings", ""},
    };
    return entries;
}

const QList<MenuEntry>& quickAccessEntries() {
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
    if (processName.isEmpty())
        return false;
    for (const DbRow& row : m_rows)
        if (row.value(QStringLiteral("processName"))
                .toString()
                .compare(processName, Qt::CaseInsensitive) == 0)
            return row.value(QStringLiteral("privilage")).toString() == QLatin1String("Y");
    return false;
}

} // namespace orvanta

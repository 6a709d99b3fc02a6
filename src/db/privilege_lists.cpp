/*
 * Keeps three lists of ticks in memory and matches them by name with a user's stored privilege
 * rows. The report catalogue has to be loaded before the user's rows, because it rebuilds two of
 * the lists with their ticks cleared. Ticks then change one at a time, with the "REPORTS" entry
 * and the report list kept in step, and the result is handed out as one flat batch.
 */
#include "db/privilege_lists.h"

#include <algorithm>

namespace orvanta {

PrivilegeLists::PrivilegeLists() {
    // The names are the keys compared with the stored rows, case included, so a respelt one no
    // longer finds its row. "REPORTS" has to equal reportsEntry().
    for (const char* name :
         {"Users", "Company", "Category", "Products", "Taxes", "Discounts", "Customer", "Supplier",
          "Sales", "Sales Pending", "Purchase", "Purchase Pending", "PurchaseReturn", "SalesReturn",
          "GST Returns", "REPORTS"})
        m_forms.append({QString::fromLatin1(name), false, {}});
}

void PrivilegeLists::loadReports(const DbRows& catalogue) {
    m_reports.clear();
    m_prints.clear();
    for (const DbRow& report : catalogue) {
        QVariant name = report.value(QStringLiteral("reportName"));
        // Only a null name falls back to the caption; an empty one is kept.
        if (name.isNull())
            name = report.value(QStringLiteral("reportCaption"));
        const QString text = name.isNull() ? QStringLiteral("Unknown Report") : name.toString();
        const QVariant id = report.value(QStringLiteral("reportId"));
        m_reports.append({text, false, id});
        m_prints.append({text + QStringLiteral(" Print"), false, id});
    }
}

void PrivilegeLists::loadUser(const DbRows& privilegeRows) {
    for (QList<PrivilegeTick>* entries : {&m_forms, &m_reports, &m_prints}) {
        for (PrivilegeTick& entry : *entries) {
            const QString name = entry.processName.trimmed();
            // The first row with the name decides. No row, or a value other than "Y", leaves the
            // entry unticked.
            const auto row =
                std::find_if(privilegeRows.begin(), privilegeRows.end(), [&](const DbRow& r) {
                    return r.value(QStringLiteral("processName")).toString().trimmed() == name;
                });
            entry.ticked = row != privilegeRows.end() &&
                           row->value(QStringLiteral("privilage")).toString() == QLatin1String("Y");
        }
    }
    // With no reports loaded the recount would find none ticked and clear the stored "REPORTS"
    // tick. Otherwise the recount overrides what was stored.
    if (!m_reports.isEmpty())
        followReportTicks();
}

void PrivilegeLists::untickAll() {
    for (QList<PrivilegeTick>* entries : {&m_forms, &m_reports, &m_prints})
        for (PrivilegeTick& entry : *entries)
            entry.ticked = false;
}

void PrivilegeLists::setTicked(ActiveTab tab, int index, bool ticked) {
    QList<PrivilegeTick>& entries = list(tab);
    if (index < 0 || index >= entries.size())
        return;
    entries[index].ticked = ticked;
    // The link runs both ways: a report tick recounts "REPORTS", while "REPORTS" sets every report
    // alike. Print ticks take no part.
    if (tab == ActiveTab::reports) {
        followReportTicks();
    } else if (tab == ActiveTab::forms && entries[index].processName == reportsEntry()) {
        for (PrivilegeTick& report : m_reports)
            report.ticked = ticked;
    }
}

void PrivilegeLists::followReportTicks() {
    // One ticked report among five is enough; unticking the last one clears "REPORTS".
    const bool any = std::any_of(m_reports.begin(), m_reports.end(),
                                 [](const PrivilegeTick& entry) { return entry.ticked; });
    for (PrivilegeTick& entry : m_forms)
        if (entry.processName == reportsEntry())
            entry.ticked = any;
}

const QList<PrivilegeTick>& PrivilegeLists::entries(ActiveTab tab) const {
    // list() changes nothing itself, and the result goes out as const, so the cast lets one switch
    // serve both uses.
    return const_cast<PrivilegeLists*>(this)->list(tab);
}

QList<PrivilegeTick>& PrivilegeLists::list(ActiveTab tab) {
    switch (tab) {
    case ActiveTab::reports:
        return m_reports;
    case ActiveTab::print:
        return m_prints;
    case ActiveTab::forms:
        break;
    }
    return m_forms;
}

QList<PrivilegeEntry> PrivilegeLists::batch() const {
    QList<PrivilegeEntry> entries;
    // Unticked entries go out too, as false, under the trimmed names that loadUser() compares.
    for (const QList<PrivilegeTick>* list : {&m_forms, &m_reports, &m_prints})
        for (const PrivilegeTick& entry : *list)
            entries.append({entry.processName.trimmed(), entry.ticked});
    return entries;
}

} // namespace orvanta

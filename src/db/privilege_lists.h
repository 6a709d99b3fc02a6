#pragma once

#include "db/db_row.h"
#include "db/user_privilege_operations.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace orvanta {

// The three privilege tabs of the users screen.
enum class ActiveTab { forms, reports, print };

struct PrivilegeTick {
    QString processName;
    bool ticked = false;
    QVariant reportId; // report and print entries
};

// The ticks of the users screen: the menu screens, each report and each report's
// printing, with "REPORTS" following the report ticks.
class PrivilegeLists {
public:
    PrivilegeLists();

    // One report and one print entry per catalogue row, in catalogue order.
    void loadReports(const DbRows& catalogue);
    // Ticks exactly the entries whose stored row grants them.
    void loadUser(const DbRows& privilegeRows);
    void untickAll();
    void setTicked(ActiveTab tab, int index, bool ticked);

    const QList<PrivilegeTick>& entries(ActiveTab tab) const;
    // Every entry, forms then reports then prints, names trimmed.
    QList<PrivilegeEntry> batch() const;

    static QString reportsEntry() { return QStringLiteral("REPORTS"); }

private:
    QList<PrivilegeTick>& list(ActiveTab tab);
    void followReportTicks();

    QList<PrivilegeTick> m_forms;
    QList<PrivilegeTick> m_reports;
    QList<PrivilegeTick> m_prints;
};

} // namespace orvanta

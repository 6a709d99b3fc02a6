#pragma once

#include "db/db_row.h"
#include "db/signed_in_user.h"

#include <QList>
#include <QString>

namespace orvanta {

struct MenuEntry {
    QString label;
    QString key;
    QString title;
    QString privilege;    // the process name the entry is tested with; "" for administrators only
    QString section = {}; // the sidebar heading it sits under
    bool administratorOnly() const { return privilege.isEmpty(); }
};

// The sidebar, top to bottom, in its sections: masters, billing, money owed, reports
// (the shop's own settings with the masters).
const QList<MenuEntry>& menuEntries();
// The quick-access panel, left to right; each opens the menu entry of its key.
const QList<MenuEntry>& quickAccessEntries();
const MenuEntry* menuEntryFor(const QString& key);

// What a user may open: "admin" in any capitalisation holds everything;
// otherwise the first privilege row whose name matches (case ignored) must
// grant with exactly "Y". No row grants an administrator's entry.
class PrivilegeSet {
public:
    PrivilegeSet(const SignedInUser& user, DbRows privilegeRows);
    bool grants(const QString& processName) const;

private:
    bool m_administrator;
    DbRows m_rows;
};

} // namespace orvanta

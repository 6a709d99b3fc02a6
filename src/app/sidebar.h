#pragma once

#include <QMap>
#include <QWidget>

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace orvanta {

struct MenuEntry;

// The menu down the left of the workspace: the toggle, who is signed in, the
// entries, "Change Password" and logout.
class Sidebar : public QWidget {
    Q_OBJECT
public:
    Sidebar(const QString& userName, const QList<MenuEntry>& entries, QWidget* parent = nullptr);

    void setExpanded(bool expanded);
    bool isExpanded() const { return m_expanded; }
    void setEntryVisible(const QString& key, bool visible);
    bool isEntryVisible(const QString& key) const;
    void setHighlighted(const QString& title);
    QToolButton* entryButton(const QString& key) const { return m_entries.value(key); }
    // Without a company the sidebar is dimmed and ignores the pointer.
    void setDimmed(bool dimmed);
    // "Backup now" and "Restore", for the administrator only.
    void setBackupActionsVisible(bool visible);
    QToolButton* backupButton() const { return m_backupNow; }
    QToolButton* restoreButton() const { return m_restore; }

signals:
    void entryActivated(const QString& key);
    void toggleRequested();
    void changePasswordRequested();
    void logoutRequested();
    void backupRequested();
    void restoreRequested();

private:
    QToolButton* m_toggle;
    QLabel* m_userLabel;
    QToolButton* m_changePassword;
    QToolButton* m_logout;
    QToolButton* m_backupNow;
    QToolButton* m_restore;
    QMap<QString, QToolButton*> m_entries;
    bool m_expanded = true;
};

} // namespace orvanta

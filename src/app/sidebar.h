#pragma once

#include <QMap>
#include <QWidget>

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace orvanta {

struct MenuEntry;

// The menu down the left of the workspace: the toggle, who is signed in, the
// entries under their section headings, "Change Password" and logout. Rows are
// compact so every entry fits a 768-pixel-high screen; collapsed, each control
// shows its icon alone and keeps its full name as tooltip and accessible name.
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
    void updateHeadings();

    QMap<QString, QToolButton*> m_entries;
    // Each section's heading with the keys of the entries under it.
    QList<std::pair<QLabel*, QStringList>> m_headings;
    QList<QToolButton*> m_actions; // backup, restore, change password, logout
    bool m_expanded = true;
    bool m_styled = false; // setExpanded has laid the entries out once
};

} // namespace orvanta

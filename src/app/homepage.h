#pragma once

#include "db/signed_in_user.h"
#include "widgets/page_windows.h"

#include <QMap>
#include <QTimer>
#include <QWidget>

#include <functional>

class QHBoxLayout;

namespace orvanta {

class DBHelper;
class MessageBar;
class PageWindowFrame;
class Sidebar;
class WorkArea;
class WorkspaceHeader;

// The signed-in workspace: header, privilege-filtered menu, quick access and
// the page windows every screen opens in.
class HomePage : public QWidget {
    Q_OBJECT
public:
    HomePage(DBHelper& db, const SignedInUser& user, QWidget* parent = nullptr);

    const SignedInUser& user() const { return m_user; }
    bool hasCompanyData() const { return m_hasCompany; }

    // A menu entry or quick-access icon: opens or brings forward its window.
    void openEntry(const QString& key);
    // The company window without a close action, for the shop's first start.
    void openCompanyGate();
    void presentPage(PageContent content);
    // A window a screen opens (an invoice's details), or the open one brought forward.
    void openWindow(const QString& key, const QString& title,
                    const std::function<QWidget*(std::function<void()> close)>& build);
    void bringToFront(const QString& key);
    void closePage(const QString& key);
    void minimise(const QString& key);
    void restore(const QString& key);
    // The once-a-second redraw: clock and menu (which re-reads privileges).
    void refresh();
    void reloadCompany();
    void showChangePassword();

    const PageWindows& windows() const { return m_windows; }
    PageWindowFrame* frameFor(const QString& key) const { return m_frames.value(key); }
    Sidebar* sidebar() const { return m_sidebar; }
    WorkArea* workArea() const { return m_workArea; }
    WorkspaceHeader* header() const { return m_header; }
    MessageBar* messages() const { return m_messages; }
    bool isCompact() const;

signals:
    void logoutRequested();
    // The shop's name as the company record has it now (empty before it exists).
    void companyChanged(const QString& shopName);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QSizeF appSize() const;
    void relayout();
    void refreshMenu();
    void applyCompanyState();
    void disposeFrame(const QString& key);

    DBHelper& m_db;
    SignedInUser m_user;
    PageWindows m_windows;
    QMap<QString, PageWindowFrame*> m_frames;
    Sidebar* m_sidebar;
    WorkspaceHeader* m_header;
    WorkArea* m_workArea;
    MessageBar* m_messages;
    QTimer m_clock;
    bool m_hasCompany = false;
};

} // namespace orvanta

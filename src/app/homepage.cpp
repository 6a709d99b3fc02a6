/*
 * The workspace shown after sign-in: sidebar, header and a work area holding page windows.
 * m_windows keeps the state of the windows (order, position, minimised) and m_frames the widget
 * for each key; handlers change the state first and then call relayout(), which carries it over to
 * the widgets. Menu clicks pass through openEntry(), which checks them, to presentPage(), which
 * builds the frame. Whether a company exists decides what the menu offers and whether entries
 * open.
 */
#include "app/homepage.h"

#include "app/backup_actions.h"
#include "app/change_password_dialog.h"
#include "app/menu_entries.h"
#include "app/screen_registry.h"
#include "app/sidebar.h"
#include "app/work_area.h"
#include "app/workspace_header.h"
#include "db/master_data_operations.h"
#include "db/user_privilege_operations.h"
#include "platform/clock.h"
#include "widgets/commonwidgets.h"
#include "widgets/message_bar.h"
#include "widgets/page_window_frame.h"

#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace orvanta {

HomePage::HomePage(DBHelper& db, const SignedInUser& user, QWidget* parent)
    : QWidget(parent), m_db(db), m_user(user),
      m_sidebar(new Sidebar(user.userName, menuEntries(), this)),
      m_header(new WorkspaceHeader(user.userName, this)),
      m_workArea(new WorkArea(quickAccessEntries(), this)), m_messages(nullptr) {
    setObjectName(QStringLiteral("homePage"));

    auto* column = new QVBoxLayout();
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_header);
    column->addWidget(m_workArea, 1);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_sidebar);
    layout->addLayout(column, 1);
    // Kept out of the layouts so that it floats over the page. It must exist before
    // reloadCompany() below, because relayout() raises it.
    m_messages = new MessageBar(this);

    connect(m_sidebar, &Sidebar::entryActivated, this, &HomePage::openEntry);
    connect(m_workArea, &WorkArea::entryActivated, this, &HomePage::openEntry);
    connect(m_workArea, &WorkArea::restoreRequested, this, &HomePage::restore);
    connect(m_workArea, &WorkArea::companyInfoRequested, this, [this] {
        // The empty member is where openEntry() passes a close callback; the company page opened
        // here gets none. The last one refreshes the header and menu once the company changes.
        ScreenContext context{m_db, m_user, {}, [this] { reloadCompany(); }};
        presentPage(makePageContent(createScreen(QStringLiteral("company"), context),
                                    QStringLiteral("company"), QStringLiteral("Company"),
                                    appSize()));
    });
    connect(m_sidebar, &Sidebar::toggleRequested, this, [this] {
        m_windows.setSidebarExpanded(!m_windows.sidebarExpanded());
        relayout();
    });
    connect(m_header, &WorkspaceHeader::menuRequested, this, [this] {
        m_windows.setSidebarExpanded(!m_windows.sidebarExpanded());
        relayout();
    });
    connect(m_sidebar, &Sidebar::changePasswordRequested, this, &HomePage::showChangePassword);
    connect(m_sidebar, &Sidebar::logoutRequested, this, &HomePage::logoutRequested);
    connect(m_header, &WorkspaceHeader::logoutRequested, this, &HomePage::logoutRequested);
    m_sidebar->setBackupActionsVisible(m_user.isAdministrator());
    connect(m_sidebar, &Sidebar::backupRequested, this,
            [this] { BackupActions::backupNow(this, m_db); });
    // After a restore every open screen holds data that is gone: sign in again.
    connect(m_sidebar, &Sidebar::restoreRequested, this,
            [this] { BackupActions::restore(this, m_db, [this] { emit logoutRequested(); }); });

    reloadCompany();
    // Each tick updates the time and rereads the privileges, so a right granted or withdrawn
    // elsewhere shows in the menu about a second later.
    m_clock.setInterval(1000);
    connect(&m_clock, &QTimer::timeout, this, &HomePage::refresh);
    m_clock.start();
    refresh();

    // After the first frame: without a company the company window opens by itself.
    QTimer::singleShot(0, this, [this] {
        // The reload in the constructor emits companyChanged before the creator can connect to it;
        // this one can reach it.
        reloadCompany();
        if (!m_hasCompany)
            openCompanyGate();
    });
}

QSizeF HomePage::appSize() const {
    return QSizeF(width(), height());
}

bool HomePage::isCompact() const {
    return isCompactWidth(width());
}

void HomePage::reloadCompany() {
    const auto company = CompanyOperations(m_db).getCompany();
    // No answer and an empty record both count as having no company.
    m_hasCompany = company && company->size() > 0;
    const QString name =
        company ? company->value(QStringLiteral("companyName")).toString() : QString();
    m_header->setCompany(name, company ? company->value(QStringLiteral("companyGST")).toString()
                                       : QString());
    // Comes after m_hasCompany is set, since the menu and the notice are drawn from that flag.
    applyCompanyState();
    emit companyChanged(name);
}

void HomePage::applyCompanyState() {
    m_sidebar->setDimmed(!m_hasCompany);
    m_workArea->setCompanyNoticeShown(!m_hasCompany);
    refreshMenu();
    relayout();
}

// Opens the company page directly, because openEntry() refuses every key while there is no
// company.
void HomePage::openCompanyGate() {
    ScreenContext context{m_db, m_user, {}, [this] { reloadCompany(); }};
    presentPage(makePageContent(createScreen(QStringLiteral("company"), context),
                                QStringLiteral("company"), QStringLiteral("Company"), appSize()));
}

void HomePage::refresh() {
    m_header->setTime(Clock::now());
    refreshMenu();
}

void HomePage::refreshMenu() {
    // One read of the user's privileges per redraw, shared by every entry.
    const PrivilegeSet privileges(
        m_user,
        m_user.isAdministrator()
            ? DbRows()
            // Unreadable privileges grant nothing; the console has why.
            : UserPrivilegeOperations(m_db).getUserPrivileges(m_user.userId).value_or(DbRows()));
    // Without a company the dimmed menu shows what there will be, bar the
    // administrator's own entries to anyone else.
    for (const MenuEntry& entry : menuEntries()) {
        // Without a company, a clerk with no rights still sees ordinary entries but not the
        // administrator's. Once a company exists, only granted entries remain.
        const bool shown =
            privileges.grants(entry.privilege) || (!m_hasCompany && !entry.administratorOnly());
        // An entry without a registered screen stays hidden whatever the privileges say.
        m_sidebar->setEntryVisible(entry.key, hasScreen(entry.key) && shown);
    }
    for (const MenuEntry& entry : quickAccessEntries())
        m_workArea->setQuickEntryVisible(entry.key, m_hasCompany && hasScreen(entry.key) &&
                                                        privileges.grants(entry.privilege));
}

void HomePage::openEntry(const QString& key) {
    if (!m_hasCompany) {
        m_messages->showMessage(QStringLiteral("Please complete company information first"));
        return;
    }
    const MenuEntry* entry = menuEntryFor(key);
    if (!entry || !hasScreen(key) || (entry->administratorOnly() && !m_user.isAdministrator()))
        return;
    // One window per key: a second click raises the open one and builds no new screen.
    if (m_windows.find(key)) {
        bringToFront(key);
        return;
    }
    // The callbacks run long after this call, so they copy key instead of keeping the reference.
    ScreenContext context{
        m_db, m_user, [this, key] { closePage(key); }, [this] { reloadCompany(); },
        [this](const QString& k, const QString& title, const ScreenContext::BuildWindow& build) {
            openWindow(k, title, build);
        }};
    presentPage(makePageContent(createScreen(key, context), key, entry->title, appSize()));
}

// Lets a screen open a further window under its own key. build runs only when that key is not open
// yet, and receives a callback that closes the new window.
void HomePage::openWindow(const QString& key, const QString& title,
                          const std::function<QWidget*(std::function<void()> close)>& build) {
    if (m_windows.find(key)) {
        bringToFront(key);
        return;
    }
    presentPage(makePageContent(build([this, key] { closePage(key); }), key, title, appSize()));
}

void HomePage::presentPage(PageContent content) {
    // Key and page are taken out first, because content is moved from below. This function takes
    // charge of the page: it ends up in a frame or is deleted.
    const QString key = content.key;
    QWidget* page = content.page;
    if (!m_windows.openPage(std::move(content), appSize())) {
        delete page; // the open window keeps its own screen
    } else {
        auto* frame = new PageWindowFrame(key, m_windows.find(key)->title, page, m_workArea);
        connect(frame, &PageWindowFrame::closeRequested, this, [this, frame](const QString& k) {
            // The close button spares typed work as Escape does.
            if (auto* wrapper = qobject_cast<ShortcutWrapper*>(frame->page()))
                wrapper->confirmLeave([this, k] { closePage(k); });
            else
                closePage(k);
        });
        connect(frame, &PageWindowFrame::minimiseRequested, this, &HomePage::minimise);
        connect(frame, &PageWindowFrame::pressed, this, &HomePage::bringToFront);
        connect(frame, &PageWindowFrame::draggedBy, this,
                [this](const QString& k, const QPointF& delta) {
                    m_windows.dragBy(k, delta, appSize());
                    relayout();
                });
        m_frames.insert(key, frame);
        // Shown by the layout below at its own size: shown first, the screen
        // would be laid out twice.
    }
    relayout();
    // If the key was already open, this is the earlier frame, so the focus goes to the screen that
    // was kept.
    if (PageWindowFrame* frame = m_frames.value(key))
        frame->page()->setFocus();
}

void HomePage::bringToFront(const QString& key) {
    m_windows.bringToFront(key, appSize());
    relayout();
}

void HomePage::disposeFrame(const QString& key) {
    // take() drops the key at once, so relayout() no longer sees the frame. The widget is deleted
    // later because the call can come from the frame's own closeRequested signal.
    if (PageWindowFrame* frame = m_frames.take(key)) {
        frame->hide();
        frame->deleteLater();
    }
}

void HomePage::closePage(const QString& key) {
    m_windows.closePage(key);
    disposeFrame(key);
    relayout();
}

void HomePage::minimise(const QString& key) {
    m_windows.minimise(key);
    relayout();
}

// Brings a minimised window back; restoring a backup goes through BackupActions::restore.
void HomePage::restore(const QString& key) {
    m_windows.restore(key);
    relayout();
}

void HomePage::showChangePassword() {
    auto* dialog = new ChangePasswordDialog(m_db, m_user.userId, m_messages, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

void HomePage::relayout() {
    const bool compact = isCompact();
    const bool expanded = m_windows.sidebarExpanded();
    m_header->setCompact(compact);
    // On a narrow window the sidebar is either full or hidden; on a wide one it stays visible and
    // is full or collapsed. So a collapsed state hides it at compact width but only shrinks it
    // otherwise.
    m_sidebar->setExpanded(expanded || compact);
    m_sidebar->setVisible(!compact || expanded);

    const QSizeF app = appSize();
    QList<std::pair<QString, QString>> tabs;
    for (const PageContent& content : m_windows.windows()) {
        PageWindowFrame* frame = m_frames.value(content.key);
        if (!frame)
            continue;
        // A minimised window keeps its frame and its screen with all typed work; only a tab stands
        // for it.
        if (content.isMinimized) {
            tabs.append({content.key, content.title});
            frame->hide();
            continue;
        }
        frame->setGeometry(pageDrawRect(content, app, expanded).toRect());
        frame->setActive(content.key == m_windows.activeKey(),
                         content.key != QLatin1String("company"));
        frame->show();
        frame->raise(); // list order is drawing order
    }
    m_workArea->setMinimisedTabs(tabs);
    // Minimised windows count too: the quick access returns only when the last window is closed.
    m_workArea->setQuickAccessShown(m_windows.windows().isEmpty() && m_hasCompany);
    m_sidebar->setHighlighted(m_windows.highlighted());
    m_messages->raise();
}

// Both the compact mode and the page positions depend on the size, so every resize lays out again.
void HomePage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

} // namespace orvanta

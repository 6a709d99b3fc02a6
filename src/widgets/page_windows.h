#pragma once

#include <QList>
#include <QPointF>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QWidget>

#include <optional>

namespace orvanta {

// One open page window of the workspace. Geometry is in logical units of the
// application window.
struct PageContent {
    QString key;
    QString title;
    QPointer<QWidget> page;
    bool isMinimized = false;
    bool isMaximized = false;
    QPointF position;
    QSizeF size;
};

// The workspace is compact below 1024 units of width.
bool isCompactWidth(double width);
bool isMaximisableKey(const QString& key);
QSizeF defaultPageSize(const QString& key, const QSizeF& app);
// A new window's record, measured against the application window.
PageContent makePageContent(QWidget* page, const QString& key, const QString& title,
                            const QSizeF& app);

// Where a window is drawn in the work area: maximised windows follow the
// application window and the sidebar; compact layout draws everything 100 lower.
QRectF pageDrawRect(const PageContent& content, const QSizeF& app, bool sidebarExpanded);

// The open windows in drawing order (the last is in front), the active key and
// the highlighted menu entry, with the sidebar state the windows change.
class PageWindows {
public:
    // True when a new window was added; false when an open one came to the front.
    bool openPage(PageContent content, const QSizeF& app);
    void bringToFront(const QString& key, const QSizeF& app);
    // The removed window's page, for the caller to dispose of.
    QPointer<QWidget> closePage(const QString& key);
    void minimise(const QString& key);
    void restore(const QString& key);
    // Moves a non-maximisable window, clamped to the application window.
    void dragBy(const QString& key, const QPointF& delta, const QSizeF& app);

    const QList<PageContent>& windows() const { return m_windows; }
    const PageContent* find(const QString& key) const;
    QString activeKey() const { return m_activeKey; }
    QString highlighted() const { return m_highlighted; }
    bool sidebarExpanded() const { return m_sidebarExpanded; }
    void setSidebarExpanded(bool expanded) { m_sidebarExpanded = expanded; }
    bool hasMinimised() const;

private:
    qsizetype indexOf(const QString& key) const;
    void activate(qsizetype index);

    QList<PageContent> m_windows;
    QString m_activeKey;
    QString m_highlighted;
    bool m_sidebarExpanded = true;
};

} // namespace orvanta

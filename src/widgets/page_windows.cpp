/*
 * Keeps the open page windows as a list whose last entry is in front, and works out their sizes,
 * positions and drawing rectangles. A caller builds a record with makePageContent and hands it to
 * openPage, which centres and appends it, or raises the window already open under that key.
 * Opening and raising both end in activate, so list order, active key and highlighted title change
 * together. pageDrawRect then turns a record into the rectangle to draw.
 */
#include "widgets/page_windows.h"

#include <QRectF>

#include <algorithm>

namespace orvanta {

namespace {
// A window larger than its space gives a negative upper bound. It counts as 0 here, because
// std::clamp needs its bounds in order, so such a window sits at the left or top edge.
double clampTo(double value, double upper) {
    return std::clamp(value, 0.0, std::max(upper, 0.0));
}
double verticalAllowance(double width) {
    return isCompactWidth(width) ? 160.0 : 120.0;
}
} // namespace

bool isCompactWidth(double width) {
    return width < 1024.0;
}

// Matches by case-sensitive prefix, so "sales_details_7" counts while "reports" does not.
bool isMaximisableKey(const QString& key) {
    if (key == QLatin1String("company"))
        return false;
    static const char* const prefixes[] = {
        "users",    "products",       "sales",          "salesReturn",
        "purchase", "purchaseReturn", "sales_details_", "purchase_details_",
        "Payable",  "Receivables",    "REPORTS"};
    for (const char* prefix : prefixes)
        if (key.startsWith(QLatin1String(prefix)))
            return true;
    return false;
}

// At 1366 x 768 a maximisable page gets 1146 x 648 and other pages about 956 x 538; "company" is
// 910 x 470 at any width.
QSizeF defaultPageSize(const QString& key, const QSizeF& app) {
    const double w = app.width();
    const double h = app.height();
    const bool compact = isCompactWidth(w);
    if (isMaximisableKey(key))
        return compact ? QSizeF(w, h - 160) : QSizeF(w - 220, h - 120);
    if (key == QLatin1String("company"))
        return {910, 470};
    return compact ? QSizeF(0.85 * w, h - 160) : QSizeF(0.7 * w, 0.83 * (h - 120));
}

PageContent makePageContent(QWidget* page, const QString& key, const QString& title,
                            const QSizeF& app) {
    PageContent content{
        key, title, page, false, false, QPointF(200, 100), defaultPageSize(key, app)};
    if (isMaximisableKey(key)) {
        content.isMaximized = true;
        content.position = QPointF(0, 0);
    } else if (key == QLatin1String("company")) {
        content.position = QPointF(
            clampTo((app.width() - content.size.width()) / 2, app.width() - content.size.width()),
            clampTo((app.height() - content.size.height()) / 2,
                    app.height() - content.size.height()));
    }
    return content;
}

// A maximised window ignores its stored position and size. With a maximisable key at 1366 x 768
// and the sidebar expanded it is drawn at (8, 8), 1130 wide and 640 high; collapsing the sidebar
// widens it to 1275.
QRectF pageDrawRect(const PageContent& content, const QSizeF& app, bool sidebarExpanded) {
    QRectF rect;
    if (content.isMaximized) {
        const double inset = isMaximisableKey(content.key) ? 8.0 : 0.0;
        const double sidebar = sidebarExpanded ? 220.0 : 75.0;
        rect = QRectF(inset, inset, app.width() - sidebar - 2 * inset, app.height() - 120 - inset);
    } else {
        rect = QRectF(content.position, content.size);
    }
    if (isCompactWidth(app.width()))
        rect.translate(0, 100);
    return rect;
}

qsizetype PageWindows::indexOf(const QString& key) const {
    for (qsizetype i = 0; i < m_windows.size(); ++i)
        if (m_windows[i].key == key)
            return i;
    return -1;
}

const PageContent* PageWindows::find(const QString& key) const {
    const qsizetype index = indexOf(key);
    return index >= 0 ? &m_windows[index] : nullptr;
}

bool PageWindows::hasMinimised() const {
    return std::any_of(m_windows.begin(), m_windows.end(),
                       [](const PageContent& c) { return c.isMinimized; });
}

// The index must be valid. Moving the entry to the end shifts the others, so indexes taken earlier
// no longer hold.
void PageWindows::activate(qsizetype index) {
    m_windows.move(index, m_windows.size() - 1);
    m_activeKey = m_windows.last().key;
    m_highlighted = m_windows.last().title;
}

// For a key that is already open the passed record is dropped, and the window keeps its position
// and size.
bool PageWindows::openPage(PageContent content, const QSizeF& app) {
    const qsizetype existing = indexOf(content.key);
    if (existing >= 0) {
        activate(existing);
        return false;
    }
    if (!isCompactWidth(app.width()))
        m_sidebarExpanded = false;
    const double w = app.width();
    const double h = app.height();
    const double v = verticalAllowance(w);
    const QSizeF size = content.size;
    // Replaces the position makePageContent set. "company" at 1366 x 768 moves from (228, 149) to
    // (228, 89), centred in the height less the 120 allowance.
    content.position = QPointF(clampTo((w - size.width()) / 2, w - size.width()),
                               clampTo((h - v - size.height()) / 2, h - size.height() - v));
    m_windows.append(std::move(content));
    activate(m_windows.size() - 1);
    return true;
}

void PageWindows::bringToFront(const QString& key, const QSizeF& app) {
    const qsizetype index = indexOf(key);
    if (index < 0)
        return;
    activate(index);
    if (app.width() >= 1024)
        m_sidebarExpanded = false;
}

QPointer<QWidget> PageWindows::closePage(const QString& key) {
    QPointer<QWidget> page;
    QString title;
    // Runs backwards so that removing an entry does not shift those still to be checked.
    for (qsizetype i = m_windows.size() - 1; i >= 0; --i)
        if (m_windows[i].key == key) {
            page = m_windows[i].page;
            title = m_windows[i].title;
            m_windows.removeAt(i);
        }
    // A null title here means no titled window was removed, and the highlight stays. The highlight
    // is compared by title, not by key.
    if (!title.isNull() && m_highlighted == title)
        m_highlighted.clear();
    // The window now in front becomes active, but the highlight does not move to it.
    if (m_activeKey == key)
        m_activeKey = m_windows.isEmpty() ? QString() : m_windows.last().key;
    return page;
}

void PageWindows::minimise(const QString& key) {
    if (const qsizetype index = indexOf(key); index >= 0)
        m_windows[index].isMinimized = true;
}

void PageWindows::restore(const QString& key) {
    if (const qsizetype index = indexOf(key); index >= 0)
        m_windows[index].isMinimized = false;
}

void PageWindows::dragBy(const QString& key, const QPointF& delta, const QSizeF& app) {
    const qsizetype index = indexOf(key);
    if (index < 0 || isMaximisableKey(key))
        return;
    PageContent& c = m_windows[index];
    // The whole window stays inside: at width 1366, a 910 wide window at x 228 dragged by 300
    // stops at 456, not 528.
    c.position = QPointF(clampTo(c.position.x() + delta.x(), app.width() - c.size.width()),
                         clampTo(c.position.y() + delta.y(), app.height() - c.size.height()));
}

} // namespace orvanta

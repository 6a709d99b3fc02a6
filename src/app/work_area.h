#pragma once

#include <QPixmap>
#include <QWidget>

class QHBoxLayout;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace orvanta {

struct MenuEntry;

// The area the page windows live in: the background picture with the
// quick-access panel, the bar of minimised windows and, while the shop has no
// company record, the notice asking for it.
class WorkArea : public QWidget {
    Q_OBJECT
public:
    WorkArea(const QList<MenuEntry>& quickEntries, QWidget* parent = nullptr);

    void setQuickAccessShown(bool shown);
    void setQuickEntryVisible(const QString& key, bool visible);
    bool isQuickEntryVisible(const QString& key) const;
    void setCompanyNoticeShown(bool shown);
    // Tabs for the minimised windows, as (key, title); none hides the bar.
    void setMinimisedTabs(const QList<std::pair<QString, QString>>& tabs);
    QWidget* minimisedBar() const { return m_minimisedBar; }

signals:
    void entryActivated(const QString& key);
    void restoreRequested(const QString& key);
    void companyInfoRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    QPixmap m_background;
    QPixmap m_backdrop; // what paints the area, at its size
    QScrollArea* m_quickPanel;
    QMap<QString, QToolButton*> m_quickButtons;
    QWidget* m_notice;
    QWidget* m_minimisedBar;
    QHBoxLayout* m_tabs;
};

} // namespace orvanta

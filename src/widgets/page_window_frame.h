#pragma once

#include <QFrame>
#include <QPointF>

class QLabel;
class QToolButton;

namespace orvanta {

// The frame of one page window: a 30-unit title bar with minimise and close
// buttons above the screen. Only the active frame takes input, and its Tab
// chain wraps inside it.
class PageWindowFrame : public QFrame {
    Q_OBJECT
public:
    PageWindowFrame(const QString& key, const QString& title, QWidget* page,
                    QWidget* parent = nullptr);

    QString key() const { return m_key; }
    QWidget* page() const { return m_page; }
    void setActive(bool active, bool canMinimise);
    bool isActive() const { return m_active; }

signals:
    void closeRequested(const QString& key);
    void minimiseRequested(const QString& key);
    void pressed(const QString& key);
    void draggedBy(const QString& key, const QPointF& delta);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Tab and Shift+Tab go round this window's controls and never leave it.
    bool focusNextPrevChild(bool next) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_key;
    QWidget* m_page;
    QWidget* m_titleBar;
    QLabel* m_title;
    QToolButton* m_minimise;
    QToolButton* m_close;
    bool m_active = false;
    bool m_canMinimise = false;
    bool m_styled = false;
    QPointF m_dragFrom;
    bool m_dragging = false;
};

} // namespace orvanta

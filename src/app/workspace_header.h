#pragma once

#include <QDateTime>
#include <QWidget>

class QLabel;
class QToolButton;

namespace orvanta {

class ElidedLabel;

// The workspace's top bar: the shop's name and GST number, the clock, the
// signed-in user and logout.
class WorkspaceHeader : public QWidget {
    Q_OBJECT
public:
    WorkspaceHeader(const QString& userName, QWidget* parent = nullptr);

    void setCompany(const QString& name, const QString& gst);
    void setTime(const QDateTime& now);
    void setCompact(bool compact);
    QString companyText() const;
    QString clockText() const;

    static QString formatClock(const QDateTime& now);

signals:
    void logoutRequested();
    void menuRequested();

private:
    ElidedLabel* m_companyName;
    QLabel* m_companyGst;
    QLabel* m_clock;
    QToolButton* m_menu;
};

} // namespace orvanta

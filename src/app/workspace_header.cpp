/*
 * Builds the shop's bar once, in the constructor, and afterwards changes only texts, visibility
 * and height. The owner pushes data in through setCompany, setTime and setCompact; nothing here
 * reads the time or a store by itself. Clicks travel outward as signals, so logging out and
 * opening the menu are left to whoever connects to them.
 */
#include "app/workspace_header.h"

#include "widgets/elided_label.h"
#include "widgets/entry_icon.h"
#include "widgets/styles.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvanta {

WorkspaceHeader::WorkspaceHeader(const QString& userName, QWidget* parent)
    : QWidget(parent), m_companyName(new ElidedLabel(this)), m_companyGst(new QLabel(this)),
      m_clock(new QLabel(this)), m_menu(new QToolButton(this)) {
    setObjectName(QStringLiteral("workspaceHeader"));
    // A QWidget subclass does not paint a style sheet background by itself; without this attribute
    // the bar's colour would not show.
    setAttribute(Qt::WA_StyledBackground);
    // The selectors rest on the object name set above, which keeps these colours inside the bar.
    setStyleSheet(QStringLiteral("#workspaceHeader { background: %1; } #workspaceHeader QLabel { "
                                 "color: white; } #workspaceHeader QToolButton { color: white; "
                                 "border: none; }")
                      .arg(Styles::primary().name()));

    m_companyName->setObjectName(QStringLiteral("companyName"));
    m_companyName->setStyleSheet(QStringLiteral("font-size: 16pt; font-weight: bold;"));
    m_companyGst->setObjectName(QStringLiteral("companyGst"));
    m_companyGst->setStyleSheet(QStringLiteral("color: #cfe3f5; font-size: 10pt;"));
    m_clock->setObjectName(QStringLiteral("clock"));
    m_clock->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* user = new QLabel(userName, this);
    user->setObjectName(QStringLiteral("userNameLabel"));
    user->setAccessibleName(userName);
    user->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* logout = new QToolButton(this);
    logout->setObjectName(QStringLiteral("headerLogout"));
    logout->setIcon(powerIcon(Qt::white));
    logout->setToolTip(QStringLiteral("Logout"));
    logout->setAccessibleName(QStringLiteral("Logout"));
    m_menu->setObjectName(QStringLiteral("menuButton"));
    m_menu->setText(QStringLiteral("☰"));
    m_menu->setToolTip(QStringLiteral("Menu"));
    m_menu->setAccessibleName(QStringLiteral("Menu"));
    m_menu->hide();

    auto* left = new QVBoxLayout();
    left->setSpacing(0);
    // Stretches above and below keep the texts centred in height, also when the GST line is
    // hidden.
    left->addStretch();
    left->addWidget(m_companyName);
    left->addWidget(m_companyGst);
    left->addStretch();

    auto* userRow = new QHBoxLayout();
    userRow->addStretch();
    userRow->addWidget(user);
    userRow->addWidget(logout);
    auto* right = new QVBoxLayout();
    right->setSpacing(2);
    right->addStretch();
    right->addWidget(m_clock);
    right->addLayout(userRow);
    right->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(20, 0, 20, 0);
    layout->addWidget(m_menu);
    layout->addLayout(left, 1);
    layout->addLayout(right);

    connect(logout, &QToolButton::clicked, this, &WorkspaceHeader::logoutRequested);
    connect(m_menu, &QToolButton::clicked, this, &WorkspaceHeader::menuRequested);
    setCompact(false);
}

// The locale is fixed, so month names stay English whatever the system's language. With AP in the
// pattern, hh counts to twelve: 14:07:09 reads 02:07:09 PM.
QString WorkspaceHeader::formatClock(const QDateTime& now) {
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english.toString(now, QStringLiteral("MMMM dd, yyyy")) + QStringLiteral(" | ") +
           english.toString(now, QStringLiteral("hh:mm:ss AP"));
}

void WorkspaceHeader::setCompany(const QString& name, const QString& gst) {
    m_companyName->setFullText(name);
    // An empty number clears the text as well as hiding the label, so no bare prefix is left
    // behind.
    m_companyGst->setText(gst.isEmpty() ? QString() : QStringLiteral("GST: ") + gst);
    m_companyGst->setVisible(!gst.isEmpty());
}

void WorkspaceHeader::setTime(const QDateTime& now) {
    m_clock->setText(formatClock(now));
}

void WorkspaceHeader::setCompact(bool compact) {
    setFixedHeight(compact ? 70 : 80);
    m_menu->setVisible(compact);
}

// Asks isHidden, not isVisible: the label's own state counts, so the answer is right even while
// the bar itself is not on screen.
QString WorkspaceHeader::companyText() const {
    return m_companyGst->isHidden()
               ? m_companyName->fullText()
               : m_companyName->fullText() + QLatin1Char('\n') + m_companyGst->text();
}

QString WorkspaceHeader::clockText() const {
    return m_clock->text();
}

} // namespace orvanta

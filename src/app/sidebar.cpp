#include "app/sidebar.h"

#include "app/menu_entries.h"
#include "widgets/entry_icon.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvanta {

namespace {
QToolButton* sidebarButton(const QString& text, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setAccessibleName(text);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}
} // namespace

Sidebar::Sidebar(const QString& userName, const QList<MenuEntry>& entries, QWidget* parent)
    : QWidget(parent), m_toggle(sidebarButton(QString(), this)),
      m_userLabel(new QLabel(QStringLiteral("Logged in as:\n") + userName, this)),
      m_changePassword(sidebarButton(QStringLiteral("Change Password"), this)),
      m_logout(sidebarButton(QStringLiteral("Logout"), this)),
      m_backupNow(sidebarButton(QStringLiteral("Backup now"), this)),
      m_restore(sidebarButton(QStringLiteral("Restore"), this)) {
    setObjectName(QStringLiteral("sidebar"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral(
        "#sidebar { background: #17324d; } #sidebar QLabel { color: #cfd8dc; padding: 4px 10px; }"
        "#sidebar QToolButton { color: #eceff1; border: none; padding: 6px 10px; "
        "text-align: left; border-radius: 4px; }"
        "#sidebar QToolButton:hover { background: #24476b; }"
        "#sidebar QToolButton:checked { background: #2f6aa3; color: white; font-weight: 600; }"
        "#sidebar QToolButton#changePassword { color: #90caf9; font-size: 9pt; }"));

    m_toggle->setObjectName(QStringLiteral("sidebarToggle"));
    m_toggle->setToolTip(QStringLiteral("Collapse menu"));
    m_toggle->setAccessibleName(QStringLiteral("Collapse menu"));
    m_userLabel->setObjectName(QStringLiteral("loggedInAs"));
    m_changePassword->setObjectName(QStringLiteral("changePassword"));
    m_logout->setObjectName(QStringLiteral("sidebarLogout"));
    m_logout->setIcon(powerIcon(QColor(0xec, 0xef, 0xf1)));

    auto* list = new QWidget();
    auto* listLayout = new QVBoxLayout(list);
    listLayout->setContentsMargins(6, 0, 6, 0);
    listLayout->setSpacing(2);
    for (const MenuEntry& entry : entries) {
        QToolButton* button = sidebarButton(entry.label, list);
        button->setObjectName(QStringLiteral("menu_") + entry.key);
        button->setIcon(entryIcon(entry.label, 28));
        button->setIconSize(QSize(28, 28));
        button->setCheckable(true);
        button->setToolTip(entry.label);
        listLayout->addWidget(button);
        m_entries.insert(entry.key, button);
        connect(button, &QToolButton::clicked, this, [this, key = entry.key] {
            m_entries.value(key)->setChecked(false);
            emit entryActivated(key);
        });
    }
    listLayout->addStretch();
    auto* scroll = new QScrollArea(this);
    scroll->setAccessibleName(QStringLiteral("Menu"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("background: transparent;"));
    scroll->setWidget(list);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 8, 0, 8);
    layout->setSpacing(6);
    layout->addWidget(m_toggle);
    layout->addWidget(m_userLabel);
    layout->addWidget(scroll, 1);
    layout->addWidget(m_backupNow);
    layout->addWidget(m_restore);
    layout->addWidget(m_changePassword);
    layout->addWidget(m_logout);
    m_backupNow->setObjectName(QStringLiteral("backupNow"));
    m_restore->setObjectName(QStringLiteral("restoreBackup"));
    setBackupActionsVisible(false);
    connect(m_backupNow, &QToolButton::clicked, this, &Sidebar::backupRequested);
    connect(m_restore, &QToolButton::clicked, this, &Sidebar::restoreRequested);

    connect(m_toggle, &QToolButton::clicked, this, &Sidebar::toggleRequested);
    connect(m_changePassword, &QToolButton::clicked, this, &Sidebar::changePasswordRequested);
    connect(m_logout, &QToolButton::clicked, this, &Sidebar::logoutRequested);
    setExpanded(true);
}

void Sidebar::setExpanded(bool expanded) {
    m_expanded = expanded;
    setFixedWidth(expanded ? 220 : 75);
    m_toggle->setArrowType(expanded ? Qt::LeftArrow : Qt::RightArrow);
    m_toggle->setToolTip(expanded ? QStringLiteral("Collapse menu")
                                  : QStringLiteral("Expand menu"));
    m_toggle->setAccessibleName(m_toggle->toolTip());
    m_userLabel->setVisible(expanded);
    // Collapsed, a label sits under its icon on at most two short lines.
    auto twoLines = [expanded](const QString& label) {
        return expanded ? label : QString(label).replace(QLatin1Char(' '), QLatin1Char('\n'));
    };
    for (QToolButton* button : std::as_const(m_entries)) {
        button->setToolButtonStyle(expanded ? Qt::ToolButtonTextBesideIcon
                                            : Qt::ToolButtonTextUnderIcon);
        button->setText(twoLines(button->accessibleName()));
        button->setStyleSheet(expanded ? QString() : QStringLiteral("font-size: 7pt;"));
    }
    m_changePassword->setText(twoLines(m_changePassword->accessibleName()));
    m_backupNow->setText(twoLines(m_backupNow->accessibleName()));
    m_restore->setText(twoLines(m_restore->accessibleName()));
    m_logout->setToolButtonStyle(expanded ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
    m_logout->setToolTip(QStringLiteral("Logout"));
}

void Sidebar::setBackupActionsVisible(bool visible) {
    m_backupNow->setVisible(visible);
    m_restore->setVisible(visible);
}

void Sidebar::setEntryVisible(const QString& key, bool visible) {
    if (QToolButton* button = m_entries.value(key))
        button->setVisible(visible);
}

bool Sidebar::isEntryVisible(const QString& key) const {
    QToolButton* button = m_entries.value(key);
    return button && !button->isHidden();
}

void Sidebar::setHighlighted(const QString& title) {
    for (QToolButton* button : std::as_const(m_entries))
        button->setChecked(!title.isEmpty() && button->accessibleName() == title);
}

void Sidebar::setDimmed(bool dimmed) {
    setAttribute(Qt::WA_TransparentForMouseEvents, dimmed);
    if (dimmed) {
        auto* effect = new QGraphicsOpacityEffect(this);
        effect->setOpacity(0.5);
        setGraphicsEffect(effect);
    } else {
        setGraphicsEffect(nullptr);
    }
}

} // namespace orvanta

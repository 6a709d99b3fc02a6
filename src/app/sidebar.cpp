/*
 * Builds the left-hand menu once, in the constructor, and afterwards changes only its state.
 * Clicks leave as signals, and the owner answers through setters for width, highlight, visibility
 * and dimming. The constructor's loop fills two shared tables, the button of each page key and the
 * keys under each section heading, which the later methods walk. A control's accessible name holds
 * its full text even when nothing is painted, so it also serves as the stored title for grouping,
 * highlighting and restoring headings.
 */
#include "app/sidebar.h"

#include "app/menu_entries.h"
#include "widgets/entry_icon.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace orvanta {

namespace {
constexpr int kIconSize = 20;
constexpr int kExpandedWidth = 220;
constexpr int kCollapsedWidth = 75;

// The text is stored three times because the icon-only style paints none of it: collapsed, the
// tooltip and accessible name still carry the name. The parent owns the button.
QToolButton* sidebarButton(const QString& text, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setAccessibleName(text);
    button->setToolTip(text);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setIconSize(QSize(kIconSize, kIconSize));
    return button;
}
} // namespace

// Entries must arrive grouped by section, because a heading is started whenever the section
// differs from the previous entry's. Sections A, A, B give two headings; A, B, A would give three,
// two of them with the same object name.
Sidebar::Sidebar(const QString& userName, const QList<MenuEntry>& entries, QWidget* parent)
    : QWidget(parent), m_toggle(sidebarButton(QString(), this)),
      m_userLabel(new QLabel(QStringLiteral("Logged in as:\n") + userName, this)),
      m_changePassword(sidebarButton(QStringLiteral("Change Password"), this)),
      m_logout(sidebarButton(QStringLiteral("Logout"), this)),
      m_backupNow(sidebarButton(QStringLiteral("Backup now"), this)),
      m_restore(sidebarButton(QStringLiteral("Restore"), this)) {
    setObjectName(QStringLiteral("sidebar"));
    // A QWidget subclass does not paint a style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral(
        "#sidebar { background: #17324d; } #sidebar QLabel { color: #cfd8dc; padding: 2px 10px; }"
        "#sidebar QLabel[sectionHeading=\"true\"] { color: #90a4ae; font-size: 8pt; "
        "font-weight: 600; padding: 2px 10px 0 10px; }"
        "#sidebar QToolButton { color: #eceff1; border: none; padding: 0 8px; "
        "text-align: left; border-radius: 4px; }"
        "#sidebar QToolButton:hover { background: #24476b; }"
        "#sidebar QToolButton:checked { background: #2f6aa3; color: white; font-weight: 600; }"
        "#sidebar QToolButton#changePassword { color: #90caf9; }"
        "#sidebar QScrollBar:vertical { background: #24476b; width: 10px; }"
        "#sidebar QScrollBar::handle:vertical { background: #90a4ae; border-radius: 4px; "
        "min-height: 24px; }"));

    // The toggle was created with an empty text, so its names are set here; setExpanded rewrites
    // them with each change of state.
    m_toggle->setObjectName(QStringLiteral("sidebarToggle"));
    m_toggle->setToolTip(QStringLiteral("Collapse menu"));
    m_toggle->setAccessibleName(QStringLiteral("Collapse menu"));
    m_userLabel->setObjectName(QStringLiteral("loggedInAs"));
    m_changePassword->setObjectName(QStringLiteral("changePassword"));
    m_changePassword->setIcon(entryIcon(m_changePassword->text(), kIconSize));
    m_logout->setObjectName(QStringLiteral("sidebarLogout"));
    m_logout->setIcon(powerIcon(QColor(0xec, 0xef, 0xf1), kIconSize));
    m_backupNow->setIcon(entryIcon(m_backupNow->text(), kIconSize));
    m_restore->setIcon(entryIcon(m_restore->text(), kIconSize));
    // This order is the order of the buttons from top to bottom, and setExpanded restyles the
    // fixed buttons through this list.
    m_actions = {m_backupNow, m_restore, m_changePassword, m_logout};

    // Created without a parent; the scroll area takes ownership in setWidget below.
    auto* list = new QWidget();
    auto* listLayout = new QVBoxLayout(list);
    listLayout->setContentsMargins(6, 0, 6, 0);
    listLayout->setSpacing(0);
    for (const MenuEntry& entry : entries) {
        // The empty test comes first because last() may not be called on an empty list.
        if (m_headings.isEmpty() || m_headings.last().first->accessibleName() != entry.section) {
            auto* heading = new QLabel(entry.section, list);
            heading->setObjectName(QStringLiteral("section_") + entry.section);
            heading->setAccessibleName(entry.section);
            // The sidebar's style sheet selects headings by this property, which keeps their small
            // grey type apart from the user label.
            heading->setProperty("sectionHeading", true);
            listLayout->addWidget(heading);
            m_headings.append(std::pair<QLabel*, QStringList>(heading, {}));
        }
        m_headings.last().second.append(entry.key);
        QToolButton* button = sidebarButton(entry.label, list);
        button->setObjectName(QStringLiteral("menu_") + entry.key);
        button->setIcon(entryIcon(entry.label, kIconSize));
        button->setCheckable(true);
        listLayout->addWidget(button);
        m_entries.insert(entry.key, button);
        // A checkable button toggles itself before clicked arrives. Unchecking it leaves the
        // highlight to setHighlighted, and doing so before the signal keeps a highlight that a
        // listener sets in response. The key is copied into the lambda because the entry is only a
        // reference into the caller's list.
        connect(button, &QToolButton::clicked, this, [this, key = entry.key] {
            m_entries.value(key)->setChecked(false);
            emit entryActivated(key);
        });
    }
    listLayout->addStretch();
    // The entries fit a 768-pixel screen; on a smaller one the list scrolls.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("menuScroll"));
    scroll->setAccessibleName(QStringLiteral("Menu"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    list->setStyleSheet(QStringLiteral("background: transparent;"));
    scroll->setWidget(list);

    auto* layout = new QVBoxLayout(this);
    // Tight, so every entry fits a 690-pixel-high window without scrolling.
    layout->setContentsMargins(0, 1, 0, 1);
    layout->setSpacing(1);
    layout->addWidget(m_toggle);
    layout->addWidget(m_userLabel);
    // The stretch factor gives the list all spare height, which keeps the action buttons at the
    // bottom edge.
    layout->addWidget(scroll, 1);
    auto* actions = new QVBoxLayout();
    actions->setContentsMargins(6, 0, 6, 0);
    actions->setSpacing(0);
    for (QToolButton* action : std::as_const(m_actions))
        actions->addWidget(action);
    layout->addLayout(actions);
    m_backupNow->setObjectName(QStringLiteral("backupNow"));
    m_restore->setObjectName(QStringLiteral("restoreBackup"));
    // Both stay hidden until the owner asks for them.
    setBackupActionsVisible(false);
    connect(m_backupNow, &QToolButton::clicked, this, &Sidebar::backupRequested);
    connect(m_restore, &QToolButton::clicked, this, &Sidebar::restoreRequested);

    connect(m_toggle, &QToolButton::clicked, this, &Sidebar::toggleRequested);
    connect(m_changePassword, &QToolButton::clicked, this, &Sidebar::changePasswordRequested);
    connect(m_logout, &QToolButton::clicked, this, &Sidebar::logoutRequested);
    // Has to follow the loops above: it styles the buttons and headings already in the tables, and
    // a button added later would keep its default style.
    setExpanded(true);
}

void Sidebar::setExpanded(bool expanded) {
    // Every relayout of the workspace asks (each window opened, moved or
    // raised); restyling the headings each time cost more than the window.
    if (m_styled && m_expanded == expanded)
        return;
    // m_expanded starts as true, so without this second flag the constructor's own call would
    // return early and leave the width, arrow and button styles unset.
    m_styled = true;
    m_expanded = expanded;
    setFixedWidth(expanded ? kExpandedWidth : kCollapsedWidth);
    m_toggle->setArrowType(expanded ? Qt::LeftArrow : Qt::RightArrow);
    m_toggle->setToolTip(expanded ? QStringLiteral("Collapse menu")
                                  : QStringLiteral("Expand menu"));
    // Reads back the tooltip set just above, so the two must stay in this order.
    m_toggle->setAccessibleName(m_toggle->toolTip());
    m_userLabel->setVisible(expanded);
    // Collapsed, a cut name would mislead: the icon stands alone and the full
    // name stays in the tooltip and the accessible name.
    const Qt::ToolButtonStyle style =
        expanded ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly;
    for (QToolButton* button : std::as_const(m_entries))
        button->setToolButtonStyle(style);
    for (QToolButton* button : std::as_const(m_actions))
        button->setToolButtonStyle(style);
    // A collapsed heading is a thin rule between sections.
    for (const auto& [heading, keys] : std::as_const(m_headings)) {
        // The text is emptied when collapsed and recovered from the accessible name when expanded.
        heading->setText(expanded ? heading->accessibleName() : QString());
        // QWIDGETSIZE_MAX lifts the 7-pixel limit again.
        heading->setMaximumHeight(expanded ? QWIDGETSIZE_MAX : 7);
        // An empty sheet hands the heading back to the rules of the sidebar's own sheet.
        heading->setStyleSheet(expanded ? QString()
                                        : QStringLiteral("border-bottom: 1px solid #3c5a78; "
                                                         "margin: 0 10px 3px 10px;"));
    }
}

// A heading shows while at least one of its entries does. With two entries, hiding the first keeps
// it and hiding the second removes it.
void Sidebar::updateHeadings() {
    for (const auto& [heading, keys] : std::as_const(m_headings))
        heading->setVisible(std::any_of(
            keys.begin(), keys.end(), [this](const QString& key) { return isEntryVisible(key); }));
}

void Sidebar::setBackupActionsVisible(bool visible) {
    m_backupNow->setVisible(visible);
    m_restore->setVisible(visible);
}

void Sidebar::setEntryVisible(const QString& key, bool visible) {
    // value() yields nullptr for an unknown key, so a key without an entry is ignored and nothing
    // is inserted into the map.
    if (QToolButton* button = m_entries.value(key)) {
        button->setVisible(visible);
        updateHeadings();
    }
}

bool Sidebar::isEntryVisible(const QString& key) const {
    QToolButton* button = m_entries.value(key);
    // isHidden reports the button's own flag. isVisible would also be false while the window is
    // not yet shown, and updateHeadings would then hide every heading.
    return button && !button->isHidden();
}

// Matches the entry's label, not its page key. An empty title, or one that no entry bears, clears
// the highlight.
void Sidebar::setHighlighted(const QString& title) {
    for (QToolButton* button : std::as_const(m_entries))
        button->setChecked(!title.isEmpty() && button->accessibleName() == title);
}

void Sidebar::setDimmed(bool dimmed) {
    setAttribute(Qt::WA_TransparentForMouseEvents, dimmed);
    if (dimmed) {
        auto* effect = new QGraphicsOpacityEffect(this);
        effect->setOpacity(0.5);
        // The widget owns its effect and deletes the previous one when another is set, so repeated
        // calls do not pile up; nullptr restores full opacity.
        setGraphicsEffect(effect);
    } else {
        setGraphicsEffect(nullptr);
    }
}

} // namespace orvanta

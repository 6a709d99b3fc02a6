/*
 * Paints the backdrop of the workspace and lays three panels over it: the quick-access row, the
 * notice asking for company details, and the bar of minimised windows. The constructor builds them
 * all, and the setters then show, hide or refill them. No layout manages the panels, because they
 * overlap; place() sets their geometry on every resize. Clicks leave as signals carrying the page
 * key where there is one. The scaled picture is kept between repaints and rebuilt when the size or
 * the screen's pixel ratio changes.
 */
#include "app/work_area.h"

#include "app/menu_entries.h"
#include "widgets/entry_icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvanta {

// The panels are children of this widget, while the tab layout gets its parent later, from
// setLayout. If the picture cannot be loaded the pixmap is null, and paintEvent leaves a plain
// colour.
WorkArea::WorkArea(const QList<MenuEntry>& quickEntries, QWidget* parent)
    : QWidget(parent), m_background(QStringLiteral(":/assets/images/bg img.png")),
      m_quickPanel(new QScrollArea(this)), m_notice(new QWidget(this)),
      m_minimisedBar(new QWidget(this)), m_tabs(new QHBoxLayout()) {
    setObjectName(QStringLiteral("workArea"));

    // Has no parent yet; the scroll area takes ownership in setWidget.
    auto* quick = new QWidget();
    quick->setObjectName(QStringLiteral("quickAccess"));
    quick->setStyleSheet(QStringLiteral(
        "#quickAccess { background: transparent; } #quickAccess QToolButton { border: none; "
        "color: #1f2d3a; font-weight: 600; padding: 6px; border-radius: 8px; }"
        "#quickAccess QToolButton:hover { background: rgba(255,255,255,0.7); }"));
    auto* row = new QHBoxLayout(quick);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(14);
    for (const MenuEntry& entry : quickEntries) {
        auto* button = new QToolButton(quick);
        button->setObjectName(QStringLiteral("quick_") + entry.key);
        button->setText(entry.label);
        button->setAccessibleName(entry.label);
        button->setIcon(entryIcon(entry.label, 56));
        button->setIconSize(QSize(56, 56));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setFixedWidth(96);
        button->setCursor(Qt::PointingHandCursor);
        row->addWidget(button);
        m_quickButtons.insert(entry.key, button);
        // The key is copied into the lambda, since the entry is a reference that ends with the
        // loop.
        connect(button, &QToolButton::clicked, this,
                [this, key = entry.key] { emit entryActivated(key); });
    }
    // Takes up the spare width, so the buttons stay together at the left.
    row->addStretch();
    m_quickPanel->setWidget(quick);
    m_quickPanel->setWidgetResizable(true);
    m_quickPanel->setFrameShape(QFrame::NoFrame);
    m_quickPanel->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_quickPanel->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    // Otherwise the viewport would fill itself with the palette colour and cover the backdrop.
    m_quickPanel->viewport()->setAutoFillBackground(false);
    m_quickPanel->setAccessibleName(QStringLiteral("Quick access"));
    // The row's margins take 12 pixels above and below, which leaves 96 of the 120 for the
    // buttons. place() reads this height back.
    m_quickPanel->setFixedHeight(120);

    m_notice->setObjectName(QStringLiteral("companyNotice"));
    m_notice->setAttribute(Qt::WA_StyledBackground);
    m_notice->setStyleSheet(
        QStringLiteral("#companyNotice { background: rgba(20, 30, 40, 0.55); } "
                       "#noticeCard { background: white; border-radius: 10px; }"));
    auto* card = new QWidget(m_notice);
    card->setObjectName(QStringLiteral("noticeCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    auto* title = new QLabel(QStringLiteral("Company Information Required"), card);
    title->setStyleSheet(QStringLiteral("font-size: 15pt; font-weight: bold; color: #1f2d3a;"));
    auto* text = new QLabel(
        QStringLiteral("Please enter your company information before using the system."), card);
    text->setWordWrap(true);
    auto* enter = new QPushButton(QStringLiteral("Enter Company Info"), card);
    enter->setObjectName(QStringLiteral("enterCompanyInfo"));
    enter->setAccessibleName(enter->text());
    enter->setMinimumHeight(40);
    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(28, 24, 28, 24);
    cardLayout->setSpacing(12);
    cardLayout->addWidget(title);
    cardLayout->addWidget(text);
    cardLayout->addWidget(enter);
    auto* noticeLayout = new QVBoxLayout(m_notice);
    noticeLayout->addStretch();
    noticeLayout->addWidget(card, 0, Qt::AlignHCenter);
    noticeLayout->addStretch(2);
    connect(enter, &QPushButton::clicked, this, &WorkArea::companyInfoRequested);
    // Hidden until setCompanyNoticeShown asks for it.
    m_notice->hide();

    m_minimisedBar->setObjectName(QStringLiteral("minimisedBar"));
    m_minimisedBar->setAttribute(Qt::WA_StyledBackground);
    m_minimisedBar->setStyleSheet(QStringLiteral(
        "#minimisedBar { background: #263238; } #minimisedBar QPushButton { background: #37474f; "
        "color: white; border: none; border-radius: 4px; padding: 4px 14px; max-width: 200px; }"));
    auto* tabsHost = new QWidget();
    tabsHost->setStyleSheet(QStringLiteral("background: transparent;"));
    // Gives the layout its parent, so tabs inserted later become children of this host widget.
    tabsHost->setLayout(m_tabs);
    m_tabs->setContentsMargins(8, 5, 8, 5);
    m_tabs->setSpacing(6);
    // This stretch stays the last item for good: setMinimisedTabs inserts in front of it and
    // leaves it when clearing.
    m_tabs->addStretch();
    auto* tabScroll = new QScrollArea(m_minimisedBar);
    tabScroll->setWidget(tabsHost);
    tabScroll->setWidgetResizable(true);
    tabScroll->setAccessibleName(QStringLiteral("Minimised windows"));
    tabScroll->setFrameShape(QFrame::NoFrame);
    tabScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tabScroll->setStyleSheet(QStringLiteral("background: transparent;"));
    auto* barLayout = new QHBoxLayout(m_minimisedBar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->addWidget(tabScroll);
    m_minimisedBar->hide();
}

void WorkArea::setQuickAccessShown(bool shown) {
    m_quickPanel->setVisible(shown);
}

void WorkArea::setQuickEntryVisible(const QString& key, bool visible) {
    if (QToolButton* button = m_quickButtons.value(key))
        button->setVisible(visible);
}

// An entry counts as visible only while the whole panel is shown too. isHidden reads each widget's
// own flag, so the answer also holds before the window appears.
bool WorkArea::isQuickEntryVisible(const QString& key) const {
    QToolButton* button = m_quickButtons.value(key);
    return button && !button->isHidden() && !m_quickPanel->isHidden();
}

void WorkArea::setCompanyNoticeShown(bool shown) {
    m_notice->setVisible(shown);
    // Puts the notice beneath its siblings: it covers the painted backdrop but none of the area's
    // other children.
    if (shown)
        m_notice->lower();
}

// Rebuilds the whole bar from the list, in the order given, instead of comparing it with the
// present tabs.
void WorkArea::setMinimisedTabs(const QList<std::pair<QString, QString>>& tabs) {
    // Stops at one item, the trailing stretch. With three tabs the count is 4, and three passes
    // remove them from the front.
    while (m_tabs->count() > 1) {
        QLayoutItem* item = m_tabs->takeAt(0);
        // takeAt hands over the layout item but leaves the button a child of the host, so both
        // must be deleted or the old tab would stay on the bar.
        delete item->widget();
        delete item;
    }
    for (const auto& [key, title] : tabs) {
        auto* tab = new QPushButton(title);
        tab->setObjectName(QStringLiteral("tab_") + key);
        tab->setAccessibleName(title);
        tab->setToolTip(title);
        // A title wider than 180 pixels ends in an ellipsis; the tooltip and accessible name keep
        // it whole.
        const QString shown = tab->fontMetrics().elidedText(title, Qt::ElideRight, 180);
        tab->setText(shown);
        connect(tab, &QPushButton::clicked, this,
                [this, key = key] { emit restoreRequested(key); });
        // Inserting before the stretch keeps the list's order: the first tab goes to index 0, the
        // second to index 1.
        m_tabs->insertWidget(m_tabs->count() - 1, tab);
    }
    m_minimisedBar->setVisible(!tabs.isEmpty());
    // Brings the bar above children that were added or raised since the last call.
    m_minimisedBar->raise();
}

// Hidden panels are placed as well, so they are right when next shown. In an area 700 pixels high
// the quick panel spans 16 to 136 and the bar starts at 660.
void WorkArea::place() {
    m_quickPanel->setGeometry(0, 16, width(), m_quickPanel->height());
    m_notice->setGeometry(rect());
    m_minimisedBar->setGeometry(0, height() - 40, width(), 40);
}

void WorkArea::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

void WorkArea::paintEvent(QPaintEvent* event) {
    // Drawn once per size: scaling the picture smoothly on every repaint cost
    // each window that opened over it more than the window itself.
    const qreal ratio = devicePixelRatioF();
    // A new backdrop is null and has no size, so the first paint of a non-empty area builds it.
    if (m_backdrop.deviceIndependentSize() != QSizeF(size()) ||
        m_backdrop.devicePixelRatio() != ratio) {
        // Allocated in device pixels: an area of 1000 by 600 at ratio 2 needs 2000 by 1200.
        // Setting the ratio next lets the drawing below use the widget's own coordinates.
        m_backdrop = QPixmap(size() * ratio);
        m_backdrop.setDevicePixelRatio(ratio);
        m_backdrop.fill(QColor(0xee, 0xf2, 0xf6));
        if (!m_background.isNull()) {
            // Cover the area, keeping the picture's proportions.
            const QSize scaled = m_background.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
            // Centres the enlarged picture, so the overhang is cut equally on both sides. A
            // picture of 1600 by 900 in an area of 1000 by 800 scales to 1422 by 800 and starts at
            // x = -211, y = 0.
            const QRect target((width() - scaled.width()) / 2, (height() - scaled.height()) / 2,
                               scaled.width(), scaled.height());
            QPainter backdrop(&m_backdrop);
            backdrop.setRenderHint(QPainter::SmoothPixmapTransform);
            backdrop.drawPixmap(target, m_background);
        }
    }
    const QRect area = event->rect();
    QPainter painter(this);
    // Copies only the exposed part. The source rectangle counts in the pixmap's device pixels,
    // hence the factor: at ratio 2, a 200 by 100 area at (100, 50) is read as 400 by 200 from
    // (200, 100).
    painter.drawPixmap(area.topLeft(), m_backdrop,
                       QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio));
}

} // namespace orvanta

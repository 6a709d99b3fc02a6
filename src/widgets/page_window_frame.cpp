/*
 * Wraps a page in a frame with a title bar, and handles its look, dragging and Tab order. The
 * frame neither moves nor closes itself: it emits signals carrying its key and leaves the response
 * to whoever is connected. setActive switches between the active and the dimmed state, and
 * paintEvent draws from the same m_active flag. Mouse events on the title bar and its label arrive
 * through eventFilter.
 */
#include "widgets/page_window_frame.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvanta {

namespace {
QToolButton* titleButton(const QString& text, const QString& tip, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setAutoRaise(true);
    button->setFixedSize(26, 24);
    // Clicking a title button leaves the focus in the page, and the Tab walk passes these buttons
    // over.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}
} // namespace

// Members are initialised in the order they are declared, so m_titleBar has to be declared before
// the label and the two buttons that take it as their parent.
PageWindowFrame::PageWindowFrame(const QString& key, const QString& title, QWidget* page,
                                 QWidget* parent)
    : QFrame(parent), m_key(key), m_page(page), m_titleBar(new QWidget(this)),
      m_title(new QLabel(title, m_titleBar)),
      m_minimise(titleButton(QStringLiteral("—"), QStringLiteral("Minimise window"), m_titleBar)),
      m_close(titleButton(QStringLiteral("✕"), QStringLiteral("Close window"), m_titleBar)) {
    setObjectName(QStringLiteral("pageWindow_") + key);
    setAccessibleName(title);
    setFrameShape(QFrame::NoFrame);

    m_titleBar->setObjectName(QStringLiteral("titleBar"));
    m_titleBar->setFixedHeight(30);
    m_titleBar->setCursor(Qt::SizeAllCursor);
    m_title->setObjectName(QStringLiteral("windowTitle"));
    QFont titleFont = m_title->font();
    titleFont.setWeight(QFont::DemiBold);
    m_title->setFont(titleFont);
    auto* bar = new QHBoxLayout(m_titleBar);
    bar->setContentsMargins(10, 0, 4, 0);
    bar->setSpacing(2);
    bar->addWidget(m_title, 1);
    bar->addWidget(m_minimise);
    bar->addWidget(m_close);

    auto* layout = new QVBoxLayout(this);
    // The 2 pixel margin leaves room for the active window's border, which is 2 wide and would
    // otherwise lie under the page.
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(0);
    layout->addWidget(m_titleBar);
    // Adding the page to the layout makes it a child of the frame, which the ancestor checks of
    // the Tab walk rely on.
    layout->addWidget(page, 1);

    m_titleBar->installEventFilter(this);
    m_title->installEventFilter(this);
    connect(m_close, &QToolButton::clicked, this, [this] { emit closeRequested(m_key); });
    connect(m_minimise, &QToolButton::clicked, this, [this] { emit minimiseRequested(m_key); });
}

void PageWindowFrame::setActive(bool active, bool canMinimise) {
    // Repeated calls with the same state stop here, so an inactive frame doesn't get a new opacity
    // effect each time. m_styled lets a first call through even if its values match the initial
    // ones.
    if (m_styled && active == m_active && canMinimise == m_canMinimise)
        return;
    m_styled = true;
    m_canMinimise = canMinimise;
    m_active = active;
    m_minimise->setVisible(active && canMinimise);
    m_close->setEnabled(active);
    QFont font = m_title->font();
    font.setItalic(!active);
    m_title->setFont(font);
    QPalette titleColours = m_title->palette();
    titleColours.setColor(QPalette::WindowText,
                          active ? QColor(0x1f, 0x2d, 0x3a) : QColor(0x60, 0x7d, 0x8b));
    m_title->setPalette(titleColours);
    // An inactive frame and everything in it let the mouse through to what lies behind, so its
    // title bar emits no pressed or draggedBy.
    setAttribute(Qt::WA_TransparentForMouseEvents, !active);
    // Painted here rather than styled: a style sheet set on the frame restyles
    // every control of the screen inside it each time a window is brought forward.
    update();
    // No shadow on the active window: an effect re-renders the whole screen on
    // every change, too slow for a billing screen under a scanner.
    if (active) {
        setGraphicsEffect(nullptr);
    } else {
        auto* opacity = new QGraphicsOpacityEffect(this);
        opacity->setOpacity(0.7);
        // The widget owns its effect: setting another one, or null as above, deletes the one
        // before.
        setGraphicsEffect(opacity);
    }
}

// Tab pressed in a control of the page climbs through the parents to this method, which keeps the
// focus inside the frame. If the focus is elsewhere, the walk starts from the frame itself.
bool PageWindowFrame::focusNextPrevChild(bool next) {
    QWidget* from = QApplication::focusWidget();
    if (!from || !isAncestorOf(from))
        from = this;
    // The window's controls keep their order in the window's focus chain;
    // walking it from the focused one finds the next of ours, wrapping round.
    QWidget* candidate = from;
    do {
        candidate = next ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
        if (!candidate)
            break;
        // The policy test needs the whole TabFocus bit, so StrongFocus passes and ClickFocus does
        // not. A control with a focus proxy is skipped because the focus would land on its proxy,
        // which has its own place in the chain.
        if (candidate != from && isAncestorOf(candidate) && candidate->window() == window() &&
            (candidate->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !candidate->focusProxy() &&
            candidate->isVisible() && candidate->isEnabled()) {
            candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    } while (candidate != from);
    return true; // nothing else here takes the focus: it stays put
}

bool PageWindowFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_titleBar && watched != m_title)
        return QFrame::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            emit pressed(m_key);
            m_dragging = true;
            // Global coordinates are used because the title bar may move under the pointer during
            // the drag, which would shift local ones.
            m_dragFrom = mouse->globalPosition();
        }
        break;
    }
    case QEvent::MouseMove:
        if (m_dragging) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const QPointF now = mouse->globalPosition();
            // Each signal carries only the step since the last move: a press at x 100 followed by
            // moves to 104 and 110 sends 4, then 6.
            emit draggedBy(m_key, now - m_dragFrom);
            m_dragFrom = now;
        }
        break;
    case QEvent::MouseButtonRelease:
        m_dragging = false;
        break;
    default:
        break;
    }
    // The events are only watched, not consumed, so the title bar and label still receive them.
    return QFrame::eventFilter(watched, event);
}

void PageWindowFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal border = m_active ? 2.0 : 1.0;
    const QRectF outline =
        QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    QPainterPath shape;
    shape.addRoundedRect(outline, 6, 6);
    painter.fillPath(shape, Qt::white);
    painter.save();
    // The clip gives the title band the frame's rounded top corners. It is lifted before the
    // border is drawn, or the outer half of the stroke would be cut away.
    painter.setClipPath(shape);
    // QRect::bottom() is the last row inside the rectangle, hence the 1 added: a bar at y 2 and 30
    // high ends at row 31, and the band is 32 high.
    painter.fillRect(QRectF(0, 0, width(), m_titleBar->geometry().bottom() + 1),
                     m_active ? QColor(0xe3, 0xed, 0xf7) : QColor(0xf2, 0xf4, 0xf6));
    painter.restore();
    painter.setPen(QPen(m_active ? QColor(0x1f, 0x4e, 0x79) : QColor(0xb0, 0xbe, 0xc5), border));
    painter.drawPath(shape);
}

} // namespace orvanta

#include "widgets/product_scan_field.h"

#include "billing/product_catalogue.h"
#include "widgets/unsaved_typing.h"

#include <QKeyEvent>
#include <QListWidget>

#include <algorithm>

namespace orvanta {

namespace {
constexpr int kShownSuggestions = 50;
} // namespace

ProductScanField::ProductScanField(QWidget* host, QWidget* parent)
    : QLineEdit(parent), m_host(host), m_list(new QListWidget(host)) {
    setObjectName(QStringLiteral("scanField"));
    setAccessibleName(QStringLiteral("Scan/Search"));
    markTransientInput(this);
    setMinimumHeight(40);
    m_list->setObjectName(QStringLiteral("suggestions"));
    m_list->setAccessibleName(QStringLiteral("Suggestions"));
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setMaximumHeight(200);
    m_list->setStyleSheet(QStringLiteral("QListWidget { border: 1px solid #90a4ae; }"));
    m_list->hide();
    m_timer.setSingleShot(true);
    m_timer.setInterval(300);
    connect(&m_timer, &QTimer::timeout, this, &ProductScanField::showSuggestions);
    connect(this, &QLineEdit::textEdited, this, [this] { m_timer.start(); });
    connect(m_list, &QListWidget::itemClicked, this, &ProductScanField::take);
}

void ProductScanField::showSuggestions() {
    m_list->clear();
    m_shown.clear();
    const QString typed = text().trimmed();
    if (typed.isEmpty() || !hasFocus()) {
        m_list->hide();
        return;
    }
    if (!m_refusal.isEmpty() || !m_catalogue) {
        m_list->addItem(m_refusal);
    } else {
        m_shown = m_catalogue->suggestions(typed, kShownSuggestions);
        for (int i = 0; i < m_shown.size(); ++i) {
            const DbRow& row = m_shown[i];
            const QString barcode = row.value(QStringLiteral("barCodeNumber")).toString();
            const QVariant price = row.value(m_priceColumn);
            auto* item = new QListWidgetItem(
                QStringLiteral("%1    %2    ₹%3")
                    .arg(row.value(QStringLiteral("productName")).toString(),
                         barcode.isEmpty() ? QStringLiteral("No Barcode") : barcode,
                         price.isNull() ? QStringLiteral("0.00") : price.toString()));
            item->setData(Qt::UserRole, i);
            m_list->addItem(item);
        }
        if (m_shown.isEmpty())
            m_list->addItem(QStringLiteral("No products found"));
    }
    const QPoint top = mapTo(m_host, QPoint(0, 0));
    const int height = std::min(200, m_list->sizeHintForRow(0) * m_list->count() + 6);
    m_list->setGeometry(top.x(), top.y() - height, width(), height);
    m_list->setCurrentRow(-1);
    m_list->show();
    m_list->raise();
}

void ProductScanField::take(QListWidgetItem* item) {
    const QVariant row = item ? item->data(Qt::UserRole) : QVariant();
    m_list->hide();
    if (!row.isValid() || row.toInt() >= m_shown.size())
        return;
    const DbRow chosen = m_shown[row.toInt()];
    clear();
    emit productChosen(chosen);
}

bool ProductScanField::event(QEvent* event) {
    // Escape closes an open suggestion list before it may close the screen.
    if (event->type() == QEvent::ShortcutOverride && m_list->isVisible() &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        event->accept();
        return true;
    }
    return QLineEdit::event(event);
}

void ProductScanField::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (m_list->isVisible()) {
        if (key == Qt::Key_Down || key == Qt::Key_Up) {
            const int step = key == Qt::Key_Down ? 1 : -1;
            m_list->setCurrentRow(std::clamp(m_list->currentRow() + step, 0, m_list->count() - 1));
            return;
        }
        if (key == Qt::Key_Escape) {
            m_list->hide();
            return;
        }
        // Enter takes a suggestion only after the arrows chose one.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_list->currentItem() &&
            m_list->currentItem()->data(Qt::UserRole).isValid()) {
            take(m_list->currentItem());
            return;
        }
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // A scan never waits for the suggestions.
        m_timer.stop();
        m_list->hide();
        emit scanned(text().trimmed());
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void ProductScanField::focusOutEvent(QFocusEvent* event) {
    // A click on a suggestion arrives after the focus has gone; leave the list to it.
    if (!m_list->underMouse())
        m_list->hide();
    QLineEdit::focusOutEvent(event);
}

} // namespace orvanta

/*
 * Offers products for the typed text and turns a pick or a plain Enter into a signal. showChoices
 * rebuilds the list and m_shown together, and each product line carries its index into m_shown.
 * isChoice uses that index to tell products from notices, and take uses it to find the row to
 * emit. Enter without a choice emits the trimmed text instead.
 */
#include "widgets/product_scan_field.h"

#include "billing/product_catalogue.h"

#include <QListWidget>

#include <algorithm>

namespace orvanta {

namespace {
constexpr int kShownSuggestions = 50;
} // namespace

ProductScanField::ProductScanField(QWidget* host, QWidget* parent) : SuggestionField(host, parent) {
    setObjectName(QStringLiteral("scanField"));
    setAccessibleName(QStringLiteral("Scan/Search"));
    setMinimumHeight(40);
    QListWidget* list = choiceList();
    list->setObjectName(QStringLiteral("suggestions"));
    list->setAccessibleName(QStringLiteral("Suggestions"));
    list->setMaximumHeight(200);
}

void ProductScanField::showChoices() {
    QListWidget* list = choiceList();
    list->clear();
    m_shown.clear();
    const QString typed = text().trimmed();
    if (typed.isEmpty() || !hasFocus()) {
        list->hide();
        return;
    }
    // The refusal line gets no UserRole data, so isChoice answers false for it and take emits
    // nothing.
    if (!m_refusal.isEmpty() || !m_catalogue) {
        list->addItem(m_refusal);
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
            list->addItem(item);
        }
        if (m_shown.isEmpty())
            list->addItem(QStringLiteral("No products found"));
    }
    const QPoint top = mapTo(host(), QPoint(0, 0));
    // The first line's height stands for all of them. With 24-pixel lines, 3 give 78 and 10 would
    // give 246, cut to 200.
    const int height = std::min(200, list->sizeHintForRow(0) * list->count() + 6);
    list->setGeometry(top.x(), top.y() - height, width(), height);
    // No line starts as the current one, so nothing is preselected.
    list->setCurrentRow(-1);
    list->show();
    list->raise();
}

bool ProductScanField::isChoice(const QListWidgetItem* item) const {
    return item->data(Qt::UserRole).isValid();
}

void ProductScanField::take(QListWidgetItem* item) {
    const QVariant row = item ? item->data(Qt::UserRole) : QVariant();
    choiceList()->hide();
    if (!row.isValid() || row.toInt() >= m_shown.size())
        return;
    // Taken as a copy before clear() changes the text, because showChoices empties m_shown
    // whenever it runs.
    const DbRow chosen = m_shown[row.toInt()];
    clear();
    emit productChosen(chosen);
}

void ProductScanField::enterWithoutChoice(QKeyEvent*) {
    emit scanned(text().trimmed());
}

} // namespace orvanta

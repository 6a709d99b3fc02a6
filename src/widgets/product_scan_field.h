#pragma once

#include "db/db_row.h"

#include <QLineEdit>
#include <QTimer>

class QListWidget;
class QListWidgetItem;

namespace orvanta {

class ProductCatalogue;

// The scan/search field of an entry screen. Enter is always a scan (a
// scanner types the code and Enter); suggestions appear 300 ms after the last
// key, and a suggestion is taken with a click, or with the arrows and then Enter.
class ProductScanField : public QLineEdit {
    Q_OBJECT
public:
    // The suggestion list is drawn on `host` (the screen), above the field.
    explicit ProductScanField(QWidget* host, QWidget* parent = nullptr);

    // None: every look-up answers nothing.
    void setCatalogue(const ProductCatalogue* catalogue) { m_catalogue = catalogue; }
    // The price a suggestion shows ("sellingPrice" or "purchasePrice").
    void setPriceColumn(const QString& column) { m_priceColumn = column; }
    // Without a party the suggestions show `refusal` instead of products.
    void setRefusal(const QString& refusal) { m_refusal = refusal; }
    QListWidget* suggestionList() const { return m_list; }

signals:
    void scanned(const QString& code);
    void productChosen(const DbRow& row);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showSuggestions();
    void take(QListWidgetItem* item);

    QWidget* m_host;
    const ProductCatalogue* m_catalogue = nullptr;
    QString m_priceColumn = QStringLiteral("sellingPrice");
    QString m_refusal;
    QTimer m_timer;
    QListWidget* m_list;
    DbRows m_shown;
};

} // namespace orvanta

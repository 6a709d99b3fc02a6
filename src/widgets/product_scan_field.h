#pragma once

#include "db/db_row.h"
#include "widgets/suggestion_field.h"

namespace orvanta {

class ProductCatalogue;

// The scan/search field of an entry screen. Enter is always a scan (a
// scanner types the code and Enter); suggestions appear 300 ms after the last
// key, and a suggestion is taken with a click, or with the arrows and then Enter.
class ProductScanField : public SuggestionField {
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
    QListWidget* suggestionList() const { return choiceList(); }

signals:
    void scanned(const QString& code);
    void productChosen(const DbRow& row);

protected:
    void showChoices() override;
    bool isChoice(const QListWidgetItem* item) const override;
    void take(QListWidgetItem* item) override;
    // Enter is a scan: a scanner types the code and Enter.
    void enterWithoutChoice(QKeyEvent* event) override;

private:
    const ProductCatalogue* m_catalogue = nullptr;
    QString m_priceColumn = QStringLiteral("sellingPrice");
    QString m_refusal;
    DbRows m_shown;
};

} // namespace orvanta

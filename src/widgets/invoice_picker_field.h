#pragma once

#include "widgets/picker_field.h"

#include <functional>

namespace orvanta {

struct PartyInvoice;

// The field of a return screen that picks the invoice the goods come back
// against: the party's newest invoices with their date and amount, "Show more
// invoices" at a page's foot. Enter alone leaves the typed text to the screen
// (editingFinished).
class InvoicePickerField : public PickerField {
    Q_OBJECT
public:
    // A page of invoices matching the text, skipping `offset`.
    using Search = std::function<QList<PartyInvoice>(const QString& text, int limit, int offset)>;

    // The list is drawn on `host` (the screen), below the field, and read out
    // as `listName` ("Sales invoices").
    InvoicePickerField(QWidget* host, const QString& listName, QWidget* parent = nullptr);

    void setSearch(const Search& search);
    QListWidget* invoiceList() const { return choiceList(); }

signals:
    void invoiceChosen(const QString& number);
};

} // namespace orvanta

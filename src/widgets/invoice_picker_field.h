#pragma once

#include "widgets/suggestion_field.h"

#include <functional>

namespace orvanta {

struct PartyInvoice;

// The field of a return screen that picks the invoice the goods come back
// against. Entering it (focus or click, even empty) lists the party's newest
// invoices with their date and amount; typing narrows the list 300 ms after the
// last key, a page at a time with "Show more invoices" at its foot. A click, or
// the arrows and Enter, takes one; Enter alone leaves the typed text to the
// screen (editingFinished).
class InvoicePickerField : public SuggestionField {
    Q_OBJECT
public:
    // A page of invoices matching the text, skipping `offset`.
    using Search = std::function<QList<PartyInvoice>(const QString& text, int limit, int offset)>;

    // The list is drawn on `host` (the screen), below the field, and read out
    // as `listName` ("Sales invoices").
    InvoicePickerField(QWidget* host, const QString& listName, QWidget* parent = nullptr);

    void setSearch(Search search) { m_search = std::move(search); }
    // Shown in place of invoices while there is no party.
    void setRefusal(const QString& refusal) { m_refusal = refusal; }
    QListWidget* invoiceList() const { return choiceList(); }
    static constexpr int kPage = 50;

signals:
    void invoiceChosen(const QString& number);

protected:
    void showChoices() override;
    bool isChoice(const QListWidgetItem* item) const override;
    void take(QListWidgetItem* item) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void showMore();
    void addNote(const QString& note);
    void append(const QList<PartyInvoice>& invoices);
    void place();

    Search m_search;
    QString m_refusal;
    QString m_listed; // the text the list was read for
    int m_read = 0;   // invoices read for it so far
};

} // namespace orvanta

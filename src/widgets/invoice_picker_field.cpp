/*
 * Turns invoice search results into rows for the base picker and reports the picked row by invoice
 * number. setSearch wraps the caller's search in a function that formats each result, and the base
 * class's chosen signal is passed on as invoiceChosen.
 */
#include "widgets/invoice_picker_field.h"

#include "billing/returnable_lines.h"

#include <QListWidget>
#include <QTimer>

namespace orvanta {

InvoicePickerField::InvoicePickerField(QWidget* host, const QString& listName, QWidget* parent)
    : PickerField(host, listName, QStringLiteral("Show more invoices"), parent) {
    choiceList()->setObjectName(QStringLiteral("invoiceSuggestions"));
    delay()->setObjectName(QStringLiteral("invoiceSearchDebounce"));
    connect(this, &PickerField::chosen, this,
            [this](const QVariant&, const QString& number) { emit invoiceChosen(number); });
}

void InvoicePickerField::setSearch(const Search& search) {
    // The search is captured by value, so the wrapper doesn't depend on the caller's object
    // staying alive.
    PickerField::setSearch([search](const QString& text, int limit, int offset) {
        QList<Choice> choices;
        for (const PartyInvoice& invoice : search(text, limit, offset)) {
            const QString amount = QStringLiteral("₹") + QString::number(invoice.amount, 'f', 2);
            const QString date = invoice.date.isEmpty() ? QStringLiteral("no date") : invoice.date;
            // The three-argument arg() fills all places in one pass, so a "%1" inside an invoice
            // number stays as typed. Number S-12 with no date and amount 50 reads "S-12    no date
            // ₹50.00".
            choices.append(
                {invoice.number, QStringLiteral("%1    %2    %3").arg(invoice.number, date, amount),
                 QStringLiteral("%1, %2, %3").arg(invoice.number, date, amount), invoice.number});
        }
        return choices;
    });
}

} // namespace orvanta

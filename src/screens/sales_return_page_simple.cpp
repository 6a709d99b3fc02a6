/*
 * Runs a sales return screen on top of ReturnEntryScreen and adds receipt printing for a saved
 * return. The constructor builds the screen, adds the button and its F8 shortcut, and selects a
 * starting customer. The controller's saved state decides when printing is possible, both for the
 * button and for the shortcut. Clearing a return selects the starting customer again.
 */
#include "screens/sales_return_page_simple.h"

#include "db/db_error.h"
#include "db/db_helper.h"
#include "documents/receipt_output.h"
#include "widgets/bill_totals_panel.h"
#include "widgets/receipt_actions.h"

#include <QPushButton>
#include <QShortcut>

namespace orvanta {

SalesReturnPageSimple::SalesReturnPageSimple(DBHelper& db, const QString& userName, qint64 userId,
                                             std::function<void()> close, QWidget* parent)
    : ReturnEntryScreen(db, InvoiceKind::SalesReturn, userName, userId, std::move(close),
                        {QStringLiteral("Customer"), QStringLiteral("Select customer first"),
                         QStringLiteral("Please select a customer first"),
                         QStringLiteral("Sales Summary"), QStringLiteral("Select Product")},
                        QStringLiteral("Sales Invoice"), parent) {
    setObjectName(QStringLiteral("salesReturnPage"));
    m_userName = userName;
    build();
    m_receipts = new ReceiptActions(this, messageBar());
    m_printReceipt = totalsPanel()->addButton(QStringLiteral("Print Receipt (F8)"),
                                              QStringLiteral("printReceiptButton"));
    connect(m_printReceipt, &QPushButton::clicked, this, &SalesReturnPageSimple::printReceipt);
    auto* key = new QShortcut(QKeySequence(Qt::Key_F8), this);
    key->setContext(Qt::WidgetWithChildrenShortcut);
    connect(key, &QShortcut::activated, this, &SalesReturnPageSimple::printReceipt);
    selectDefaultCustomer();
}

// Each render brings the button back in line with the saved state, so no other place has to switch
// it.
void SalesReturnPageSimple::rendered() {
    ReturnEntryScreen::rendered();
    // The pointer starts as null and is set after build(), so a render during build() finds no
    // button yet.
    if (m_printReceipt)
        m_printReceipt->setEnabled(controller().isSaved());
}

void SalesReturnPageSimple::printReceipt() {
    // F8 gets here even while the button is disabled.
    if (!controller().isSaved())
        return;
    try {
        ReceiptExtras extras;
        extras.salesman = m_userName;
        // The receipt is built anew from documentSource() on each press; nothing is kept between
        // prints.
        m_receipts->print(
            receiptJobFor(buildBillDocument(db(), InvoiceKind::SalesReturn, documentSource()),
                          extras, false),
            true);
    } catch (const std::exception& e) {
        showMessage(QStringLiteral("Receipt not printed: ") + errorText(e), 4000);
    }
    focusScanSoon();
}

void SalesReturnPageSimple::selectDefaultCustomer() {
    chooseParty(walkInCustomerOrFirst());
    render();
}

void SalesReturnPageSimple::billCleared(const QList<QVariant>& returned) {
    Q_UNUSED(returned);
    selectDefaultCustomer();
}

} // namespace orvanta

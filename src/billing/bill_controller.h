#pragma once

#include "billing/bill_model.h"
#include "billing/payment_method.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace orvanta {

class DBHelper;

// What an entry screen keeps besides its lines: the party and its lock, the
// previewed and the saved number, the picked date, the saved flag, the flat
// discount, the comments and the payment method; and the three actions that
// write (save, pay) or reset (a new bill). No widgets: a screen renders it.
class BillController {
public:
    // The answer of an action: whether it went through and the message to show
    // (empty: nothing to show).
    BillController(DBHelper& db, InvoiceKind kind, const QString& userName, qint64 userId,
                   StockLookup cap = {});
    // The bill model points at this controller's returnable lines.
    BillController(const BillController&) = delete;
    BillController& operator=(const BillController&) = delete;

    InvoiceKind kind() const { return m_bill.rules().kind; }
    BillModel& bill() { return m_bill; }
    const BillModel& bill() const { return m_bill; }

    // The party (customer or supplier) may change only while the bill has no
    // lines, so a bill is never saved under a party its lines were not chosen for.
    QVariant partyId() const { return m_partyId; }
    bool hasParty() const { return !m_partyId.isNull(); }
    bool partySelectable() const { return m_bill.isEmpty(); }
    // False (and nothing changes) while the bill has lines.
    bool choosePartyId(const QVariant& partyId);

    // Returns: the party's invoice the goods come back against. The typed text
    // counts only when it equals one of the party's invoice numbers; empty text
    // chooses none. Like the party, it changes only while the bill is empty
    // (false, nothing changed, otherwise). Choosing another party clears it.
    bool chooseOriginInvoice(const QString& typed);
    QString originInvoiceId() const { return m_returnable.invoiceId(); }
    // The chosen invoice's lines and what is left to return of each.
    const ReturnableLines& returnable() const { return m_returnable; }
    // A page of the party's invoices that goods can be returned against, newest
    // first, narrowed by number, date or amount (ReturnableLines::invoicesOf).
    QList<PartyInvoice> partyInvoices(const QString& text, int limit, int offset = 0) const;

    // The number shown in the head: the preview until saved, then the saved one.
    QString invoiceNumber() const { return m_number; }
    QString savedInvoiceId() const { return m_isSaved ? m_number : QString(); }
    bool isSaved() const { return m_isSaved; }

    QDate pickedDate() const { return m_pickedDate; }
    void setPickedDate(QDate date) { m_pickedDate = date; }
    // The saved invoice's date-time once saved; before that the picked date
    // with the time of the screen's opening.
    QDateTime billDate() const { return m_billDate; }

    PaymentMethod paymentMethod() const { return m_paymentMethod; }
    void setPaymentMethod(PaymentMethod method) { m_paymentMethod = method; }

    void setFlatDiscountText(const QString& text) { m_flatDiscountText = text; }
    QString flatDiscountText() const { return m_flatDiscountText; }
    double flatDiscount() const { return BillModel::flatDiscountOf(m_flatDiscountText); }
    // Why the typed flat discount cannot be used ("1a0", "-5"), or an empty text.
    QString flatDiscountRefusal() const;
    // The flat discount the invoice was saved with once saved (one typed
    // afterwards changes nothing), the typed one before: what its document shows.
    double documentFlatDiscount() const { return m_isSaved ? m_savedFlat : flatDiscount(); }
    // The shown total ("Total Amount", "BILL AMOUNT") and the amount paid.
    double totalAmount() const { return m_bill.total(flatDiscount()); }

    void setComments(const QString& comments) { m_comments = comments; }
    QString comments() const { return m_comments; }

    // Writes the whole invoice or nothing. Dated with the picked date and the
    // time of saving. Answers the words to show; an unworded failure (nothing
    // to save) shows nothing.
    Result<QString> save();
    // One payment of the saved invoice's worth (a flat discount typed after
    // saving changes nothing) and the invoice's status "paid", together or not
    // at all; a paid bill starts a new one.
    Result<QString> pay();
    // Empties the bill; the picked date and the payment method stay.
    void newBill();

private:
    QString refusalBeforeSaving() const;
    QString returnRefusal() const;
    void previewNumber();
    // The bill's place of supply from the shop and the chosen party.
    void placeSupply();

    DBHelper& m_db;
    QString m_userName;
    qint64 m_userId;
    BillModel m_bill;
    QVariant m_partyId;
    ReturnableLines m_returnable;
    QString m_originTyped; // the invoice text as typed, chosen or not
    QString m_number;
    bool m_isSaved = false;
    QDate m_pickedDate;
    QDateTime m_billDate;
    PaymentMethod m_paymentMethod = PaymentMethod::Cash;
    QString m_flatDiscountText = QStringLiteral("0.00");
    QString m_comments;
    double m_savedAmount = 0.0; // what the saved invoice is worth, paid by pay()
    double m_savedFlat = 0.0;   // the flat discount it was saved with
};

// The words a save or a payment shows, done or not.
inline QString shownText(const Result<QString>& outcome) {
    return outcome ? *outcome : outcome.error().what;
}

} // namespace orvanta

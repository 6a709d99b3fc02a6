/*
 * Carries one bill from choosing the party to payment. Choosing a party or an origin invoice sets
 * the place of supply and the return limits that the bill model applies to lines added later,
 * which is why both are locked once lines exist. save checks the entries, turns the bill into a
 * draft and freezes its number and worth; pay works only on those frozen values and then starts a
 * new bill. Store errors met while choosing are written to the console, while save and pay hand
 * theirs back as a Failure.
 */
#include "billing/bill_controller.h"

#include "billing/invoice_payments.h"

#include "db/db_error.h"
#include "db/db_helper.h"
#include "db/invoice_rows.h"
#include "db/transaction.h"
#include "db/transaction_operations.h"
#include "platform/clock.h"
#include "platform/console.h"

namespace orvanta {

namespace {

// The kinds whose party is a supplier; pay insists on a party for these.
bool suppliesGoods(InvoiceKind kind) {
    return kind == InvoiceKind::Purchase || kind == InvoiceKind::PurchaseReturn;
}

} // namespace

BillController::BillController(DBHelper& db, InvoiceKind kind, const QString& userName,
                               qint64 userId, StockLookup cap)
    : m_db(db), m_userName(userName), m_userId(userId), m_bill(kind, std::move(cap)) {
    m_billDate = Clock::now();
    m_pickedDate = m_billDate.date();
    // The bill gets only the address, so every later assignment to m_returnable reaches it without
    // another call.
    m_bill.setReturnable(&m_returnable);
    placeSupply();
}

void BillController::placeSupply() {
    try {
        m_bill.setSupply(SupplyPlace::of(m_db, kind(), m_partyId));
    } catch (const std::exception& e) {
        // The place stays as it was; the store's failure shows at the save.
        console(QStringLiteral("Error reading the place of supply: ") + errorText(e));
    }
}

bool BillController::choosePartyId(const QVariant& partyId) {
    if (!partySelectable())
        return false;
    // The preview is dropped only for a different party, which makes previewNumber below fetch a
    // new one. A saved number is kept, because pay finds the invoice by it.
    if (partyId != m_partyId && !m_isSaved)
        m_number.clear();
    // The limits belong to an invoice of the former party. Choosing the same party again keeps
    // them and the typed text.
    if (partyId != m_partyId) {
        m_returnable = ReturnableLines();
        m_originTyped.clear();
    }
    m_partyId = partyId;
    // Must follow the assignment above, since the place is worked out from m_partyId.
    placeSupply();
    previewNumber();
    return true;
}

bool BillController::chooseOriginInvoice(const QString& typed) {
    if (!partySelectable() || m_bill.rules().cap != QuantityCap::InvoiceQuantities)
        return false;
    // The text is kept even when it matches no invoice, because returnRefusal quotes it. The old
    // limits go first, so a mismatch or a failed load leaves no invoice chosen. The answer is true
    // in those cases too: it tells that the choice was open, not that an invoice was found.
    m_originTyped = typed.trimmed();
    m_returnable = ReturnableLines();
    try {
        if (ReturnableLines::isInvoiceOf(m_db, kind(), m_originTyped, m_partyId)) {
            const bool sales = kind() == InvoiceKind::SalesReturn;
            console((sales ? QStringLiteral("Loading products for invoice: ")
                           : QStringLiteral("Loading products for purchase invoice: ")) +
                    m_originTyped);
            if (!sales)
                console(QStringLiteral("Selected supplier ID: ") + m_partyId.toString());
            m_returnable = ReturnableLines::load(m_db, kind(), m_originTyped);
            console(
                QStringLiteral("Found %1 product IDs in invoice").arg(m_returnable.lines().size()));
        }
    } catch (const std::exception& e) {
        console((kind() == InvoiceKind::SalesReturn
                     ? QStringLiteral("Error loading products for sales invoice: ")
                     : QStringLiteral("Error loading products for invoice: ")) +
                errorText(e));
    }
    return true;
}

QList<PartyInvoice> BillController::partyInvoices(const QString& text, int limit,
                                                  int offset) const {
    return ReturnableLines::invoicesOf(m_db, kind(), m_partyId, text, limit, offset);
}

void BillController::previewNumber() {
    // A number already shown stays, and without a party there is no preview. A failed read leaves
    // the number empty and does not block the entry, since save takes the number that saveInvoice
    // answers.
    if (!m_number.isEmpty() || m_partyId.isNull())
        return;
    try {
        m_number = invoice_rows::nextNumber(m_db, kind());
    } catch (const std::exception& e) {
        console(QStringLiteral("Invoice number preview failed: ") + errorText(e));
    }
}

// Stock goods go back only against one of the party's invoices, so every
// returned unit is bounded by what that invoice holds.
QString BillController::returnRefusal() const {
    const bool sales = kind() == InvoiceKind::SalesReturn;
    if (m_partyId.isNull())
        return sales ? QStringLiteral("Please select a customer first")
                     : QStringLiteral("Please select a supplier first");
    // An empty sales return passes here without words; save then stops it with an unworded
    // failure.
    if (m_bill.isEmpty())
        return sales ? QString() : QStringLiteral("Please add at least one item to purchaseReturn");
    if (m_returnable.hasInvoice())
        return {};
    // Reached only without a chosen invoice. The first stock line refuses the whole return, while
    // a bill of nothing but non-stock lines may go through without an origin invoice.
    for (const InvoiceLine& line : m_bill.lines()) {
        if (line.nonStock)
            continue;
        const QString which = sales ? QStringLiteral("sales invoices of this customer")
                                    : QStringLiteral("purchase invoices of this supplier");
        if (!m_originTyped.isEmpty())
            return QStringLiteral("Invoice %1 is not one of the %2; choose one to return %3")
                .arg(m_originTyped, which, line.productName);
        return QStringLiteral("Choose one of the %1 to return %2").arg(which, line.productName);
    }
    return {};
}

// Blank text means no discount. The check is needed because flatDiscountOf reads unusable text as
// 0, so "1a0" would otherwise be saved as no discount at all.
QString BillController::flatDiscountRefusal() const {
    if (!m_bill.rules().flatDiscount || m_flatDiscountText.trimmed().isEmpty())
        return {};
    const std::optional<double> amount = InvoicePayments::amountOf(m_flatDiscountText);
    if (!amount || *amount < 0)
        return QStringLiteral("Flat Discount must be an amount such as 10.50");
    return {};
}

// An empty text means the bill may be saved. Returns are judged by returnRefusal alone, and of the
// other kinds only a purchase needs a party and lines here. The supplier query may throw; save
// catches that.
QString BillController::refusalBeforeSaving() const {
    if (const QString refusal = flatDiscountRefusal(); !refusal.isEmpty())
        return refusal;
    if (m_bill.rules().cap == QuantityCap::InvoiceQuantities)
        return returnRefusal();
    if (kind() != InvoiceKind::Purchase)
        return {};
    if (m_partyId.isNull())
        return QStringLiteral("Please select a supplier");
    if (m_bill.isEmpty())
        return QStringLiteral("Please add at least one item to purchase");
    // The supplier may have been deactivated while the screen was open.
    const std::optional<DbRow> supplier = m_db.queryFirst(
        QStringLiteral("SELECT activeOrNot FROM supplier WHERE supplierId = ?"), {m_partyId});
    const QVariant active = supplier ? supplier->value(QStringLiteral("activeOrNot")) : QVariant();
    // A supplier whose activeOrNot is null counts as active. A missing row or any other text than
    // exactly "Active" refuses.
    if (!supplier || (!active.isNull() && active.toString() != QLatin1String("Active")))
        return QStringLiteral("This supplier is no longer active; choose another supplier");
    return {};
}

// Refusals come first, then the empty bill, then the write. The controller's own state changes
// only after saveInvoice succeeds, so a failed save leaves the bill open for another try.
Result<QString> BillController::save() {
    if (m_isSaved)
        return std::unexpected(Failure::unworded(QStringLiteral("The bill is already saved")));
    const BillRules& rules = BillRules::of(kind());
    try {
        if (const QString refusal = refusalBeforeSaving(); !refusal.isEmpty())
            return std::unexpected(Failure::refused(refusal));
    } catch (const std::exception& e) {
        const QString text = rules.saveError + errorText(e);
        console(text);
        return std::unexpected(Failure{Failure::ofSave(e).kind, text, errorText(e)});
    }
    if (m_bill.isEmpty())
        return std::unexpected(Failure::unworded(QStringLiteral("The bill is empty")));
    // The draft and m_billDate share this one value, so the shown date-time equals the one sent to
    // the store.
    const QDateTime when(m_pickedDate, Clock::now().time());
    InvoiceDraft draft = m_bill.draft(DBHelper::formatDateTime(when), m_partyId,
                                      m_comments.isEmpty() ? QVariant() : QVariant(m_comments),
                                      m_userId, m_userName, flatDiscount());
    if (m_returnable.hasInvoice())
        draft.originInvoiceId = m_returnable.invoiceId();
    const Result<QString> saved = saveInvoice(m_db, draft);
    if (!saved && saved.error().kind == Failure::Kind::Refused) {
        // Another return may have taken some back meanwhile: show the fresh limits.
        try {
            // load may throw before the assignment happens; the old limits then stay, and the
            // caller still gets the refusal itself.
            if (m_returnable.hasInvoice())
                m_returnable = ReturnableLines::load(m_db, kind(), m_returnable.invoiceId());
        } catch (const std::exception&) {
        }
        return saved;
    }
    if (!saved) {
        const QString text = rules.saveError + saved.error().what;
        console(text);
        return std::unexpected(Failure{saved.error().kind, text, saved.error().cause});
    }
    m_isSaved = true;
    // Taken at the moment of saving, so a discount typed later cannot change what pay records.
    m_savedAmount = totalAmount();
    m_savedFlat = m_bill.rules().flatDiscount ? flatDiscount() : 0.0;
    m_billDate = when;
    m_number = *saved;
    return rules.savedText.arg(*saved);
}

// A failure leaves m_isSaved set, so the same invoice can be paid again without saving it anew.
Result<QString> BillController::pay() {
    if (!m_isSaved)
        return std::unexpected(Failure::unworded(QStringLiteral("The bill is not saved")));
    if (suppliesGoods(kind()) && m_partyId.isNull())
        return std::unexpected(Failure::refused(QStringLiteral("Please select a supplier first")));
    const BillRules& rules = BillRules::of(kind());
    try {
        // Both writes happen before the one commit. Throwing when either answers false leaves the
        // block without committing, so a payment is not kept beside an invoice whose status did
        // not change.
        Transaction transaction(m_db);
        if (!PaymentOperations(m_db).insertPayment(rules.paymentFlag, m_number, DBHelper::nowText(),
                                                   paymentMethodText(m_paymentMethod),
                                                   rules.paymentStatus, m_savedAmount))
            throw DbError(QStringLiteral("Exception: Failed to insert payment record"));
        if (!InvoiceOperations(m_db, kind()).updateStatus(m_number, QStringLiteral("paid")))
            throw DbError(QStringLiteral("Exception: ") + rules.statusFailure);
        transaction.commit();
    } catch (const std::exception& e) {
        return std::unexpected(Failure{Failure::ofSave(e).kind,
                                       QStringLiteral("Payment failed: ") + errorText(e),
                                       errorText(e)});
    }
    // Clears m_number and the saved flag, so it must wait until the payment is committed.
    newBill();
    return QStringLiteral("Payment processed successfully");
}

void BillController::newBill() {
    m_bill.clear();
    m_partyId = QVariant();
    m_returnable = ReturnableLines();
    m_originTyped.clear();
    m_number.clear();
    m_isSaved = false;
    m_comments.clear();
    m_flatDiscountText = QStringLiteral("0.00");
    // Comes after the party is cleared, so the next bill does not start with the former party's
    // place of supply.
    placeSupply();
}

} // namespace orvanta

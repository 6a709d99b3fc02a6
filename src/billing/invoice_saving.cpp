#include "billing/invoice_saving.h"

#include "billing/bill_model.h"
#include "billing/invoice_payments.h"
#include "billing/returnable_lines.h"

#include "db/db_error.h"
#include "db/db_helper.h"
#include "db/invoice_rows.h"
#include "db/product_operations.h"
#include "db/transaction.h"
#include "db/transaction_operations.h"
#include "platform/console.h"

#include <QHash>
#include <QLocale>

namespace orvanta {

namespace {

// A refusal of the saving sequence itself, shown as "Exception: " and its message.
class SaveRefusal : public DbError {
public:
    using DbError::DbError;
};

// A bill the rules refuse; its message is shown as it stands.
class RuleRefusal : public DbError {
public:
    using DbError::DbError;
};

const QString kMasterFailure[] = {
    QStringLiteral("Failed to insert sales master"),
    QStringLiteral("Failed to insert purchase master record"),
    QStringLiteral("Failed to insert salesReturn master"),
    QStringLiteral("Failed to insert purchaseReturn master record"),
};

QVariant unitOf(const SavingLine& line) {
    return line.uom.isNull() || line.uom.toString().isEmpty() ? QVariant(QStringLiteral("pcs"))
                                                              : line.uom;
}

Record masterRecord(const InvoiceDraft& draft, const QString& number) {
    const InvoiceKindInfo& k = invoiceKindInfo(draft.kind);
    Record r;
    r.insert(k.idColumn, number);
    r.insert(k.dateColumn, draft.invoiceDate);
    r.insert(k.valueColumn, draft.value);
    r.insert(QStringLiteral("totalTaxAmount"), draft.totalTax);
    r.insert(QStringLiteral("totalDiscountAmount"), draft.totalDiscount);
    r.insert(QStringLiteral("status"), QStringLiteral("pending"));
    r.insert(k.partyColumn, draft.partyId);
    r.insert(QStringLiteral("comments"), draft.comments);
    r.insert(QStringLiteral("userId"), draft.userId);
    if (!k.originColumn.isEmpty())
        r.insert(k.originColumn, draft.originInvoiceId);
    r.insert(QStringLiteral("placeOfSupply"),
             draft.placeOfSupply.isEmpty() ? QVariant() : QVariant(draft.placeOfSupply));
    r.insert(QStringLiteral("registrationType"),
             draft.registration.isEmpty() ? QVariant() : QVariant(draft.registration));
    return r;
}

Record detailRecord(InvoiceKind kind, const QString& number, const SavingLine& line) {
    const InvoiceKindInfo& k = invoiceKindInfo(kind);
    Record r;
    r.insert(k.idColumn, number);
    r.insert(QStringLiteral("productId"), line.productId);
    r.insert(QStringLiteral("quantity"), line.quantity);
    r.insert(k.priceColumn, line.unitPrice);
    r.insert(QStringLiteral("mrp"), line.mrp);
    r.insert(QStringLiteral("uom"), unitOf(line));
    r.insert(QStringLiteral("taxId"), line.taxId);
    r.insert(QStringLiteral("taxAmount"), line.taxAmount);
    r.insert(QStringLiteral("discountId"), line.discountId);
    r.insert(QStringLiteral("discountAmount"), line.discountAmount);
    r.insert(QStringLiteral("productSupplierId"), line.productSupplierId);
    r.insert(QStringLiteral("gstRate"), line.gstRate);
    r.insert(QStringLiteral("cessRate"), line.cessRate);
    r.insert(QStringLiteral("igstAmount"), line.igstAmount);
    r.insert(QStringLiteral("cgstAmount"), line.cgstAmount);
    r.insert(QStringLiteral("sgstAmount"), line.sgstAmount);
    r.insert(QStringLiteral("cessAmount"), line.cessAmount);
    return r;
}

Record ledgerRecord(const InvoiceDraft& draft, const QString& number, const SavingLine& line) {
    const InvoiceKindInfo& k = invoiceKindInfo(draft.kind);
    Record r;
    r.insert(QStringLiteral("invoiceNumber"), number);
    r.insert(QStringLiteral("invoiceType"), k.ledgerType);
    r.insert(QStringLiteral("invoiceDate"), draft.invoiceDate);
    r.insert(QStringLiteral("productSupplierId"), line.productSupplierId);
    r.insert(QStringLiteral("productId"), line.productId);
    // In full: the default six significant digits would store 1234.5678 as 1234.57.
    r.insert(QStringLiteral("qty"),
             QString::number(line.quantity, 'g', QLocale::FloatingPointShortest));
    r.insert(QStringLiteral("uom"), unitOf(line));
    r.insert(QStringLiteral("stockStatus"), k.stockStatus);
    return r;
}

// Every kind moves the stock of the line's product-supplier link, creating its
// record when the link has none. The move is one conditional statement: of two
// tills selling the last unit, the second finds it gone and is refused.
void moveStock(DBHelper& db, const InvoiceDraft& draft, const SavingLine& line) {
    const bool guarded = draft.kind == InvoiceKind::PurchaseReturn && !line.nonStock;
    if (draft.kind == InvoiceKind::Sales && line.nonStock) {
        console(QStringLiteral("Skipping inventory check for non-stock item: ") + line.productName);
        return;
    }
    const double move = invoiceKindInfo(draft.kind).stockDirection * line.quantity;
    const bool mustCover = draft.kind == InvoiceKind::Sales || guarded;
    const QString link = line.productSupplierId.toString();
    // Only the columns that change: naming an indexed column here, even set to
    // itself, rewrites its index entry on every line of every save.
    const int moved = db.executeCountingChanges(
        QStringLiteral("UPDATE inventory SET currentStock = COALESCE(currentStock, 0) + ?, "
                       "editedBy = COALESCE(?, editedBy), editedDate = ? WHERE "
                       "productSupplierId = ? AND (? = 0 OR COALESCE(currentStock, 0) + ? >= 0)"),
        {move, draft.userName.isEmpty() ? QVariant() : QVariant(draft.userName),
         DBHelper::nowText(), link, mustCover ? 1 : 0, move});
    if (moved > 0)
        return;
    const std::optional<DbRow> record = db.queryFirst(
        QStringLiteral("SELECT currentStock FROM inventory WHERE productSupplierId = ? "
                       "ORDER BY inventoryId LIMIT 1"),
        {link});
    if (!record && guarded)
        throw RuleRefusal(
            QStringLiteral("Insufficient stock for %1. Available: 0").arg(line.productName));
    if (!record) {
        InventoryFields created;
        created.productId = line.productId;
        created.productSupplierId = link;
        created.currentStock = move;
        created.entryBy = draft.userName;
        created.status = QStringLiteral("Active");
        if (!InventoryOperations(db).insertInventory(created))
            throw SaveRefusal(QStringLiteral("Failed to create the stock record of ") +
                              line.productName);
        return;
    }
    if (guarded)
        throw RuleRefusal(
            QStringLiteral("Insufficient stock for %1. Available: %2")
                .arg(line.productName,
                     stockText(record->value(QStringLiteral("currentStock")).toDouble())));
    if (draft.kind == InvoiceKind::Sales)
        throw SaveRefusal(QStringLiteral("Insufficient stock for ") + line.productName);
    throw SaveRefusal(QStringLiteral("Failed to update the stock of ") + line.productName);
}

// What the origin invoice has left to return, read inside the saving
// transaction so two screens cannot both return the last unit.
void checkReturnLimits(DBHelper& db, const InvoiceDraft& draft) {
    const QString origin = draft.originInvoiceId.toString();
    if (invoiceKindInfo(draft.kind).originColumn.isEmpty() || origin.isEmpty())
        return;
    const ReturnableLines returnable = ReturnableLines::load(db, draft.kind, origin);
    QHash<QString, double> returning; // several lines of one product count together
    for (const SavingLine& line : draft.lines) {
        const ReturnableLine* own = returnable.find(line.productId);
        const double total = returning[line.productId.toString()] += line.quantity;
        if (!own || own->left() < total)
            throw RuleRefusal(returnable.saveRefusal(line.productName, own, total));
    }
}

// A return against an invoice still owing lowers what the party owes on it.
void creditOrigin(DBHelper& db, const InvoiceDraft& draft, const QString& number) {
    const QString origin = draft.originInvoiceId.toString();
    if (invoiceKindInfo(draft.kind).originColumn.isEmpty() || origin.isEmpty())
        return;
    const PaymentSide side =
        draft.kind == InvoiceKind::SalesReturn ? PaymentSide::Sales : PaymentSide::Purchase;
    InvoicePayments(db, side).creditReturn(origin, draft.value, number);
}

QString writeInvoice(DBHelper& db, const InvoiceDraft& draft) {
    checkReturnLimits(db, draft);
    const QString number = invoice_rows::takeNumber(db, draft.kind);
    // The lines go first and the invoice last, in the one transaction: the sales
    // figures are summed once, by the invoice's trigger, instead of line by line.
    for (const SavingLine& line : draft.lines) {
        invoice_rows::insertDetail(db, draft.kind, detailRecord(draft.kind, number, line));
        invoice_rows::insertLedger(db, ledgerRecord(draft, number, line));
        moveStock(db, draft, line);
    }
    try {
        invoice_rows::insertMaster(db, draft.kind, masterRecord(draft, number));
    } catch (const std::exception& e) {
        // The disk or another window's lock is told in the shop's words whichever
        // row meets it first; the invoice's own refusal keeps its message.
        if (!storeFailureInWords(e).isEmpty())
            throw;
        console(QStringLiteral("Insert %1 failed: ").arg(invoiceKindInfo(draft.kind).name) +
                errorText(e));
        throw SaveRefusal(kMasterFailure[static_cast<int>(draft.kind)]);
    }
    creditOrigin(db, draft, number);
    return number;
}

} // namespace

Result<QString> saveInvoice(DBHelper& db, const InvoiceDraft& draft) {
    try {
        return Transaction::run(db, [&] { return writeInvoice(db, draft); });
    } catch (const RuleRefusal& e) {
        return std::unexpected(Failure{Failure::Kind::Refused, e.message(), e.message()});
    } catch (const SaveRefusal& e) {
        return std::unexpected(Failure{Failure::Kind::Unusable,
                                       QStringLiteral("Exception: ") + e.message(), e.message()});
    } catch (const std::exception& e) {
        // Only the bill's own rules refuse; anything else is what the store would not take.
        Failure failure = Failure::ofSave(e);
        if (storeFailureInWords(e).isEmpty()) {
            failure.kind = Failure::Kind::Unusable;
            failure.what = errorText(e);
        }
        return std::unexpected(failure);
    }
}

} // namespace orvanta

#pragma once

#include "db/invoice_kind.h"

#include <QVariantMap>

namespace orvanta {

class DBHelper;

// A row to write, keyed by column name; a missing key counts as null.
using Record = QVariantMap;

// The row writers behind the transaction operations. They throw DbError, so a
// saving sequence can stop and roll back on the first failure; the public
// operations wrap them in their console lines and failure values.
namespace invoice_rows {

// The number the next document of a kind will get, to show before saving.
// A SQLite shop: PREFIX-YEAR-NNNN, one more than the highest well-formed
// counter of the year. On the server each till has its own series:
// T<till>-PREFIX-<financial year>-NNNN.
QString nextNumber(const DBHelper& db, InvoiceKind kind);
// The number a document being saved takes, inside its transaction: on the
// server the till's series moves on, and goes back with a rollback, so the
// series has no gaps and two tills never meet.
QString takeNumber(const DBHelper& db, InvoiceKind kind);
qint64 insertMaster(const DBHelper& db, InvoiceKind kind, const Record& record);
// Numbers the line one past the invoice's highest serial number.
void insertDetail(const DBHelper& db, InvoiceKind kind, const Record& record);
void insertLedger(const DBHelper& db, const Record& record);
qint64 insertPayment(const DBHelper& db, const QString& flag, const QString& invoiceId,
                     const QString& paymentDate, const QString& paymentMethod,
                     const QString& paymentStatus, double paymentAmount, const QString& comments);

} // namespace invoice_rows
} // namespace orvanta

#include "db/invoice_rows.h"

#include "db/db_error.h"
#include "db/db_helper.h"
#include "platform/clock.h"

#include <QDate>

namespace orvanta::invoice_rows {

namespace {
QString padded(qint64 counter) {
    return QString::number(counter).rightJustified(4, QLatin1Char('0'));
}

// The financial year (April to March) a day is in, by the year it starts.
int financialYear(const QDate& day) {
    return day.month() >= 4 ? day.year() : day.year() - 1;
}

QString tillNumber(const DBHelper& db, const InvoiceKindInfo& k, int year, qint64 counter) {
    return QStringLiteral("T%1-%2-%3-").arg(db.till()).arg(k.prefix).arg(year) + padded(counter);
}

QString fileNumber(const DBHelper& db, const InvoiceKindInfo& k) {
    const QString yearPrefix = k.prefix + QLatin1Char('-') +
                               QString::number(Clock::now().date().year()) + QLatin1Char('-');
    const QString counterAt = QString::number(yearPrefix.size() + 1);

    // Counters are padded to four digits and longer ones never start with 0, so
    // the highest is the longest well-formed number of the year, then the highest
    // in text order. The (length, number) index answers each width at once,
    // widest first; malformed numbers of the year ("ABCD", "0007-X") are skipped.
    // The year's numbers are those between its prefix and the prefix with its
    // last character raised; a bound GLOB pattern would have SQLite compile the
    // query anew for every width.
    const QString sql =
        QStringLiteral("SELECT %1 FROM %2 WHERE length(%1) = ? AND %1 > ? AND %1 < ? AND "
                       "substr(%1, %3) NOT GLOB '*[^0-9]*' ORDER BY %1 DESC LIMIT 1")
            .arg(k.idColumn, k.numberTable, counterAt);
    QString pastYear = yearPrefix;
    pastYear.back() = QChar(pastYear.back().unicode() + 1);
    for (int digits = 12; digits >= 4; --digits) {
        const auto top = db.queryFirst(sql, {yearPrefix.size() + digits, yearPrefix, pastYear});
        if (top)
            return yearPrefix +
                   padded(top->value(k.idColumn).toString().mid(yearPrefix.size()).toLongLong() +
                          1);
    }
    return yearPrefix + padded(1);
}

// The serial after the invoice's last line in the file. A stored serial that is
// not a number stops the save rather than numbering from 1 again.
qint64 nextFileSerial(const DBHelper& db, const InvoiceKindInfo& k, const QVariant& invoiceId) {
    const auto last =
        db.queryFirst(QStringLiteral("SELECT MAX(serialNumber) as maxSerial FROM %1 WHERE %2 = ?")
                          .arg(k.detailTable, k.idColumn),
                      {invoiceId});
    const QVariant maxSerial = last ? last->value(QStringLiteral("maxSerial")) : QVariant();
    if (maxSerial.isNull())
        return 1;
    if (maxSerial.typeId() != QMetaType::LongLong)
        throw DbError(QStringLiteral("maxSerial is not an integer: ") + maxSerial.toString());
    return maxSerial.toLongLong() + 1;
}

} // namespace

QString nextNumber(const DBHelper& db, InvoiceKind kind) {
    const InvoiceKindInfo& k = invoiceKindInfo(kind);
    if (!db.onServer())
        return fileNumber(db, k);
    const int year = financialYear(Clock::now().date());
    const std::optional<DbRow> last = db.queryFirst(
        QStringLiteral(
            "SELECT lastNumber FROM tillSeries WHERE kind = ? AND till = ? AND year = ?"),
        {k.prefix, db.till(), year});
    return tillNumber(db, k, year,
                      (last ? last->value(QStringLiteral("lastNumber")).toLongLong() : 0) + 1);
}

QString takeNumber(const DBHelper& db, InvoiceKind kind) {
    const InvoiceKindInfo& k = invoiceKindInfo(kind);
    if (!db.onServer())
        return fileNumber(db, k); // the save's write lock keeps it the file's alone
    const int year = financialYear(Clock::now().date());
    // The series row stays locked by this transaction until it ends, so the
    // till's next save waits for this one's number to be kept or given back.
    const std::optional<DbRow> taken = db.queryFirst(
        QStringLiteral("INSERT INTO tillSeries (kind, till, year, lastNumber) VALUES (?, ?, ?, 1) "
                       "ON CONFLICT (kind, till, year) DO UPDATE SET lastNumber = "
                       "tillSeries.lastNumber + 1 RETURNING lastNumber"),
        {k.prefix, db.till(), year});
    if (!taken)
        throw DbError(QStringLiteral("The till's series gave no number"));
    return tillNumber(db, k, year, taken->value(QStringLiteral("lastNumber")).toLongLong());
}

qint64 insertMaster(const DBHelper& db, InvoiceKind kind, const Record& r) {
    const InvoiceKindInfo& k = invoiceKindInfo(kind);
    QStringList columns = {k.idColumn,
                           k.dateColumn,
                           k.valueColumn,
                           QStringLiteral("totalTaxAmount"),
                           QStringLiteral("totalDiscountAmount"),
                           QStringLiteral("status"),
                           k.partyColumn,
                           QStringLiteral("comments"),
                           QStringLiteral("userId")};
    if (!k.originColumn.isEmpty())
        columns.append(k.originColumn);
    // Where the goods were supplied and how the shop was registered: the
    // invoice reprints as it was made.
    columns << QStringLiteral("placeOfSupply") << QStringLiteral("registrationType");

    QVariantList values;
    for (const QString& column : columns)
        values.append(r.value(column));
    if (values[0].isNull())
        values[0] = DBHelper::nowText();
    if (values[5].isNull())
        values[5] = QStringLiteral("Pending");

    const QString placeholders =
        QStringLiteral("?, ").repeated(columns.size() - 1) + QLatin1Char('?');
    return db.insert(QStringLiteral("INSERT INTO %1 ( %2 ) VALUES (%3)")
                         .arg(k.masterTable, columns.join(QStringLiteral(", ")), placeholders),
                     values);
}

void insertDetail(const DBHelper& db, InvoiceKind kind, const Record& r) {
    const InvoiceKindInfo& k = invoiceKindInfo(kind);
    const QVariant invoiceId = r.value(k.idColumn);
    // The server's serials are integers by type, so it takes the next one in
    // the insert itself: one round trip a line.
    const bool inInsert = db.onServer();
    const QString serialValue =
        inInsert
            ? QStringLiteral("(SELECT COALESCE(MAX(serialNumber), 0) + 1 FROM %1 WHERE %2 = ?)")
                  .arg(k.detailTable, k.idColumn)
            : QStringLiteral("?");
    const QVariant serial = inInsert ? invoiceId : QVariant(nextFileSerial(db, k, invoiceId));
    // The line's rates and its tax split are kept as charged, so it reprints
    // the same whatever its tax becomes.
    db.execute(QStringLiteral("INSERT INTO %1 ( %2, productId, quantity, %3, mrp, uom, "
                              "serialNumber, taxId, taxAmount, discountId, discountAmount, "
                              "productSupplierId, gstRate, cessRate, igstAmount, cgstAmount, "
                              "sgstAmount, cessAmount ) VALUES (?, ?, ?, ?, ?, ?, %4, ?, ?, ?, ?, "
                              "?, ?, ?, ?, ?, ?, ?)")
                   .arg(k.detailTable, k.idColumn, k.priceColumn, serialValue),
               {invoiceId, r.value(QStringLiteral("productId")),
                r.value(QStringLiteral("quantity")), r.value(k.priceColumn),
                r.value(QStringLiteral("mrp")), r.value(QStringLiteral("uom")), serial,
                r.value(QStringLiteral("taxId")), r.value(QStringLiteral("taxAmount")),
                r.value(QStringLiteral("discountId")), r.value(QStringLiteral("discountAmount")),
                r.value(QStringLiteral("productSupplierId")), r.value(QStringLiteral("gstRate")),
                r.value(QStringLiteral("cessRate")), r.value(QStringLiteral("igstAmount")),
                r.value(QStringLiteral("cgstAmount")), r.value(QStringLiteral("sgstAmount")),
                r.value(QStringLiteral("cessAmount"))});
}

void insertLedger(const DBHelper& db, const Record& r) {
    QVariantList values;
    for (const char* column : {"invoiceNumber", "invoiceType", "invoiceDate", "productSupplierId",
                               "productId", "qty", "uom", "stockStatus"})
        values.append(r.value(QString::fromLatin1(column)));
    db.execute(QStringLiteral("INSERT INTO stockLedger ( invoiceNumber, invoiceType, invoiceDate, "
                              "productSupplierId, productId, qty, uom, stockStatus ) VALUES (?, "
                              "?, ?, ?, ?, ?, ?, ?)"),
               values);
}

qint64 insertPayment(const DBHelper& db, const QString& flag, const QString& invoiceId,
                     const QString& paymentDate, const QString& paymentMethod,
                     const QString& paymentStatus, double paymentAmount, const QString& comments) {
    return db.insert(QStringLiteral("INSERT INTO payment ( invoiceId, paymentDate, paymentAmount, "
                                    "paymentMethod, paymentStatus, flag, comments ) VALUES (?, ?, "
                                    "?, ?, ?, ?, ?)"),
                     {invoiceId, paymentDate, paymentAmount, paymentMethod, paymentStatus, flag,
                      comments.isNull() ? QStringLiteral("") : comments});
}

} // namespace orvanta::invoice_rows

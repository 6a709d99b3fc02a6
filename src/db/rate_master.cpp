/*
 * Keeps the tax and discount lists, two tables of like shape served by one class whose kind picks
 * the table, the column names and the wording. save validates a draft through check and writes it
 * in the same transaction, while remove deletes a row. Both rely on inUse, which looks for the id
 * on products and on document lines: a rate that is referred to can still be renamed or made
 * inactive, but its percentages are fixed and it cannot be deleted.
 */
#include "db/rate_master.h"

#include "db/db_helper.h"
#include "db/reported.h"
#include "db/transaction.h"

#include <QRegularExpression>

#include <cmath>

namespace orvanta {

namespace {
// inUse searches these for both kinds, so each must have a taxId and a discountId column. A new
// table of document lines that carries rates has to be added here, or rates used only there would
// count as free to change and delete.
const char* const kLineTables[] = {"salesDetails", "purchaseDetails", "salesReturnDetails",
                                   "purchaseReturnDetails"};

// Also the prefix of the column names, so "tax" yields taxId, taxName and taxPercentage. The text
// is placed straight into SQL, so it must come from this fixed pair and not from input.
QString table(RateMaster::Kind kind) {
    return kind == RateMaster::Kind::Tax ? QStringLiteral("tax") : QStringLiteral("discount");
}

// For messages only; changing the wording here leaves the SQL alone, which takes its names from
// table().
QString word(RateMaster::Kind kind) {
    return kind == RateMaster::Kind::Tax ? QStringLiteral("tax") : QStringLiteral("discount");
}

// Typed rates have at most three decimals, so two different ones lie at least 0.001 apart and the
// tolerance absorbs only floating-point noise: 18 equals 18.000 but not 18.001. A stored null
// counts as 0.
bool sameRate(const QVariant& stored, double typed) {
    return std::fabs(stored.toDouble() - typed) < 5e-7;
}
} // namespace

QString RateMaster::idColumn() const {
    return table(m_kind) + QStringLiteral("Id");
}

QString RateMaster::nameColumn() const {
    return table(m_kind) + QStringLiteral("Name");
}

QString RateMaster::rateColumn() const {
    return table(m_kind) + QStringLiteral("Percentage");
}

// Sorted by rate, then name, with the id last so that rows equal in both keep a fixed order.
DbRows RateMaster::all() {
    // NULLs first, as SQLite sorts them ascending.
    return m_db.query((m_db.onServer() ? QStringLiteral("SELECT * FROM %1 ORDER BY %2 NULLS FIRST, "
                                                        "%3 COLLATE NOCASE NULLS FIRST, %4")
                                       : QStringLiteral("SELECT * FROM %1 ORDER BY %2, %3 COLLATE "
                                                        "NOCASE, %4"))
                          .arg(table(m_kind), rateColumn(), nameColumn(), idColumn()));
}

// Stops at the first reference found, products before document lines.
bool RateMaster::inUse(const QVariant& id) {
    if (m_db.exists(QStringLiteral("SELECT 1 FROM products WHERE %1 = ? LIMIT 1").arg(idColumn()),
                    {id}))
        return true;
    for (const char* lines : kLineTables)
        if (m_db.exists(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1")
                            .arg(QString::fromLatin1(lines), idColumn()),
                        {id}))
            return true;
    return false;
}

// A null or blank status counts as active, as do "Y" and "Yes" in any case; other text, including
// the "inactive" that save writes, does not.
bool RateMaster::isActive(const DbRow& row) {
    const QString stored = row.value(QStringLiteral("activeOrNot")).toString().trimmed().toLower();
    return stored.isEmpty() || stored == QLatin1String("active") || stored == QLatin1String("y") ||
           stored == QLatin1String("yes");
}

// The pattern refuses signs, exponents and a leading point, so "-5", "1e2" and ".5" fail and leave
// rate untouched. "100.5" passes the pattern and is stopped by the range test, after rate was
// already set, so the value may be used only when true is returned.
bool RateMaster::readRate(const QString& text, double& rate) {
    static const QRegularExpression plain(QStringLiteral("^[0-9]{1,3}(\\.[0-9]{0,3})?$"));
    const QString typed = text.trimmed();
    if (!plain.match(typed).hasMatch())
        return false;
    rate = typed.toDouble();
    return rate >= 0 && rate <= 100;
}

// Returns the first problem, naming the field it belongs to, or an empty refusal when the draft
// can be saved. The text checks come before the queries.
RateRefusal RateMaster::check(const RateDraft& draft) {
    const QString name = draft.name.trimmed();
    if (name.isEmpty())
        return {QStringLiteral("name"), QStringLiteral("Enter a name")};
    double rate = 0;
    if (!readRate(draft.rate, rate))
        return {QStringLiteral("rate"),
                QStringLiteral("The rate must be a number from 0 to 100, with at most three "
                               "decimals")};
    double cess = 0;
    const bool tax = m_kind == Kind::Tax;
    // A blank cess is accepted and stays 0; for a discount the cess is not looked at.
    if (tax && !draft.cess.trimmed().isEmpty() && !readRate(draft.cess, cess))
        return {QStringLiteral("cess"),
                QStringLiteral("The cess must be a number from 0 to 100, with at most three "
                               "decimals")};
    // A new draft compares against -1 because a null would make the <> test null for every row,
    // and no duplicate name would be found.
    const QVariant own = draft.id.isNull() ? QVariant(qint64(-1)) : draft.id;
    // lower() folds ASCII letters alone on the file and on the server's "C"
    // columns, but a bound text by the server's locale: the name comes folded.
    QString folded = name;
    // "GST É" becomes "gst É": letters outside ASCII keep their case, so names differing only in
    // the case of such a letter count as different.
    for (QChar& c : folded)
        if (c.unicode() < 0x80)
            c = c.toLower();
    if (m_db.exists(QStringLiteral("SELECT 1 FROM %1 WHERE lower(trim(%2)) = ? AND %3 <> ? "
                                   "LIMIT 1")
                        .arg(table(m_kind), nameColumn(), idColumn()),
                    {folded, own}))
        return {QStringLiteral("name"),
                QStringLiteral("Another %1 is named '%2'").arg(word(m_kind), name)};
    if (!draft.id.isNull()) {
        const std::optional<DbRow> stored = m_db.queryFirst(
            QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(table(m_kind), idColumn()),
            {draft.id});
        // Moving a tax from 18 to 12 counts as a change, but a new name or status alone does not,
        // so those stay editable while the rate is in use.
        const bool rateChanged =
            stored && (!sameRate(stored->value(rateColumn()), rate) ||
                       (tax && !sameRate(stored->value(QStringLiteral("cessPercentage")), cess)));
        if (rateChanged && inUse(draft.id))
            return {QStringLiteral("rate"),
                    QStringLiteral("This %1 is in use, so its rates cannot change: make it "
                                   "inactive and add a new %1")
                        .arg(word(m_kind))};
    }
    return {};
}

// refusal is set on each run of check, so a draft that passes also clears what an earlier attempt
// left there.
Result<void> RateMaster::save(const RateDraft& draft, RateRefusal& refusal) {
    return reported(QStringLiteral("Save %1 failed: ").arg(word(m_kind)), [&]() -> Result<void> {
        Transaction transaction(m_db);
        refusal = check(draft);
        if (!refusal.isEmpty())
            return std::unexpected(Failure::unworded(refusal.message));
        double rate = 0;
        double cess = 0;
        // check keeps its parsed numbers to itself, so the text is read again. The results can be
        // ignored: the rate has just been accepted, and a blank cess leaves the 0 set above.
        readRate(draft.rate, rate);
        readRate(draft.cess, cess);
        const QString active = draft.active ? QStringLiteral("active") : QStringLiteral("inactive");
        const QString name = draft.name.trimmed();
        const bool tax = m_kind == Kind::Tax;
        if (draft.id.isNull()) {
            if (tax)
                m_db.execute(QStringLiteral("INSERT INTO tax (taxName, activeOrNot, "
                                            "taxPercentage, cessPercentage) VALUES (?, ?, ?, ?)"),
                             {name, active, rate, cess});
            else
                m_db.execute(QStringLiteral("INSERT INTO discount (discountName, activeOrNot, "
                                            "discountPercentage) VALUES (?, ?, ?)"),
                             {name, active, rate});
        } else if (tax) {
            m_db.execute(QStringLiteral("UPDATE tax SET taxName = ?, activeOrNot = ?, "
                                        "taxPercentage = ?, cessPercentage = ? WHERE taxId = ?"),
                         {name, active, rate, cess, draft.id});
        } else {
            m_db.execute(QStringLiteral("UPDATE discount SET discountName = ?, activeOrNot = ?, "
                                        "discountPercentage = ? WHERE discountId = ?"),
                         {name, active, rate, draft.id});
        }
        transaction.commit();
        return {};
    });
}

Result<void> RateMaster::remove(const QVariant& id) {
    return reported(QStringLiteral("Delete %1 failed: ").arg(word(m_kind)), [&]() -> Result<void> {
        // Deleting a referenced rate would leave products or document lines pointing at an id that
        // no longer exists.
        if (inUse(id))
            return std::unexpected(Failure::unworded(QStringLiteral("In use")));
        m_db.execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table(m_kind), idColumn()),
                     {id});
        return {};
    });
}

} // namespace orvanta

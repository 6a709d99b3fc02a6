#pragma once

#include "db/db_row.h"
#include "db/failure.h"

#include <QString>
#include <QVariant>

namespace orvanta {

class DBHelper;

// A tax or a discount as typed on its screen. The cess is the tax's
// compensation cess; a discount has none.
struct RateDraft {
    QVariant id; // null for a new record
    QString name;
    QString rate;
    QString cess;
    bool active = true;
};

// Why a draft cannot be saved: the field it is about ("name", "rate", "cess")
// and what to say there. Empty when it may be saved.
struct RateRefusal {
    QString field;
    QString message;
    bool isEmpty() const { return message.isEmpty(); }
};

// The tax and discount masters. A record used by a product or a saved line
// keeps its rates (stored invoices keep meaning what they meant) and cannot be
// deleted: it can be made inactive and a new one made instead. Inactive records
// are not offered for new products.
class RateMaster {
public:
    enum class Kind { Tax, Discount };

    RateMaster(DBHelper& db, Kind kind) : m_db(db), m_kind(kind) {}

    Kind kind() const { return m_kind; }
    QString idColumn() const;
    QString nameColumn() const;
    QString rateColumn() const;

    // Every record, lowest rate first. Errors propagate.
    DbRows all();
    // Whether a product or an invoice line names it. Errors propagate.
    bool inUse(const QVariant& id);
    // The rules: a name of its own, rate and cess plain numbers from 0 to 100
    // with at most three decimals, and unchanged rates on a record in use.
    // Errors propagate.
    RateRefusal check(const RateDraft& draft);
    // Writes a draft that passed `check` (checked again here: a refusal answers
    // a refusal with `refusal` filled).
    Result<void> save(const RateDraft& draft, RateRefusal& refusal);
    // A refusal (nothing deleted) while the record is in use.
    Result<void> remove(const QVariant& id);

    // Whether a stored record is offered ("active", "Y", or nothing stored).
    static bool isActive(const DbRow& row);
    // A typed rate: a number from 0 to 100 with at most three decimals.
    static bool readRate(const QString& text, double& rate);

private:
    DBHelper& m_db;
    Kind m_kind;
};

} // namespace orvanta

#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace orvanta {

class DBHelper;

// A customer or supplier as the entry screens offer it.
struct Party {
    QVariant id; // null: none
    QString name;
    bool operator==(const Party&) const = default;
};

// The parties an entry screen offers, asked of the database a page at a time
// in name order through `ix_customer_picker` / `ix_supplier_picker`, so a shop
// with ten thousand customers opens its counter as fast as one with ten.
// Every call throws DbError.
class PartySearch {
public:
    enum class Side {
        Customers,       // every customer
        ActiveSuppliers, // suppliers whose `activeOrNot` is "Active" or missing
    };

    PartySearch(const DBHelper& db, Side side) : m_db(db), m_side(side) {}
    Side side() const { return m_side; }

    // A page of the parties whose name contains the text (case ignored; all
    // for an empty text), by name, skipping `offset`.
    QList<Party> find(const QString& text, int limit, int offset = 0) const;
    // The party of that id as it is offered now (renamed, or none when it is
    // gone or, for a supplier, no longer active).
    std::optional<Party> byId(const QVariant& id) const;

    // The walk-in customer (the stored "Cash" row), else the first customer;
    // like the customer list, an empty table gets the walk-in customer first.
    static std::optional<Party> walkInCustomerOrFirst(DBHelper& db);

private:
    const DBHelper& m_db;
    Side m_side;
};

} // namespace orvanta

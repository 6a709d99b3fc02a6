/*
 * Checks how parties are looked up in an SQLite database: paged search by name, lookup by id and
 * the walk-in customer. Tests put rows straight into the customer and supplier tables, then ask
 * PartySearch for them through one side, customers or active suppliers. The index test does not
 * call PartySearch; it explains SQL spelled out in the test itself, so a query changed in
 * PartySearch does not reach it unless the text here is changed too.
 */
#include "billing/party_search.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

class PartySearchTest : public orvanta::test::DatabaseTest {
protected:
    static QStringList names(const QList<Party>& parties) {
        QStringList result;
        for (const Party& party : parties)
            result.append(party.name);
        return result;
    }
    // SQLite answers EXPLAIN QUERY PLAN with a row per step; joining their detail texts lets a
    // test look for an index name or a sort in one string.
    QString plan(const QString& sql) const {
        QStringList steps;
        for (const DbRow& row : m_db.query("EXPLAIN QUERY PLAN " + sql))
            steps.append(row.value("detail").toString());
        return steps.join(" | ");
    }
};

TEST_F(PartySearchTest, FindsByPartOfTheNameInNameOrderAPageAtATime) {
    m_db.execute("INSERT INTO customer (customerId, customerName) VALUES (1, 'Cash'), "
                 "(2, 'ravi kumar'), (3, 'Anand Stores'), (4, NULL), (5, 'RAVINDRAN'), "
                 "(6, 'Bharat Ravi')");
    const PartySearch customers(m_db, PartySearch::Side::Customers);
    EXPECT_EQ(names(customers.find("RaV", 10)),
              QStringList({"Bharat Ravi", "ravi kumar", "RAVINDRAN"}))
        << "any case, anywhere in the name, by name ignoring case";
    EXPECT_EQ(names(customers.find("  ravi ", 10)).size(), 3) << "surrounding spaces ignored";
    EXPECT_EQ(names(customers.find("", 3)), QStringList({"", "Anand Stores", "Bharat Ravi"}))
        << "an empty text lists all, a nameless customer first";
    // The offset counts rows, not pages: the six customers split at offsets 0 and 3, and offset 6
    // is past the end and gives an empty list.
    EXPECT_EQ(names(customers.find("", 3, 3)), QStringList({"Cash", "ravi kumar", "RAVINDRAN"}));
    EXPECT_TRUE(customers.find("", 3, 6).isEmpty());
    EXPECT_TRUE(customers.find("%", 10).isEmpty()) << "the text is matched literally";
    EXPECT_EQ(customers.find("anand", 10).value(0), (Party{3, "Anand Stores"}));
    EXPECT_EQ(customers.byId(5)->name, "RAVINDRAN");
    EXPECT_FALSE(customers.byId(99));
}

TEST_F(PartySearchTest, SuppliersOfferedAreTheActiveOnes) {
    m_db.execute("INSERT INTO supplier (supplierId, supplierName, activeOrNot) VALUES "
                 "(1, 'Kerala Traders', 'Active'), (2, 'Nilgiri Estates', NULL), "
                 "(3, 'Closed Mills', 'Inactive'), (4, 'Kochi Mills', 'Active')");
    const PartySearch suppliers(m_db, PartySearch::Side::ActiveSuppliers);
    EXPECT_EQ(names(suppliers.find("", 10)),
              QStringList({"Kerala Traders", "Kochi Mills", "Nilgiri Estates"}));
    EXPECT_EQ(names(suppliers.find("mills", 10)), QStringList({"Kochi Mills"}));
    EXPECT_FALSE(suppliers.byId(3)) << "no longer offered";
}

// A page walks the name index and stops; no sort however many parties there are.
TEST_F(PartySearchTest, APageIsReadFromTheNameIndexWithoutSorting) {
    const QString customers =
        plan("SELECT customerId, customerName FROM customer WHERE 1 AND instr(lower(customerName), "
             "'a') > 0 ORDER BY customerName COLLATE NOCASE, customerId LIMIT 50 OFFSET 0");
    // A covering index holds all the columns the query reads, so the table itself is not visited.
    EXPECT_TRUE(customers.contains("USING COVERING INDEX ix_customer_picker"))
        << customers.toStdString();
    // SQLite names a temporary B-tree in the plan when it has to sort for ORDER BY.
    EXPECT_FALSE(customers.contains("TEMP B-TREE")) << customers.toStdString();
    const QString suppliers =
        plan("SELECT supplierId, supplierName FROM supplier WHERE (activeOrNot IS NULL OR "
             "activeOrNot = 'Active') ORDER BY supplierName COLLATE NOCASE, supplierId LIMIT 50");
    EXPECT_TRUE(suppliers.contains("USING COVERING INDEX ix_supplier_picker"))
        << suppliers.toStdString();
    EXPECT_FALSE(suppliers.contains("TEMP B-TREE")) << suppliers.toStdString();
    // The NOCASE comparison lets SQLite seek in the index, and the second comparison is there for
    // the exact spelling. SEARCH in the plan means a seek, where SCAN would walk the entire index.
    const QString walkIn = plan("SELECT customerId FROM customer WHERE customerName = 'Cash' "
                                "COLLATE NOCASE AND customerName = 'Cash' ORDER BY customerId "
                                "LIMIT 1");
    EXPECT_TRUE(walkIn.contains("SEARCH customer USING COVERING INDEX ix_customer_picker"))
        << walkIn.toStdString();
}

TEST_F(PartySearchTest, TheWalkInCustomerIsTheStoredCashRowElseTheFirst) {
    struct Case {
        const char* customers; // VALUES of (customerId, customerName), or empty
        QVariant expectedId;
        const char* expectedName;
    };
    // In the second case no name is exactly "Cash", so id 2 wins as the lowest id, although Anand
    // was inserted before it and comes before it by name.
    const Case cases[] = {
        {"(1, 'Anand'), (2, 'Cash'), (3, 'Zeba')", 2, "Cash"},
        {"(4, 'Anand'), (2, 'cash'), (3, 'Cash ')", 2, "cash"}, // only "Cash" exactly
        {"", QVariant(), "Cash"},                               // made on an empty table
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.customers);
        m_db.execute("DELETE FROM customer");
        // VALUES with nothing after it is not valid SQL, so the empty case skips the insert and
        // leaves the table empty.
        if (*c.customers) {
            m_db.execute(QStringLiteral("INSERT INTO customer (customerId, customerName) VALUES ") +
                         c.customers);
        }
        const std::optional<Party> walkIn = PartySearch::walkInCustomerOrFirst(m_db);
        ASSERT_TRUE(walkIn);
        EXPECT_EQ(walkIn->name, c.expectedName);
        if (!c.expectedId.isNull()) {
            EXPECT_EQ(walkIn->id.toLongLong(), c.expectedId.toLongLong());
        }
    }
    // Each round empties the table first, so this counts what the last case left: the one row made
    // for the empty table.
    EXPECT_EQ(count("SELECT * FROM customer"), 1) << "the walk-in customer made once";
}

} // namespace

/*
 * Checks how the shop's database holds GST: the seeded tax slabs, the columns that addTaxModel
 * adds, the unit codes, and the rules for editing a tax. The tests change rows through m_db or
 * RateMaster and then read the tax table back through taxes(), so what is compared is what was
 * stored. The counts rest on a starting table of eight slabs. Within a test the order of steps
 * matters, because later checks build on rows that earlier ones wrote.
 */
#include "db/master_data_operations.h"
#include "db/rate_master.h"
#include "db/tax_model_schema.h"
#include "db/unit_codes.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

// Adds to the shared database fixture a way to compare the whole tax table in one expectation.
class TaxModelTest : public orvanta::test::DatabaseTest {
protected:
    // Gives one string per tax, as "name rate cess state", in taxId order, so a comparison covers
    // order as well as content. Numbers print in their shortest form: 5.0 becomes "5" and 0.25
    // stays "0.25".
    QStringList taxes() {
        QStringList rows;
        for (const DbRow& row : m_db.query("SELECT taxName, taxPercentage, cessPercentage, "
                                           "activeOrNot FROM tax ORDER BY taxId"))
            rows.append(QStringLiteral("%1 %2 %3 %4")
                            .arg(row.value("taxName").toString())
                            .arg(row.value("taxPercentage").toDouble())
                            .arg(row.value("cessPercentage").toDouble())
                            .arg(row.value("activeOrNot").toString()));
        return rows;
    }
};

TEST_F(TaxModelTest, AFreshShopHasTheCurrentSlabsAndAShopWithTaxesKeepsItsOwn) {
    EXPECT_EQ(taxes(),
              QStringList({"GST 0% 0 0 active", "GST 0.25% 0.25 0 active", "GST 3% 3 0 active",
                           "GST 5% 5 0 active", "GST 12% 12 0 active", "GST 18% 18 0 active",
                           "GST 28% 28 0 active", "GST 40% 40 0 active"}));
    // Reading the table seeds nothing more; running the step again changes nothing.
    EXPECT_EQ(TaxOperations(m_db).getAllTaxes().size(), 8);
    // A repeated run must find the table filled and leave it alone; seeding again would give 16
    // rows.
    addTaxModel(m_db);
    EXPECT_EQ(taxes().size(), 8);

    // Leaves a single tax of the shop's own. Seeding has to depend on the table being empty, not
    // on particular slabs being absent, or the other seven would come back here. The insert names
    // no cess, which taxes() shows as 0.
    m_db.execute("DELETE FROM tax");
    m_db.execute("INSERT INTO tax (taxName, activeOrNot, taxPercentage) VALUES ('GST 5%', "
                 "'active', 5)");
    addTaxModel(m_db);
    EXPECT_EQ(taxes(), QStringList({"GST 5% 5 0 active"})) << "an existing shop keeps its rows";
}

// An old shop's file: the step adds every column once, keeps the rows, and
// stored lines keep their null split (they reprint as they printed).
TEST_F(TaxModelTest, AnOldShopGainsTheColumnsOnceAndKeepsItsLines) {
    // The line has a tax amount but no split or rate, as a line saved before those columns were in
    // use.
    m_db.execute("INSERT INTO salesDetails (salesInvoiceId, productId, taxAmount) VALUES "
                 "('S1', 1, 9)");
    // The second run shows that the step looks before it adds: SQLite refuses to add a column that
    // the table already has.
    addTaxModel(m_db);
    addTaxModel(m_db);
    // Four line tables times six columns make 24 checks, and a failure prints the table and column
    // concerned.
    for (const char* table :
         {"salesDetails", "purchaseDetails", "salesReturnDetails", "purchaseReturnDetails"})
        for (const char* column :
             {"gstRate", "cessRate", "igstAmount", "cgstAmount", "sgstAmount", "cessAmount"})
            EXPECT_TRUE(
                m_db.exists("SELECT 1 FROM pragma_table_info(?) WHERE name = ?", {table, column}))
                << table << "." << column;
    for (const char* table :
         {"salesMasters", "purchaseMasters", "salesReturnMasters", "purchaseReturnMasters"})
        EXPECT_TRUE(m_db.exists("SELECT 1 FROM pragma_table_info(?) WHERE name = "
                                "'placeOfSupply'",
                                {table}));
    // The table holds one line, so no filter is needed. The amount must still be 9, and the rate
    // and split must be null rather than 0, because 0 would read as a line taxed at nothing.
    const auto line = m_db.queryFirst("SELECT taxAmount, gstRate, igstAmount FROM salesDetails");
    ASSERT_TRUE(line);
    EXPECT_EQ(line->value("taxAmount").toDouble(), 9);
    EXPECT_TRUE(line->value("gstRate").isNull());
    EXPECT_TRUE(line->value("igstAmount").isNull());
}

TEST_F(TaxModelTest, UnitsMapToTheirGstCodesStoredOrOffered) {
    // The lookup takes full names and short forms, in small letters too, and an unknown unit such
    // as "handful" falls back to OTH instead of failing.
    EXPECT_EQ(uqcOf("Number"), "NOS");
    EXPECT_EQ(uqcOf("pcs"), "PCS") << "the old default unit";
    EXPECT_EQ(uqcOf("kg"), "KGS");
    EXPECT_EQ(uqcOf("Millilitre"), "MLT");
    EXPECT_EQ(uqcOf("Pair"), "PRS");
    EXPECT_EQ(uqcOf("Tablet"), "TBS");
    EXPECT_EQ(uqcOf("handful"), "OTH");
    EXPECT_EQ(unitCodes().size(), 16);
    const auto stored = m_db.queryFirst("SELECT uqc FROM unitCode WHERE unit = 'PACKET'");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->value("uqc").toString(), "PAC") << "the table the reports read, any case";
}

TEST_F(TaxModelTest, RatesAreCheckedAndATaxInUseKeepsItsRates) {
    RateMaster master(m_db, RateMaster::Kind::Tax);
    // One refused entry: the texts as typed, then the input the refusal must point at and the
    // words it must give.
    struct Typed {
        const char* name;
        const char* rate;
        const char* cess;
        const char* field;
        const char* message;
    };
    // The cases sit just outside the rules: 101 and -1 leave the range, 1.2345 has four decimals,
    // and 150 is a bad cess beside a good rate, so the cess must be named. "gst 18%" differs from
    // a seeded name only by case, and a name of spaces counts as empty.
    const Typed refused[] = {
        {"GST 101", "101", "0", "rate",
         "The rate must be a number from 0 to 100, with at most three decimals"},
        {"GST -1", "-1", "0", "rate",
         "The rate must be a number from 0 to 100, with at most three decimals"},
        {"GST 1.2345", "1.2345", "0", "rate",
         "The rate must be a number from 0 to 100, with at most three decimals"},
        {"Tobacco", "28", "150", "cess",
         "The cess must be a number from 0 to 100, with at most three decimals"},
        {"gst 18%", "18", "0", "name", "Another tax is named 'gst 18%'"},
        {"  ", "18", "0", "name", "Enter a name"},
    };
    for (const Typed& t : refused) {
        // A new refusal for each case keeps an earlier field or message from satisfying a later
        // check.
        RateRefusal refusal;
        const Result<void> written = master.save({{}, t.name, t.rate, t.cess, true}, refusal);
        EXPECT_FALSE(written) << t.name;
        EXPECT_EQ(refusal.field, t.field) << t.name;
        EXPECT_EQ(refusal.message, t.message) << t.name;
    }
    EXPECT_EQ(taxes().size(), 8) << "nothing written";

    RateRefusal refusal;
    // An empty id adds a tax; the later saves pass the stored id and so edit that row.
    ASSERT_TRUE(master.save({{}, "Tobacco 28% + cess", "28", "12.5", true}, refusal));
    const QVariant tobacco =
        m_db.queryFirst("SELECT taxId FROM tax WHERE taxName = 'Tobacco 28% + cess'")
            ->value("taxId");
    // Unused: its rates may still change.
    EXPECT_TRUE(master.save({tobacco, "Tobacco 28% + cess", "28", "12", true}, refusal));
    // One sales line that names the tax is enough to put it in use. From here a cess of 15 instead
    // of 12 is refused, while a save that repeats 28 and 12 goes through.
    m_db.execute("INSERT INTO salesDetails (salesInvoiceId, productId, taxId) VALUES ('S1', 1, ?)",
                 {tobacco});
    EXPECT_FALSE(master.save({tobacco, "Tobacco 28% + cess", "28", "15", true}, refusal));
    EXPECT_EQ(refusal.message, "This tax is in use, so its rates cannot change: make it "
                               "inactive and add a new tax");
    EXPECT_FALSE(master.remove(tobacco)) << "in use: deactivate only";
    EXPECT_TRUE(master.save({tobacco, "Tobacco (old)", "28", "12", false}, refusal))
        << "renaming and deactivating keep the rates";
    EXPECT_TRUE(taxes().contains("Tobacco (old) 28 12 inactive"));
    const QVariant unused =
        m_db.queryFirst("SELECT taxId FROM tax WHERE taxName = 'GST 40%'")->value("taxId");
    EXPECT_TRUE(master.remove(unused));
    // Eight seeded slabs plus the tobacco tax less the removed GST 40% make eight again.
    EXPECT_EQ(taxes().size(), 8);
}

} // namespace

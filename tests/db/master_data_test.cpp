/*
 * Checks the operations on company, customers, categories, brands, suppliers, discounts and taxes
 * against the database that DatabaseTest provides. Rows are mostly written through the operations,
 * while sales, purchases and products that block a deletion are inserted with plain SQL. Some
 * first reads also write: an empty customer or discount table is filled when its list is fetched,
 * so the order of calls decides what a test finds. Results and printed lines are checked together,
 * since many failures are reported by both.
 */
#include "db/master_data_operations.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

// The base class is constructed before these members, so m_db already exists when each of them is
// given it.
class MasterDataTest : public orvanta::test::DatabaseTest {
protected:
    CustomerOperations m_customers{m_db};
    CategoryOperations m_categories{m_db};
    BrandOperations m_brands{m_db};
    SupplierOperations m_suppliers{m_db};
};

TEST_F(MasterDataTest, CompanyIsTrimmedAndStampedOnInsertOnly) {
    CompanyOperations company(m_db);
    EXPECT_FALSE(company.getCompany());
    ASSERT_TRUE(company.insertCompany("  Anand Stores ", " MG Road ", " 98470 ", " a@b.in ",
                                      " 32ABCDE1234F1Z5 "));
    auto row = company.getCompany();
    ASSERT_TRUE(row);
    EXPECT_EQ(row->value("companyName").toString(), "Anand Stores");
    EXPECT_EQ(row->value("companyGST").toString(), "32ABCDE1234F1Z5");
    // A literal time can match only while the clock behind the database stands still at this
    // moment during the test.
    EXPECT_EQ(row->value("createdDate").toString(), "2025-03-15 10:30:00");

    EXPECT_TRUE(company.updateCompany(row->value("companyId"), "Anand Traders", "", "", "", ""));
    EXPECT_TRUE(company.updateCompany(999, "Nobody", "", "", "", "")) << "no row is no failure";
    row = company.getCompany();
    EXPECT_EQ(row->value("companyName").toString(), "Anand Traders");
    EXPECT_EQ(row->value("createdDate").toString(), "2025-03-15 10:30:00");
}

TEST_F(MasterDataTest, FirstReadOfEmptyCustomersCreatesTheProtectedCashCustomer) {
    // This read inserts the Cash customer when the table is empty and returns it in the same list.
    const DbRows first = m_customers.getAllCustomer();
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(first[0].value("customerName").toString(), "Cash");
    EXPECT_EQ(first[0].value("contactNumber").toString(), "9999988888");
    EXPECT_TRUE(m_console->contains("Cash customer added successfully"));
    EXPECT_EQ(m_customers.getAllCustomer().size(), 1) << "seeded only once";

    const QVariant cash = first[0].value("customerId");
    // The guard is on the name alone: the same row accepts a new number and address as long as it
    // is still called "Cash".
    EXPECT_FALSE(m_customers.updateCustomer(cash, "Walk-in", "1", "", "", ""));
    EXPECT_TRUE(m_console->contains("Cannot change cash customer name"));
    EXPECT_TRUE(m_customers.updateCustomer(cash, "Cash", "9000000000", "Kochi", "", ""));
    EXPECT_EQ(m_customers.getCustomerById(cash)->value("contactNumber").toString(), "9000000000");

    // value() is the answer to the question, whereas the truth of the returned object itself says
    // whether the check could be run.
    EXPECT_FALSE(m_customers.canDeleteCustomer(cash).value());
    EXPECT_FALSE(m_customers.deleteCustomer(cash));
    EXPECT_TRUE(m_console->contains("Cannot delete cash customer"));
    EXPECT_EQ(m_customers.getAllCustomer().size(), 1);
}

TEST_F(MasterDataTest, CustomerWithASalesInvoiceCannotBeDeleted) {
    // Called for its side effect: it seeds Cash into the empty table, so Ravi and Meera follow at
    // rows[1] and rows[2]. Had Ravi been inserted first, the table would no longer be empty and
    // the indexes below would shift.
    m_customers.getAllCustomer();
    ASSERT_TRUE(m_customers.insertCustomer("  Ravi ", "9", "Kochi", "", ""));
    ASSERT_TRUE(m_customers.insertCustomer("Meera", "8", "Kochi", "", ""));
    const DbRows rows = m_customers.getAllCustomer();
    const QVariant ravi = rows[1].value("customerId");
    const QVariant meera = rows[2].value("customerId");
    EXPECT_EQ(rows[1].value("customerName").toString(), "Ravi");
    m_db.execute("INSERT INTO salesMasters (salesInvoiceId, customerId) VALUES ('S1', ?)", {ravi});
    EXPECT_FALSE(m_customers.canDeleteCustomer(ravi).value());
    EXPECT_TRUE(m_customers.canDeleteCustomer(meera).value());
    EXPECT_TRUE(m_customers.deleteCustomer(meera));
    EXPECT_TRUE(m_customers.deleteCustomer(12345)) << "a missing id deletes nothing, successfully";
    // Updating a missing customer is a failure, unlike deleting one, and unlike updateCompany,
    // which answers true for an unknown id.
    EXPECT_FALSE(m_customers.updateCustomer(12345, "Ghost", "", "", "", ""));
}

TEST_F(MasterDataTest, CategoriesAndBrandsAreGuardedByProductsOnly) {
    ASSERT_TRUE(m_categories.insertCategory(" Beverages ", "Drinks"));
    const QVariant beverages = m_categories.getAllCategory()[0].value("categoryId");
    ASSERT_TRUE(m_brands.insertBrand(" Tata ", "", beverages));
    ASSERT_TRUE(m_brands.insertBrand("Brooke Bond", "", beverages));
    const DbRows brands = m_brands.getAllBrands();
    ASSERT_EQ(brands.size(), 2);
    EXPECT_EQ(brands[0].value("brandName").toString(), "Brooke Bond") << "ordered by name";
    EXPECT_EQ(brands[1].value("categoryName").toString(), "Beverages");
    // A null category matches no brand; it does not mean every brand.
    EXPECT_TRUE(m_brands.getBrandsByCategory(QVariant()).isEmpty());
    EXPECT_EQ(m_brands.getBrandsByCategory(beverages).size(), 2);

    EXPECT_TRUE(m_categories.canDeleteCategory(beverages).value()) << "brands do not block";
    const QVariant tata = brands[1].value("brandId");
    m_db.execute("INSERT INTO products (productName, brandId) VALUES ('Tea', ?)", {tata});
    EXPECT_FALSE(m_brands.canDeleteBrand(tata).value());
    EXPECT_TRUE(m_brands.canDeleteBrand(brands[0].value("brandId")).value());

    // The brands outlive their category: they stay in the list, and categoryName reads as null.
    ASSERT_TRUE(m_categories.deleteCategory(beverages));
    EXPECT_TRUE(m_brands.getAllBrands()[0].value("categoryName").isNull());
    // This test creates no category 77; the answer comes from the product that refers to it, not
    // from the category table.
    m_db.execute("INSERT INTO products (productName, categoryId) VALUES ('Coffee', 77)");
    EXPECT_FALSE(m_categories.canDeleteCategory(77).value());
}

TEST_F(MasterDataTest, SupplierBindsNamedValuesAndIsGuardedByPurchasesAndReturns) {
    // Values are bound by key, so a key left out of the map, as for the second supplier, is stored
    // as NULL.
    ASSERT_TRUE(m_suppliers.insertSupplier({{"supplierName", "Kerala Traders"},
                                            {"contactNumber", "9847000000"},
                                            {"activeOrNot", "Active"}}));
    ASSERT_TRUE(m_suppliers.insertSupplier({{"supplierName", "Malabar Foods"}}));
    const DbRows rows = m_suppliers.getAllSuppliers();
    const QVariant kerala = rows[0].value("supplierId");
    const QVariant malabar = rows[1].value("supplierId");
    EXPECT_TRUE(rows[1].value("activeOrNot").isNull());

    // An update rewrites the whole row: passing the name alone wipes the contact number stored
    // above. Callers must hand over every value they want to keep.
    ASSERT_TRUE(m_suppliers.updateSupplier({{"supplierName", "Kerala Traders Ltd"}}, kerala));
    EXPECT_TRUE(m_suppliers.getAllSuppliers()[0].value("contactNumber").isNull())
        << "a missing key binds null";

    m_db.execute("INSERT INTO productSupplier (productSupplierId, supplierId) VALUES ('1-1', ?)",
                 {malabar});
    EXPECT_TRUE(m_suppliers.canDeleteSupplier(malabar).value()) << "price records do not block";
    // Each supplier is blocked by a different table: malabar by a purchase return and kerala by a
    // purchase.
    m_db.execute("INSERT INTO purchaseReturnMasters (purchaseReturnInvoiceId, supplierId) "
                 "VALUES ('PR1', ?)",
                 {malabar});
    m_db.execute("INSERT INTO purchaseMasters (purchaseInvoiceId, supplierId) VALUES ('P1', ?)",
                 {kerala});
    EXPECT_FALSE(m_suppliers.canDeleteSupplier(malabar).value());
    EXPECT_FALSE(m_suppliers.canDeleteSupplier(kerala).value());
    // Deleting does not ask canDeleteSupplier first: kerala goes although purchase P1 refers to
    // it. Asking is up to the caller, while deleteCustomer refuses the Cash row by itself.
    EXPECT_TRUE(m_suppliers.deleteSupplier(kerala));
}

TEST_F(MasterDataTest, DiscountsAreSeededIntoAnEmptyTableOnly) {
    DiscountOperations discounts(m_db);
    QStringList names;
    // Fetching the list from the empty table is what puts the seven discounts in.
    for (const DbRow& row : discounts.getAllDiscounts())
        names.append(row.value("discountName").toString());
    EXPECT_EQ(names, QStringList({"No Discount", "5% Discount", "Festival Offer", "Bulk Purchase",
                                  "Seasonal Sale", "Clearance Sale", "Member Discount"}));
    // The insert has to come before the next read, since a read of the emptied table would seed
    // the standard discounts again.
    m_db.execute("DELETE FROM discount");
    EXPECT_GT(discounts.insertDiscount("Staff", 10).value(), 0);
    EXPECT_EQ(discounts.getAllDiscounts().size(), 1) << "a user's row stops the seeding";
}

TEST_F(MasterDataTest, FailuresPrintTheirLineAndAnswerTheirFailureValue) {
    m_db.execute("DROP TABLE category");
    m_db.execute("DROP TABLE tax");
    m_db.execute("DROP VIEW view_productDetails_UBQ");
    // The check for deleting a category looks at products, so that table must go as well before
    // canDeleteCategory can fail.
    m_db.execute("DROP TABLE products");
    EXPECT_FALSE(m_categories.insertCategory("Tea", ""));
    EXPECT_TRUE(m_console->hasLineStartingWith("Insert category failed: "));
    // The result itself is empty here, which keeps "could not check" apart from a checked "no".
    EXPECT_FALSE(m_categories.canDeleteCategory(1));
    EXPECT_TRUE(m_console->hasLineStartingWith("Error checking category dependencies: "));
    EXPECT_THROW(m_categories.getAllCategory(), std::exception) << "plain reads let errors through";
    TaxOperations taxes(m_db);
    EXPECT_FALSE(taxes.insertTax("GST 5%", 5));
    EXPECT_TRUE(m_console->hasLineStartingWith("Insert tax failed: "));
}

} // namespace

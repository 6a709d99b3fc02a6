/*
 * Reads and writes the shop's master tables: company, categories, brands, customers, suppliers,
 * taxes and discounts. Each class holds only a reference to the shared DBHelper, so nothing is
 * cached and every call goes to the database. List reads call it directly, while writes and the
 * can-delete questions run inside reported, which takes the operation's failure prefix and gives
 * back a Result. The delete methods do not ask their can-delete partner, so a caller asks first
 * and deletes after. Reading the customers or the discounts can also write, because an empty table
 * is first given its starting rows and then read again.
 */
#include "db/master_data_operations.h"

#include "db/db_error.h"
#include "db/db_helper.h"
#include "db/reported.h"
#include "platform/console.h"

namespace orvanta {

// ---- Company ----

// Lists come in the order of writing, by key: the file's own order, which the
// server's tables do not keep (an updated row moves).

std::optional<DbRow> CompanyOperations::getCompany() {
    // With several company rows the lowest companyId wins, on either engine; an empty table gives
    // an empty optional.
    return m_db.queryFirst(QStringLiteral("SELECT * FROM company ORDER BY companyId"));
}

// Text fields are trimmed before they are stored, but the registration type and state are bound as
// given, so leaving them out stores null.
Result<void>
CompanyOperations::insertCompany(const QString& companyName, const QString& companyAddress,
                                 const QString& contactNumber, const QString& companyEmail,
                                 const QString& companyGST, const QVariant& registrationType,
                                 const QVariant& stateCode) {
    return reported(QStringLiteral("Insert company failed: "), [&] {
        // Values bind by position, so the list must keep the order of the columns: the creation
        // time is the sixth of eight, between the GST number and the registration type.
        m_db.execute(QStringLiteral("INSERT INTO company (companyName, companyAddress, "
                                    "contactNumber, companyEmail, companyGST, createdDate, "
                                    "registrationType, stateCode) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                     {companyName.trimmed(), companyAddress.trimmed(), contactNumber.trimmed(),
                      companyEmail.trimmed(), companyGST.trimmed(), DBHelper::nowText(),
                      registrationType, stateCode});
    });
}

// Leaves createdDate alone, so the row keeps the time of its insert. All the other columns are
// overwritten: a call that omits the last two arguments sets a stored registration type and state
// back to null.
Result<void>
CompanyOperations::updateCompany(const QVariant& companyId, const QString& companyName,
                                 const QString& companyAddress, const QString& contactNumber,
                                 const QString& companyEmail, const QString& companyGST,
                                 const QVariant& registrationType, const QVariant& stateCode) {
    return reported(QStringLiteral("Update company failed: "), [&] {
        m_db.execute(QStringLiteral("UPDATE company SET companyName = ?, companyAddress = ?, "
                                    "contactNumber = ?, companyEmail = ?, companyGST = ?, "
                                    "registrationType = ?, stateCode = ? WHERE companyId = ?"),
                     {companyName.trimmed(), companyAddress.trimmed(), contactNumber.trimmed(),
                      companyEmail.trimmed(), companyGST.trimmed(), registrationType, stateCode,
                      companyId});
    });
}

// ---- Category ----

DbRows CategoryOperations::getAllCategory() {
    return m_db.query(QStringLiteral("SELECT * FROM category ORDER BY categoryId"));
}

Result<void> CategoryOperations::insertCategory(const QString& categoryName,
                                                const QVariant& description) {
    return reported(QStringLiteral("Insert category failed: "), [&] {
        m_db.execute(
            QStringLiteral("INSERT INTO category (categoryName, description) VALUES (?, ?)"),
            {categoryName.trimmed(), description});
    });
}

// Replaces both columns, so a caller changing only the name must pass the old description along.
Result<void> CategoryOperations::updateCategory(const QVariant& categoryId,
                                                const QString& categoryName,
                                                const QVariant& description) {
    return reported(QStringLiteral("Update category failed: "), [&] {
        m_db.execute(
            QStringLiteral(
                "UPDATE category SET categoryName = ?, description = ? WHERE categoryId = ?"),
            {categoryName.trimmed(), description, categoryId});
    });
}

// Runs the delete without looking for products that use the category; that question belongs to
// canDeleteCategory, asked beforehand.
Result<void> CategoryOperations::deleteCategory(const QVariant& categoryId) {
    return reported(QStringLiteral("Delete category failed: "), [&] {
        m_db.execute(QStringLiteral("DELETE FROM category WHERE categoryId = ?"), {categoryId});
    });
}

Result<bool> CategoryOperations::canDeleteCategory(const QVariant& categoryId) {
    return reported(QStringLiteral("Error checking category dependencies: "), [&] {
        // One matching product is enough to say no, hence LIMIT 1 instead of a count. A failed
        // query comes back as a failure, which is different from a false answer, so callers must
        // check the Result before its value.
        return !m_db.exists(QStringLiteral("SELECT 1 FROM products WHERE categoryId = ? LIMIT 1"),
                            {categoryId});
    });
}

// ---- Brand ----

namespace {
// The left join keeps a brand whose category is null or no longer there, with a null categoryName;
// an inner join would drop it from the lists. The text ends before any WHERE or ORDER BY, so
// callers add those, in that order.
const QString kBrandSelect = QStringLiteral(
    "SELECT b.brandId, b.brandName, b.brandDesc, b.categoryId, c.categoryName FROM brand b "
    "LEFT JOIN category c ON b.categoryId = c.categoryId");
// Unnamed brands first, as SQLite sorts NULLs ascending.
QString brandOrder(const DBHelper& db) {
    // PostgreSQL puts NULLs last in an ascending sort unless told otherwise, so the server needs
    // the extra words to match the file's order. The leading space separates the clause from the
    // text it is appended to.
    return db.onServer() ? QStringLiteral(" ORDER BY b.brandName NULLS FIRST")
                         : QStringLiteral(" ORDER BY b.brandName");
}
} // namespace

DbRows BrandOperations::getAllBrands() {
    return m_db.query(kBrandSelect + brandOrder(m_db));
}

DbRows BrandOperations::getBrandNames() {
    return m_db.query(QStringLiteral("SELECT brandId, brandName FROM brand"));
}

DbRows BrandOperations::getBrandsByCategory(const QVariant& categoryId) {
    // In SQL a comparison with NULL matches no row, so the query could only come back empty.
    if (categoryId.isNull())
        return {};
    return m_db.query(kBrandSelect + QStringLiteral(" WHERE b.categoryId = ?") + brandOrder(m_db),
                      {categoryId});
}

Result<void> BrandOperations::insertBrand(const QString& brandName, const QVariant& brandDesc,
                                          const QVariant& categoryId) {
    return reported(QStringLiteral("Insert brand failed: "), [&] {
        m_db.execute(
            QStringLiteral("INSERT INTO brand (brandName, brandDesc, categoryId) VALUES (?, ?, ?)"),
            {brandName.trimmed(), brandDesc, categoryId});
    });
}

Result<void> BrandOperations::updateBrand(const QVariant& brandId, const QString& brandName,
                                          const QVariant& brandDesc, const QVariant& categoryId) {
    return reported(QStringLiteral("Update brand failed: "), [&] {
        m_db.execute(QStringLiteral("UPDATE brand SET brandName = ?, brandDesc = ?, categoryId = ? "
                                    "WHERE brandId = ?"),
                     {brandName.trimmed(), brandDesc, categoryId, brandId});
    });
}

Result<void> BrandOperations::deleteBrand(const QVariant& brandId) {
    return reported(QStringLiteral("Delete brand failed: "), [&] {
        m_db.execute(QStringLiteral("DELETE FROM brand WHERE brandId = ?"), {brandId});
    });
}

Result<bool> BrandOperations::canDeleteBrand(const QVariant& brandId) {
    return reported(QStringLiteral("Error checking brand dependencies: "), [&] {
        // Products hold their own brandId, so this looks there directly and does not go through
        // the brand's category.
        return !m_db.exists(QStringLiteral("SELECT 1 FROM products WHERE brandId = ? LIMIT 1"),
                            {brandId});
    });
}

// ---- Customer ----

const QString CustomerOperations::kCashCustomerName = QStringLiteral("Cash");

DbRows CustomerOperations::getAllCustomer() {
    return readAddingCashCustomer(QStringLiteral("SELECT * FROM customer ORDER BY customerId"));
}

// Runs the given select, and only when it finds nothing adds the cash customer and runs it again,
// so the caller gets the row as stored, with its key. The select must cover the whole table: with
// a filter, an empty result would not mean that the shop has no customers.
DbRows CustomerOperations::readAddingCashCustomer(const QString& select) {
    DbRows rows = m_db.query(select);
    if (!rows.isEmpty())
        return rows;
    insertCashCustomer();
    return m_db.query(select);
}

// Adds the row without checking for an existing one; readAddingCashCustomer does that check. A
// failure is only printed, not returned, so the read that follows may still be empty.
void CustomerOperations::insertCashCustomer() {
    // The state code is left to its default, so the cash customer starts with none.
    const Result<void> inserted =
        insertCustomer(kCashCustomerName, QStringLiteral("9999988888"), QStringLiteral("Kochi"),
                       QStringLiteral("GSTIN1234"), QStringLiteral("Edappally"));
    console(inserted ? QStringLiteral("Cash customer added successfully")
                     : QStringLiteral("Failed to insert cash customer: ") + inserted.error().cause);
}

std::optional<DbRow> CustomerOperations::getCustomerById(const QVariant& customerId) {
    return m_db.queryFirst(QStringLiteral("SELECT * FROM customer WHERE customerId = ?"),
                           {customerId});
}

// Only the name is trimmed; the other fields are bound as they come, and a null stays null.
Result<void> CustomerOperations::insertCustomer(const QString& customerName,
                                                const QVariant& contactNumber,
                                                const QVariant& location, const QVariant& GSTNumber,
                                                const QVariant& customerAddress,
                                                const QVariant& stateCode) {
    return reported(QStringLiteral("Insert customer failed: "), [&] {
        m_db.execute(QStringLiteral("INSERT INTO customer (customerName, contactNumber, "
                                    "location,GSTNumber,customerAddress, stateCode) VALUES (?, ?, "
                                    "?, ?, ?, ?)"),
                     {customerName.trimmed(), contactNumber, location, GSTNumber, customerAddress,
                      stateCode});
    });
}

// The stored row is read first, both to find out whether the customer exists and to protect the
// cash customer's name. The cash customer's other fields can be changed freely.
Result<void> CustomerOperations::updateCustomer(const QVariant& customerId,
                                                const QString& customerName,
                                                const QVariant& contactNumber,
                                                const QVariant& location, const QVariant& GSTNumber,
                                                const QVariant& customerAddress,
                                                const QVariant& stateCode) {
    // The return type is spelled out because the lambda returns both std::unexpected and an empty
    // success, from which the compiler could not deduce one type.
    return reported(QStringLiteral("Update customer failed: "), [&]() -> Result<void> {
        const auto stored = m_db.queryFirst(
            QStringLiteral("SELECT * FROM customer WHERE customerId = ?"), {customerId});
        // An UPDATE that matches no row is not an error in SQL, so without this check an unknown
        // id would look like a successful save.
        if (!stored)
            return std::unexpected(Failure::unworded(QStringLiteral("No such customer")));
        // Both comparisons are exact and come before trimming: a stored "cash" is not protected,
        // and renaming "Cash" to "Cash " is refused although trimming would give the same name.
        if (stored->value(QStringLiteral("customerName")).toString() == kCashCustomerName &&
            customerName != kCashCustomerName) {
            console(QStringLiteral("Cannot change cash customer name"));
            return std::unexpected(
                Failure::unworded(QStringLiteral("Cannot change cash customer name")));
        }
        m_db.execute(QStringLiteral("UPDATE customer SET customerName = ?, contactNumber = ?, "
                                    "location = ?, GSTNumber = ?, customerAddress = ?, "
                                    "stateCode = ? WHERE customerId = ?"),
                     {customerName.trimmed(), contactNumber, location, GSTNumber, customerAddress,
                      stateCode, customerId});
        return {};
    });
}

// Refuses the cash customer by its stored name, whatever its id. An unknown id passes this test,
// and the DELETE then matches nothing.
Result<void> CustomerOperations::deleteCustomer(const QVariant& customerId) {
    return reported(QStringLiteral("Delete customer failed: "), [&]() -> Result<void> {
        const auto customer = getCustomerById(customerId);
        if (customer &&
            customer->value(QStringLiteral("customerName")).toString() == kCashCustomerName) {
            console(QStringLiteral("Cannot delete cash customer"));
            return std::unexpected(
                Failure::unworded(QStringLiteral("Cannot delete cash customer")));
        }
        m_db.execute(QStringLiteral("DELETE FROM customer WHERE customerId = ?"), {customerId});
        return {};
    });
}

// The cash customer answers false even without any sales, in line with the refusal in
// deleteCustomer. For the others, a single sale in salesMasters is enough to say no.
Result<bool> CustomerOperations::canDeleteCustomer(const QVariant& customerId) {
    return reported(QStringLiteral("Error checking customer dependencies: "), [&] {
        const auto customer = m_db.queryFirst(
            QStringLiteral("SELECT customerName FROM customer WHERE customerId = ?"), {customerId});
        if (customer &&
            customer->value(QStringLiteral("customerName")).toString() == kCashCustomerName)
            return false;
        return !m_db.exists(
            QStringLiteral("SELECT 1 FROM salesMasters WHERE customerId = ? LIMIT 1"),
            {customerId});
    });
}

// ---- Supplier ----

namespace {
// Turns the map into nine values in a fixed order, shared by the insert and the update. The order
// of keys must match the column order in both statements, since the placeholders bind by position:
// GSTNumber, fourth here, fills the fourth question mark. A new column must be added in all three
// places.
QVariantList supplierValues(const QVariantMap& values) {
    static const char* const keys[] = {"supplierName", "location",        "contactNumber",
                                       "GSTNumber",    "activeOrNot",     "paymentTerms",
                                       "paymentMode",  "supplierAddress", "stateCode"};
    QVariantList bound;
    // A key absent from the map gives an invalid QVariant, which keeps its place in the list so
    // that later values do not shift.
    for (const char* key : keys)
        bound.append(values.value(QString::fromLatin1(key)));
    return bound;
}
} // namespace

DbRows SupplierOperations::getAllSuppliers() {
    return m_db.query(QStringLiteral("SELECT * FROM supplier ORDER BY supplierId"));
}

DbRows SupplierOperations::getSupplierNames() {
    return m_db.query(QStringLiteral(
        "SELECT supplierId, supplierName, activeOrNot FROM supplier ORDER BY supplierId"));
}

Result<void> SupplierOperations::insertSupplier(const QVariantMap& values) {
    return reported(QStringLiteral("Insert supplier failed: "), [&] {
        m_db.execute(QStringLiteral("INSERT INTO supplier (supplierName, location, contactNumber, "
                                    "GSTNumber,activeOrNot, paymentTerms, paymentMode, "
                                    "supplierAddress, stateCode ) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
                                    "?)"),
                     supplierValues(values));
    });
}

// Writes all nine columns, so a key left out of the map clears its stored value; callers pass the
// whole record, not only the changes.
Result<void> SupplierOperations::updateSupplier(const QVariantMap& values,
                                                const QVariant& supplierId) {
    return reported(QStringLiteral("Update supplier failed: "), [&] {
        // The id is appended as the tenth value, for the WHERE that follows the nine columns.
        m_db.execute(QStringLiteral("UPDATE supplier SET supplierName = ?, location = ?, "
                                    "contactNumber = ?, GSTNumber = ?, activeOrNot = ?, "
                                    "paymentTerms = ?, paymentMode = ?, supplierAddress = ?, "
                                    "stateCode = ? WHERE supplierId = ?"),
                     supplierValues(values) << supplierId);
    });
}

Result<void> SupplierOperations::deleteSupplier(const QVariant& supplierId) {
    return reported(QStringLiteral("Delete supplier failed: "), [&] {
        m_db.execute(QStringLiteral("DELETE FROM supplier WHERE supplierId = ?"), {supplierId});
    });
}

Result<bool> SupplierOperations::canDeleteSupplier(const QVariant& supplierId) {
    return reported(QStringLiteral("Error checking supplier dependencies: "), [&] {
        // Purchases and purchase returns are separate tables, and a supplier may appear in either,
        // so both must be free of it.
        const bool purchased = m_db.exists(
            QStringLiteral("SELECT 1 FROM purchaseMasters WHERE supplierId = ? LIMIT 1"),
            {supplierId});
        const bool returned = m_db.exists(
            QStringLiteral("SELECT 1 FROM purchaseReturnMasters WHERE supplierId = ? LIMIT 1"),
            {supplierId});
        return !purchased && !returned;
    });
}

// ---- Tax and discount ----

namespace {
struct BasicRate {
    const char* name;
    double percentage;
};
// Percentages are in whole percent, so 5 means 5%, not 0.05. Rows are inserted from top to bottom.
const BasicRate kBasicDiscounts[] = {
    {"No Discount", 0},    {"5% Discount", 5},     {"Festival Offer", 15},  {"Bulk Purchase", 20},
    {"Seasonal Sale", 25}, {"Clearance Sale", 40}, {"Member Discount", 10},
};

// Shared by taxes and discounts, whose tables differ only in the names used here. The name is
// stored untrimmed, and each new rate starts as "active".
Result<qint64> insertRate(DBHelper& db, const QString& table, const QString& nameColumn,
                          const QString& percentageColumn, const QString& failureLine,
                          const QString& name, double percentage) {
    return reported(failureLine, [&] {
        // Table and column names cannot be bound as values, so they are put into the text; they
        // must be fixed names from the code, as both callers pass, and never user input. For a tax
        // this gives INSERT INTO tax (taxName, activeOrNot, taxPercentage), with the three values
        // bound in that order.
        return db.insert(QStringLiteral("INSERT INTO %1 (%2, activeOrNot, %3) VALUES (?, ?, ?)")
                             .arg(table, nameColumn, percentageColumn),
                         {name, QStringLiteral("active"), percentage});
    });
}
} // namespace

DbRows TaxOperations::getAllTaxes() {
    return m_db.query(QStringLiteral("SELECT * FROM tax ORDER BY taxId"));
}

Result<qint64> TaxOperations::insertTax(const QString& taxName, double taxPercentage) {
    return insertRate(m_db, QStringLiteral("tax"), QStringLiteral("taxName"),
                      QStringLiteral("taxPercentage"), QStringLiteral("Insert tax failed: "),
                      taxName, taxPercentage);
}

// The second read returns the seeded rows with their keys. A shop with even one discount of its
// own gets none of the basic ones.
DbRows DiscountOperations::getAllDiscounts() {
    const QString select = QStringLiteral("SELECT * FROM discount ORDER BY discountId");
    DbRows rows = m_db.query(select);
    if (!rows.isEmpty())
        return rows;
    insertBasicDiscounts();
    return m_db.query(select);
}

// Adds the rows without looking at what the table holds; getAllDiscounts calls it only when the
// table is empty.
void DiscountOperations::insertBasicDiscounts() {
    for (const BasicRate& discount : kBasicDiscounts) {
        const Result<qint64> inserted =
            insertDiscount(QString::fromUtf8(discount.name), discount.percentage);
        // The first failure ends the loop, so the success line below is printed only when all
        // seven were inserted.
        if (!inserted) {
            console(QStringLiteral("Failed to insert basic discounts: ") + inserted.error().cause);
            return;
        }
    }
    console(QStringLiteral("Basic discounts added successfully"));
}

Result<qint64> DiscountOperations::insertDiscount(const QString& discountName,
                                                  double discountPercentage) {
    return insertRate(m_db, QStringLiteral("discount"), QStringLiteral("discountName"),
                      QStringLiteral("discountPercentage"),
                      QStringLiteral("Insert discount failed: "), discountName, discountPercentage);
}

} // namespace orvanta

#pragma once

#include "db/db_row.h"
#include "db/failure.h"

#include <QVariantMap>

#include <optional>

namespace orvanta {

class DBHelper;

// The shop's own record; the program uses the first row.
class CompanyOperations {
public:
    explicit CompanyOperations(DBHelper& db) : m_db(db) {}
    // Errors propagate.
    std::optional<DbRow> getCompany();
    // The registration type is "Regular", "Composition" or "Unregistered" (null:
    // a record from before, read as Regular with a GSTIN, as before); the state
    // is its two-digit GST code.
    Result<void> insertCompany(const QString& companyName, const QString& companyAddress,
                               const QString& contactNumber, const QString& companyEmail,
                               const QString& companyGST, const QVariant& registrationType = {},
                               const QVariant& stateCode = {});
    Result<void> updateCompany(const QVariant& companyId, const QString& companyName,
                               const QString& companyAddress, const QString& contactNumber,
                               const QString& companyEmail, const QString& companyGST,
                               const QVariant& registrationType = {},
                               const QVariant& stateCode = {});

private:
    DBHelper& m_db;
};

class CategoryOperations {
public:
    explicit CategoryOperations(DBHelper& db) : m_db(db) {}
    DbRows getAllCategory();
    Result<void> insertCategory(const QString& categoryName, const QVariant& description);
    Result<void> updateCategory(const QVariant& categoryId, const QString& categoryName,
                                const QVariant& description);
    Result<void> deleteCategory(const QVariant& categoryId);
    // False while a product uses the category; brands do not block it.
    Result<bool> canDeleteCategory(const QVariant& categoryId);

private:
    DBHelper& m_db;
};

class BrandOperations {
public:
    explicit BrandOperations(DBHelper& db) : m_db(db) {}
    // With the category's name (null when the category is gone), ordered by name.
    DbRows getAllBrands();
    // Each brand's id and name alone, unordered: for showing names by id.
    DbRows getBrandNames();
    // Empty for a null category, without touching the database.
    DbRows getBrandsByCategory(const QVariant& categoryId);
    Result<void> insertBrand(const QString& brandName, const QVariant& brandDesc,
                             const QVariant& categoryId);
    Result<void> updateBrand(const QVariant& brandId, const QString& brandName,
                             const QVariant& brandDesc, const QVariant& categoryId);
    Result<void> deleteBrand(const QVariant& brandId);
    Result<bool> canDeleteBrand(const QVariant& brandId);

private:
    DBHelper& m_db;
};

// The walk-in customer named exactly "Cash" is created by the first read of an
// empty table, keeps its name and cannot be deleted.
class CustomerOperations {
public:
    static const QString kCashCustomerName;

    explicit CustomerOperations(DBHelper& db) : m_db(db) {}
    // Every customer, the walk-in customer added first to a shop with none.
    DbRows getAllCustomer();
    void insertCashCustomer();
    // Errors propagate.
    std::optional<DbRow> getCustomerById(const QVariant& customerId);
    // The state is the buyer's two-digit GST code (the place of supply of its
    // sales); null when none was picked.
    Result<void> insertCustomer(const QString& customerName, const QVariant& contactNumber,
                                const QVariant& location, const QVariant& GSTNumber,
                                const QVariant& customerAddress, const QVariant& stateCode = {});
    Result<void> updateCustomer(const QVariant& customerId, const QString& customerName,
                                const QVariant& contactNumber, const QVariant& location,
                                const QVariant& GSTNumber, const QVariant& customerAddress,
                                const QVariant& stateCode = {});
    Result<void> deleteCustomer(const QVariant& customerId);
    Result<bool> canDeleteCustomer(const QVariant& customerId);

private:
    DbRows readAddingCashCustomer(const QString& select);

    DBHelper& m_db;
};

// Supplier values come keyed by column name ("stateCode" its GST state code);
// a missing key binds null.
class SupplierOperations {
public:
    explicit SupplierOperations(DBHelper& db) : m_db(db) {}
    DbRows getAllSuppliers();
    // Each supplier's id, name and activeOrNot alone, in the order of getAllSuppliers.
    DbRows getSupplierNames();
    Result<void> insertSupplier(const QVariantMap& values);
    Result<void> updateSupplier(const QVariantMap& values, const QVariant& supplierId);
    Result<void> deleteSupplier(const QVariant& supplierId);
    // False while a purchase or purchase return names the supplier.
    Result<bool> canDeleteSupplier(const QVariant& supplierId);

private:
    DBHelper& m_db;
};

class TaxOperations {
public:
    explicit TaxOperations(DBHelper& db) : m_db(db) {}
    // The slabs are seeded into an empty table when the file is opened
    // (addTaxModel); the Taxes screen edits them through RateMaster.
    DbRows getAllTaxes();
    Result<qint64> insertTax(const QString& taxName, double taxPercentage);

private:
    DBHelper& m_db;
};

class DiscountOperations {
public:
    explicit DiscountOperations(DBHelper& db) : m_db(db) {}
    // Seeds the basic discounts into an empty table first.
    DbRows getAllDiscounts();
    void insertBasicDiscounts();
    Result<qint64> insertDiscount(const QString& discountName, double discountPercentage);

private:
    DBHelper& m_db;
};

} // namespace orvanta

#pragma once

#include "db/db_row.h"
#include "db/write_result.h"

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
    WriteResult insertCompany(const QString& companyName, const QString& companyAddress,
                              const QString& contactNumber, const QString& companyEmail,
                              const QString& companyGST, const QVariant& registrationType = {},
                              const QVariant& stateCode = {});
    WriteResult updateCompany(const QVariant& companyId, const QString& companyName,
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
    WriteResult insertCategory(const QString& categoryName, const QVariant& description);
    WriteResult updateCategory(const QVariant& categoryId, const QString& categoryName,
                               const QVariant& description);
    bool deleteCategory(const QVariant& categoryId);
    // False while a product uses the category; brands do not block it.
    bool canDeleteCategory(const QVariant& categoryId);

private:
    DBHelper& m_db;
};

class BrandOperations {
public:
    explicit BrandOperations(DBHelper& db) : m_db(db) {}
    // With the category's name (null when the category is gone), ordered by name.
    DbRows getAllBrands();
    // Empty for a null category, without touching the database.
    DbRows getBrandsByCategory(const QVariant& categoryId);
    WriteResult insertBrand(const QString& brandName, const QVariant& brandDesc,
                            const QVariant& categoryId);
    WriteResult updateBrand(const QVariant& brandId, const QString& brandName,
                            const QVariant& brandDesc, const QVariant& categoryId);
    bool deleteBrand(const QVariant& brandId);
    bool canDeleteBrand(const QVariant& brandId);

private:
    DBHelper& m_db;
};

// The walk-in customer named exactly "Cash" is created by the first read of an
// empty table, keeps its name and cannot be deleted.
class CustomerOperations {
public:
    static const QString kCashCustomerName;

    explicit CustomerOperations(DBHelper& db) : m_db(db) {}
    DbRows getAllCustomer();
    void insertCashCustomer();
    std::optional<DbRow> getCustomerById(const QVariant& customerId);
    // The state is the buyer's two-digit GST code (the place of supply of its
    // sales); null when none was picked.
    WriteResult insertCustomer(const QString& customerName, const QVariant& contactNumber,
                               const QVariant& location, const QVariant& GSTNumber,
                               const QVariant& customerAddress, const QVariant& stateCode = {});
    WriteResult updateCustomer(const QVariant& customerId, const QString& customerName,
                               const QVariant& contactNumber, const QVariant& location,
                               const QVariant& GSTNumber, const QVariant& customerAddress,
                               const QVariant& stateCode = {});
    bool deleteCustomer(const QVariant& customerId);
    bool canDeleteCustomer(const QVariant& customerId);

private:
    DBHelper& m_db;
};

// Supplier values come keyed by column name ("stateCode" its GST state code);
// a missing key binds null.
class SupplierOperations {
public:
    explicit SupplierOperations(DBHelper& db) : m_db(db) {}
    DbRows getAllSuppliers();
    WriteResult insertSupplier(const QVariantMap& values);
    WriteResult updateSupplier(const QVariantMap& values, const QVariant& supplierId);
    bool deleteSupplier(const QVariant& supplierId);
    // False while a purchase or purchase return names the supplier.
    bool canDeleteSupplier(const QVariant& supplierId);

private:
    DBHelper& m_db;
};

class TaxOperations {
public:
    explicit TaxOperations(DBHelper& db) : m_db(db) {}
    // The slabs are seeded into an empty table when the file is opened
    // (addTaxModel); the Taxes screen edits them through RateMaster.
    DbRows getAllTaxes();
    // The new taxId, or 0 on failure.
    qint64 insertTax(const QString& taxName, double taxPercentage);

private:
    DBHelper& m_db;
};

class DiscountOperations {
public:
    explicit DiscountOperations(DBHelper& db) : m_db(db) {}
    // Seeds the basic discounts into an empty table first.
    DbRows getAllDiscounts();
    void insertBasicDiscounts();
    // The new discountId, or 0 on failure.
    qint64 insertDiscount(const QString& discountName, double discountPercentage);

private:
    DBHelper& m_db;
};

} // namespace orvanta

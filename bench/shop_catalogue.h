#pragma once

#include <QString>

// Names for the generated shop: categories with their HSN heading and GST rate,
// brands, parties and product names. Everything is derived from an index, so
// the same index always gives the same name.

struct Category {
    const char* name;
    const char* hsn; // four-digit HSN heading
    int gstPercent;
    const char* uom;
    bool nonStock;
    const char* items[4];
};

struct City {
    const char* name;
    int stateCode; // the first two digits of a GSTIN
};

extern const Category kCategories[];
extern const int kCategoryCount;
extern const City kCities[];
extern const int kCityCount;
constexpr int kBrandsPerCategory = 6;

struct ProductName {
    int category;
    int brand;
    int item;
    int size; // 0..4, smallest first
    QString text;
};

// Distinct for every index below 120,000.
ProductName productName(qint64 index);
QString brandName(int category, int brand);
QString supplierName(int index);
QString customerName(int index, bool business);

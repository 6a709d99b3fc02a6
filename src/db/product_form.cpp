/*
 * Turns the values typed on the product screen into a save request and decides whether they may be
 * saved. A save first asks for a refusal, which starts from the list of missing fields, and only a
 * form without one is converted and passed on to be written. The conversion makes no such check
 * itself: text that cannot be read becomes null or zero there instead of an error.
 */
#include "db/product_form.h"

namespace orvanta {

namespace {

// Null and text that is no number both give none, so callers need not tell "not picked" from
// "unreadable".
std::optional<qint64> wholeNumber(const QVariant& value) {
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    return value.isNull() || !ok ? std::nullopt : std::optional<qint64>(number);
}

// " 12.5 " gives 12.5; "abc" and blank text give 0.
double decimalOrZero(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? value : 0.0;
}

} // namespace

// The order is typed fields, then picked ones, then the unit, which differs from the order of
// Field. Text of spaces alone counts as missing.
QList<ProductForm::Field> ProductForm::missing() const {
    QList<Field> fields;
    const std::pair<Field, const QString*> typed[] = {
        {Field::name, &name},         {Field::hsn, &hsn},           {Field::barcode, &barcode},
        {Field::purchase, &purchase}, {Field::mrp, &mrp},           {Field::selling, &selling},
        {Field::maxStock, &maxStock}, {Field::minStock, &minStock}, {Field::reorder, &reorder},
    };
    for (const auto& [field, text] : typed)
        if (text->trimmed().isEmpty())
            fields.append(field);
    const std::pair<Field, const QVariant*> picked[] = {
        {Field::category, &categoryId}, {Field::brand, &brandId},       {Field::tax, &taxId},
        {Field::discount, &discountId}, {Field::supplier, &supplierId},
    };
    for (const auto& [field, value] : picked)
        if (value->isNull())
            fields.append(field);
    if (unit.trimmed().isEmpty())
        fields.append(Field::unit);
    return fields;
}

QString ProductForm::refusal() const {
    if (!missing().isEmpty())
        return QStringLiteral("Please fill all required fields");
    // storedNonStock is empty while adding, so a new product may be of either kind; only a stored
    // one is held to its kind.
    if (storedNonStock && *storedNonStock && !nonStock)
        return QStringLiteral("Non-Stock products cannot be converted to Stock");
    if (storedNonStock && !*storedNonStock && nonStock)
        return QStringLiteral("Stock products cannot be converted to Non-Stock");
    return {};
}

// Neither refusal() nor save() calls this, so a caller that wants the answer has to ask for it
// before saving.
Result<std::optional<DbRow>> ProductForm::barcodeOwner(DBHelper& db) const {
    return capture(QStringLiteral("The bar code could not be checked"),
                   [&] { return productWithBarcode(db, barcode, productId); });
}

ProductSave ProductForm::request() const {
    ProductSave save;
    save.productId = productId;
    ProductFields& product = save.product;
    product.productName = name.trimmed();
    const auto category = wholeNumber(categoryId);
    const auto brand = wholeNumber(brandId);
    // An id that is not a whole number is written as null, not as 0, which would read as a real
    // key.
    product.categoryId = category ? QVariant(*category) : QVariant();
    product.brandId = brand ? QVariant(*brand) : QVariant();
    product.location = location;
    product.uom = unit.trimmed();
    product.taxMode = taxMode;
    product.nonStock = nonStock ? 1 : 0;
    product.description = description.trimmed();
    product.HSNCode = hsn.trimmed();
    product.barCodeNumber = barcode.trimmed();
    product.productImage = picture.isEmpty() ? QVariant() : QVariant(picture);
    product.activeOrNot = active ? QStringLiteral("Y") : QStringLiteral("N");
    product.taxId = taxId.toString().trimmed();
    product.discountId = discountId.toString().trimmed();

    // A non-stock product (a service, a dish) has a selling price and nothing else.
    if (const auto supplier = wholeNumber(supplierId)) {
        // Made only when the supplier id reads as a whole number; otherwise no pricing is
        // assigned. A non-stock product typed with purchase 80, MRP 120 and selling 100 gets 0, 0
        // and 100.
        ProductPricing pricing;
        pricing.supplierId = *supplier;
        pricing.purchasePrice = nonStock ? 0.0 : decimalOrZero(purchase);
        pricing.mrp = nonStock ? 0.0 : decimalOrZero(mrp);
        pricing.sellingPrice = decimalOrZero(selling);
        save.pricing = pricing;
    }
    // The three levels stay text, as typed, while the current stock becomes a number. They are set
    // with or without a supplier.
    const QString none = QStringLiteral("0");
    save.maximumStock = nonStock ? none : maxStock;
    save.minimumStock = nonStock ? none : minStock;
    save.reorderLevel = nonStock ? none : reorder;
    save.currentStock = nonStock ? 0.0 : decimalOrZero(currentStock);
    save.status = status;
    save.entryDate = entryDate;
    save.userName = userName;
    return save;
}

Result<SavedProduct> ProductForm::save(DBHelper& db) const {
    // Checked before the database is touched, so a refused form writes nothing and its reason
    // comes back as the failure.
    if (const QString refused = refusal(); !refused.isEmpty())
        return std::unexpected(Failure::refused(refused));
    return saveProduct(db, request());
}

} // namespace orvanta

#include "screens/products.h"

#include "billing/invoice_line.h"
#include "billing/money.h"
#include "db/db_helper.h"
#include "db/master_data_operations.h"
#include "db/product_operations.h"
#include "platform/console.h"
#include "platform/folders.h"
#include "screens/brand.h"
#include "screens/category.h"
#include "screens/master_screen_parts.h"
#include "screens/supplier.h"
#include "widgets/commonwidgets.h"
#include "widgets/confirm_dialog.h"
#include "widgets/image_picker.h"
#include "widgets/message_bar.h"
#include "widgets/message_dialog.h"
#include "widgets/row_table.h"

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace orvanta {

namespace {

const QString kProductId = QStringLiteral("productId");
const QString kLinkId = QStringLiteral("productSupplierId");

QString money(const QVariant& value) {
    return formatMoney(value.isNull() ? 0.0 : value.toDouble());
}

QString storedOr(const QVariant& value, const QString& fallback) {
    return value.isNull() ? fallback : value.toString();
}

std::optional<qint64> wholeNumber(const QVariant& value) {
    bool ok = false;
    const qint64 number = value.toString().trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

double decimalOrZero(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? value : 0.0;
}

StandardTextField* textField(const QString& label, const QString& name, QWidget* parent) {
    auto* field = new StandardTextField(label, parent);
    field->setObjectName(name);
    return field;
}

StandardDropdown* dropdown(const QString& label, const QString& name, QWidget* parent) {
    auto* field = new StandardDropdown(label, parent);
    field->setObjectName(name);
    return field;
}

QCheckBox* toggle(const QString& name, QWidget* parent) {
    auto* box = new QCheckBox(parent);
    box->setObjectName(name);
    return box;
}

// A name looked up by id; "N/A" when the id is missing or unknown.
QString nameOrNotAvailable(const QHash<qint64, QString>& names, const QVariant& id) {
    if (id.isNull())
        return QStringLiteral("N/A");
    const auto it = names.constFind(id.toLongLong());
    return it == names.constEnd() ? QStringLiteral("N/A") : *it;
}

} // namespace

const QStringList& unitsOfMeasure() {
    static const QStringList units = {"Number", "Kg", "Metre", "Packet"};
    return units;
}

ProductPage::ProductPage(DBHelper& db, std::function<void()> close, const QString& userName,
                         QWidget* parent)
    : QWidget(parent), m_db(db), m_close(std::move(close)), m_userName(userName) {
    setObjectName(QStringLiteral("productPage"));
    auto* content = new QWidget();
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(12, 12, 12, 12);
    contentLayout->setSpacing(12);
    contentLayout->addWidget(buildForm());
    contentLayout->addWidget(buildList(), 1);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(content);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    m_messages = new MessageBar(this);
    setFocusProxy(m_name);

    _clearForm();
    refreshProducts();
}

QWidget* ProductPage::buildForm() {
    QFrame* card = makeCard(nullptr);
    m_name = textField(QStringLiteral("Product Name*"), QStringLiteral("productName"), card);
    m_category = dropdown(QStringLiteral("Category*"), QStringLiteral("categoryField"), card);
    m_brand = dropdown(QStringLiteral("Brand*"), QStringLiteral("brandField"), card);
    m_uom = dropdown(QStringLiteral("Unit of Measure*"), QStringLiteral("uomField"), card);
    m_tax = dropdown(QStringLiteral("Tax*"), QStringLiteral("taxField"), card);
    m_discount = dropdown(QStringLiteral("Discount*"), QStringLiteral("discountField"), card);
    m_hsn = textField(QStringLiteral("HSN Code*"), QStringLiteral("hsnField"), card);
    m_barcode = textField(QStringLiteral("Bar Code*"), QStringLiteral("barcodeField"), card);
    m_activeSwitch = toggle(QStringLiteral("statusSwitch"), card);
    m_nonStockSwitch = toggle(QStringLiteral("nonStockSwitch"), card);
    m_description =
        textField(QStringLiteral("Description"), QStringLiteral("descriptionField"), card);
    m_supplier = dropdown(QStringLiteral("Supplier*"), QStringLiteral("supplierField"), card);
    m_purchase = textField(QStringLiteral("Purchase*"), QStringLiteral("purchaseField"), card);
    m_mrp = textField(QStringLiteral("MRP*"), QStringLiteral("mrpField"), card);
    m_selling = textField(QStringLiteral("Selling Price*"), QStringLiteral("sellingField"), card);
    m_maxStock = textField(QStringLiteral("Max Stock*"), QStringLiteral("maxStockField"), card);
    m_minStock = textField(QStringLiteral("Min Stock*"), QStringLiteral("minStockField"), card);
    m_reorder = textField(QStringLiteral("Reorder*"), QStringLiteral("reorderField"), card);
    for (StandardTextField* price : {m_purchase, m_mrp, m_selling})
        price->setNumeric();
    for (StandardTextField* limit : {m_maxStock, m_minStock, m_reorder})
        limit->setDigitsOnly();

    QList<StandardDropdown::Item> units = {{QStringLiteral("UOM*"), QVariant()}};
    for (const QString& unit : unitsOfMeasure())
        units.append({unit, unit});
    m_uom->setItems(units);

    m_category->setAddManageAction([this] { _addCategory(); });
    m_brand->setAddManageAction([this] { _addBrand(); });
    m_supplier->setAddManageAction([this] { _addSupplier(); });

    m_pictureBox = new QLabel(card);
    m_pictureBox->setObjectName(QStringLiteral("pictureBox"));
    m_pictureBox->setFixedSize(100, 100);
    m_pictureBox->setAlignment(Qt::AlignCenter);
    m_pictureBox->setStyleSheet(
        QStringLiteral("background: #eceff1; border-radius: 6px; color: #90a4ae;"));
    m_upload = makeButton(QStringLiteral("Upload"), card);
    m_upload->setObjectName(QStringLiteral("uploadButton"));

    auto* detailsTitle = new QLabel(QStringLiteral("Product Details"), card);
    auto* pricingTitle = new QLabel(QStringLiteral("Supplier & Pricing"), card);
    for (QLabel* title : {detailsTitle, pricingTitle})
        title->setStyleSheet(QStringLiteral("font-size: 13pt; font-weight: bold; color: #1f4e79;"));
    m_supplierButton = makeButton(QStringLiteral("+ Supplier"), card);
    m_supplierButton->setObjectName(QStringLiteral("addSupplierLineButton"));
    m_supplierButton->setAccessibleName(QStringLiteral("Supplier"));
    m_supplierButton->setMinimumSize(100, 30);

    auto* statusRow = new QHBoxLayout();
    statusRow->addWidget(new QLabel(QStringLiteral("Status:"), card));
    statusRow->addWidget(m_activeSwitch);
    statusRow->addSpacing(24);
    statusRow->addWidget(new QLabel(QStringLiteral("Non-Stock:"), card));
    statusRow->addWidget(m_nonStockSwitch);
    statusRow->addStretch();

    auto* details = new QGridLayout();
    details->setHorizontalSpacing(12);
    details->setVerticalSpacing(8);
    details->addWidget(detailsTitle, 0, 0, 1, 3);
    details->addWidget(m_name, 1, 0, 1, 3);
    details->addWidget(m_category, 2, 0);
    details->addWidget(m_brand, 2, 1);
    details->addWidget(m_uom, 2, 2);
    details->addWidget(m_tax, 3, 0);
    details->addWidget(m_discount, 3, 1);
    details->addWidget(m_hsn, 3, 2);
    details->addWidget(m_barcode, 4, 0);
    details->addLayout(statusRow, 4, 1, 1, 2);
    details->addWidget(m_description, 5, 0, 1, 3);
    auto* picture = new QHBoxLayout();
    picture->addWidget(m_pictureBox);
    picture->addWidget(m_upload, 0, Qt::AlignBottom);
    picture->addStretch();

    auto* pricingHead = new QHBoxLayout();
    pricingHead->addWidget(pricingTitle);
    pricingHead->addWidget(m_supplierButton);
    pricingHead->addStretch();
    auto* pricing = new QGridLayout();
    pricing->setHorizontalSpacing(12);
    pricing->setVerticalSpacing(8);
    pricing->addLayout(pricingHead, 0, 0, 1, 3);
    pricing->addWidget(m_supplier, 1, 0, 1, 3);
    pricing->addWidget(m_purchase, 2, 0);
    pricing->addWidget(m_mrp, 2, 1);
    pricing->addWidget(m_selling, 2, 2);
    pricing->addWidget(m_maxStock, 3, 0);
    pricing->addWidget(m_minStock, 3, 1);
    pricing->addWidget(m_reorder, 3, 2);
    pricing->addLayout(picture, 4, 0, 1, 3);
    pricing->setRowStretch(5, 1);

    auto* closeButton = makeButton(QStringLiteral("Close"), card);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    m_clear = makeButton(QStringLiteral("Clear"), card);
    m_clear->setObjectName(QStringLiteral("clearButton"));
    m_save = makeButton(QStringLiteral("Save"), card, true);
    m_save->setObjectName(QStringLiteral("saveButton"));
    QHBoxLayout* buttons = formButtons(closeButton, {m_clear, m_save});

    auto* columns = new QHBoxLayout();
    columns->setSpacing(28);
    columns->addLayout(details, 3);
    columns->addLayout(pricing, 2);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(12);
    layout->addLayout(columns);
    layout->addLayout(buttons);

    connect(m_category, &StandardDropdown::valueChosen, this, &ProductPage::setCategory);
    connect(m_category, &StandardDropdown::tapped, this, [this] {
        QList<StandardDropdown::Item> items;
        for (const DbRow& row : CategoryOperations(m_db).getAllCategory())
            items.append({textOf(row, QStringLiteral("categoryName")),
                          row.value(QStringLiteral("categoryId"))});
        m_category->setItems(items);
    });
    connect(m_brand, &StandardDropdown::tapped, this, &ProductPage::reloadBrands);
    connect(m_uom, &StandardDropdown::valueChosen, this,
            [this](const QVariant& unit) { m_unit = unit.toString(); });
    connect(m_supplier, &StandardDropdown::tapped, this, [this] {
        QList<StandardDropdown::Item> items;
        for (const DbRow& row : SupplierOperations(m_db).getAllSuppliers())
            items.append({textOf(row, QStringLiteral("supplierName")),
                          row.value(QStringLiteral("supplierId"))});
        m_supplier->setItems(items);
    });
    connect(m_activeSwitch, &QCheckBox::toggled, this, [this](bool on) {
        m_active = on ? QStringLiteral("Y") : QStringLiteral("N");
        m_activeSwitch->setText(on ? QStringLiteral("Active") : QStringLiteral("Inactive"));
    });
    connect(m_nonStockSwitch, &QCheckBox::clicked, this, &ProductPage::setNonStock);
    connect(m_upload, &QPushButton::clicked, this, &ProductPage::_pickImage);
    connect(m_supplierButton, &QPushButton::clicked, this, &ProductPage::_addSupplierLine);
    connect(closeButton, &QPushButton::clicked, this, &ProductPage::_close);
    connect(m_clear, &QPushButton::clicked, this, &ProductPage::_clearForm);
    connect(m_save, &QPushButton::clicked, this, &ProductPage::_onSavePressed);

    setFocusOrder(this, {m_name,        m_category, m_brand,    m_uom,          m_tax,
                         m_discount,    m_hsn,      m_barcode,  m_activeSwitch, m_nonStockSwitch,
                         m_description, m_upload,   m_supplier, m_purchase,     m_mrp,
                         m_selling,     m_maxStock, m_minStock, m_reorder,      m_save},
                  true);
    return card;
}

QWidget* ProductPage::buildList() {
    QFrame* card = makeCard(nullptr);
    m_search = makeSearchField(QStringLiteral("Search Products"), true, card);
    auto lookup = [](const QHash<qint64, QString>& names, const QVariant& id) {
        return nameOrNotAvailable(names, id);
    };
    auto* model = new RowTableModel(
        {{QStringLiteral("S.No"), 2, [](const DbRow&, int i) { return QString::number(i + 1); }},
         {QStringLiteral("Product Name"), 10,
          [](const DbRow& r, int) { return textOf(r, QStringLiteral("productName")); }},
         {QStringLiteral("Description"), 15,
          [](const DbRow& r, int) { return textOf(r, QStringLiteral("description")); }},
         {QStringLiteral("Category"), 10,
          [this, lookup](const DbRow& r, int) {
              return lookup(m_categoryNames, r.value(QStringLiteral("categoryId")));
          }},
         {QStringLiteral("Brand"), 10,
          [this, lookup](const DbRow& r, int) {
              return lookup(m_brandNames, r.value(QStringLiteral("brandId")));
          }},
         {QStringLiteral("Supplier"), 10,
          [this, lookup](const DbRow& r, int) {
              return lookup(m_supplierNames, r.value(QStringLiteral("supplierId")));
          }},
         {QStringLiteral("MRP"), 8,
          [](const DbRow& r, int) {
              return QString(QStringLiteral("₹") + money(r.value(QStringLiteral("mrp"))));
          }},
         {QStringLiteral("Stock"), 8,
          [](const DbRow& r, int) {
              return storedOr(r.value(QStringLiteral("currentStock")), QStringLiteral("0"));
          }},
         {QStringLiteral("Status"), 8,
          [](const DbRow& r, int) {
              return textOf(r, QStringLiteral("activeOrNot")) == QLatin1String("Y")
                         ? QStringLiteral("✔ Active")
                         : QStringLiteral("− Inactive");
          },
          [](const DbRow& r) {
              return textOf(r, QStringLiteral("activeOrNot")) == QLatin1String("Y")
                         ? QColor(0x2e, 0x7d, 0x32)
                         : QColor(0xc6, 0x28, 0x28);
          }}},
        true);
    m_list = new RowTableView(model, QStringLiteral("No products"), card);
    m_list->setObjectName(QStringLiteral("list"));
    m_list->setMinimumHeight(320);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(m_search);
    layout->addWidget(m_list, 1);

    connect(m_search, &QLineEdit::textChanged, this, &ProductPage::applySearch);
    connect(m_list, &RowTableView::rowClicked, this,
            [this](int row) { showAddProductPopup(m_list->rowModel()->rows().value(row), true); });
    connect(m_list, &RowTableView::rowDoubleClicked, this,
            [this](int row) { showAddProductPopup(m_list->rowModel()->rows().value(row), false); });
    connect(m_list, &RowTableView::deleteClicked, this, &ProductPage::_deleteProduct);
    return card;
}

void ProductPage::loadLookups() {
    QList<StandardDropdown::Item> categories;
    m_categoryNames.clear();
    for (const DbRow& row : CategoryOperations(m_db).getAllCategory()) {
        const QVariant id = row.value(QStringLiteral("categoryId"));
        const QString name = textOf(row, QStringLiteral("categoryName"));
        categories.append({name, id});
        m_categoryNames.insert(id.toLongLong(), name);
    }
    m_category->setItems(categories);

    QList<StandardDropdown::Item> suppliers;
    m_supplierNames.clear();
    for (const DbRow& row : SupplierOperations(m_db).getAllSuppliers()) {
        const QVariant id = row.value(QStringLiteral("supplierId"));
        const QString name = textOf(row, QStringLiteral("supplierName"));
        suppliers.append({name, id});
        m_supplierNames.insert(id.toLongLong(), name);
    }
    m_supplier->setItems(suppliers);

    QList<StandardDropdown::Item> taxes = {{QStringLiteral("- Select -"), QVariant()}};
    for (const DbRow& row : TaxOperations(m_db).getAllTaxes())
        taxes.append({QStringLiteral("%1 (%2%)")
                          .arg(textOf(row, QStringLiteral("taxName")),
                               rateText(realOf(row.value(QStringLiteral("taxPercentage"))))),
                      row.value(QStringLiteral("taxId"))});
    m_tax->setItems(taxes);

    QList<StandardDropdown::Item> discounts = {{QStringLiteral("- Select -"), QVariant()}};
    for (const DbRow& row : DiscountOperations(m_db).getAllDiscounts())
        discounts.append(
            {QStringLiteral("%1 (%2%)")
                 .arg(textOf(row, QStringLiteral("discountName")),
                      rateText(realOf(row.value(QStringLiteral("discountPercentage"))))),
             row.value(QStringLiteral("discountId"))});
    m_discount->setItems(discounts);

    m_brandNames.clear();
    for (const DbRow& row : BrandOperations(m_db).getAllBrands())
        m_brandNames.insert(row.value(QStringLiteral("brandId")).toLongLong(),
                            textOf(row, QStringLiteral("brandName")));
}

void ProductPage::refreshProducts() {
    m_allRows = ProductDetailsViewOperations(m_db).getAllProductDetails();
    loadLookups();
    reloadBrands();
    const QSignalBlocker blocker(m_search);
    m_search->clear();
    applySearch();
}

QString ProductPage::categoryName(const QVariant& id) const {
    return nameOrNotAvailable(m_categoryNames, id);
}

void ProductPage::applySearch() {
    const QString needle = m_search->text().toLower();
    DbRows shown;
    for (const DbRow& row : std::as_const(m_allRows))
        if (textOf(row, QStringLiteral("productName")).toLower().contains(needle) ||
            textOf(row, QStringLiteral("description")).toLower().contains(needle) ||
            categoryName(row.value(QStringLiteral("categoryId"))).toLower().contains(needle))
            shown.append(row);
    std::stable_sort(shown.begin(), shown.end(), [](const DbRow& a, const DbRow& b) {
        return textOf(a, QStringLiteral("productName")).toLower() <
               textOf(b, QStringLiteral("productName")).toLower();
    });
    m_list->rowModel()->setRows(shown);
}

void ProductPage::reloadBrands() {
    const QVariant categoryId = m_category->selectedValue();
    QList<StandardDropdown::Item> brands;
    if (categoryId.isNull()) {
        brands.append({QStringLiteral("Select Category First"), QVariant()});
    } else {
        for (const DbRow& row : BrandOperations(m_db).getBrandsByCategory(categoryId))
            brands.append(
                {textOf(row, QStringLiteral("brandName")), row.value(QStringLiteral("brandId"))});
    }
    // setItems keeps the chosen brand only when it is still offered.
    m_brand->setItems(brands);
    m_brand->setEnabled(!categoryId.isNull());
}

void ProductPage::setCategory(const QVariant& categoryId) {
    m_category->setSelectedValue(categoryId);
    reloadBrands();
}

void ProductPage::setNonStock(bool nonStock) {
    m_nonStockSwitch->setChecked(nonStock);
    m_nonStockSwitch->setText(nonStock ? QStringLiteral("Yes") : QStringLiteral("No"));
    const QString value = nonStock ? QStringLiteral("0") : QString();
    for (StandardTextField* field : {m_maxStock, m_minStock, m_reorder, m_purchase, m_mrp}) {
        field->setText(value);
        field->setEnabled(!nonStock);
    }
    m_currentStock = value;
}

void ProductPage::refreshCaptions() {
    m_clear->setText(m_editing ? QStringLiteral("New") : QStringLiteral("Clear"));
    m_clear->setToolTip(m_clear->text());
    m_save->setText(m_editing ? QStringLiteral("Update") : QStringLiteral("Save"));
    m_save->setToolTip(m_save->text());
    m_supplierButton->setVisible(m_editing);
    m_nonStockSwitch->setEnabled(m_productId.isNull());
}

void ProductPage::showPicture() {
    const QPixmap pixmap(m_picture);
    if (m_picture.isEmpty() || pixmap.isNull()) {
        m_pictureBox->setPixmap(QPixmap());
        m_pictureBox->setText(QStringLiteral("No image"));
    } else {
        m_pictureBox->setPixmap(
            pixmap.scaled(100, 100, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
}

void ProductPage::showAddProductPopup(const DbRow& row, bool editing) {
    if (row.size() == 0)
        return;
    m_productId = row.value(kProductId);
    const bool nonStock = row.value(QStringLiteral("nonStock")).toLongLong() == 1;
    m_storedNonStock = nonStock;
    m_name->setText(textOf(row, QStringLiteral("productName")));
    m_unit = textOf(row, QStringLiteral("uom"));
    QVariant shownUnit = QStringLiteral("Number");
    for (const QString& unit : unitsOfMeasure())
        if (unit.compare(m_unit, Qt::CaseInsensitive) == 0)
            shownUnit = unit;
    m_uom->setSelectedValue(shownUnit);
    m_description->setText(textOf(row, QStringLiteral("description")));
    m_hsn->setText(textOf(row, QStringLiteral("HSNCode")));
    m_barcode->setText(textOf(row, QStringLiteral("barCodeNumber")));
    m_category->setSelectedValue(row.value(QStringLiteral("categoryId")));
    reloadBrands();
    m_brand->setSelectedValue(row.value(QStringLiteral("brandId")));

    m_taxMode = textOf(row, QStringLiteral("taxMode")) == QLatin1String("inclusive")
                    ? QStringLiteral("inclusive")
                    : QStringLiteral("exclusive");
    m_activeSwitch->setChecked(storedOr(row.value(QStringLiteral("activeOrNot")),
                                        QStringLiteral("Y")) == QLatin1String("Y"));
    m_tax->setSelectedValue(row.value(QStringLiteral("taxId")));
    m_discount->setSelectedValue(row.value(QStringLiteral("discountId")));
    m_location = storedOr(row.value(QStringLiteral("location")), QStringLiteral("shop"));
    m_supplier->setSelectedValue(row.value(QStringLiteral("supplierId")));

    setNonStock(nonStock);
    if (nonStock) {
        m_purchase->setText(QStringLiteral("0.00"));
        m_mrp->setText(QStringLiteral("0.00"));
        m_currentStock = QStringLiteral("0");
    } else {
        m_purchase->setText(money(row.value(QStringLiteral("purchasePrice"))));
        m_mrp->setText(money(row.value(QStringLiteral("mrp"))));
        m_currentStock = storedOr(row.value(QStringLiteral("currentStock")), QStringLiteral("0"));
        m_maxStock->setText(storedOr(row.value(QStringLiteral("maximumStock")), "0"));
        m_minStock->setText(storedOr(row.value(QStringLiteral("minimumStock")), "0"));
        m_reorder->setText(storedOr(row.value(QStringLiteral("reorderLevel")), "0"));
    }
    m_selling->setText(money(row.value(QStringLiteral("sellingPrice"))));

    const QString now = DBHelper::nowText();
    m_entryBy = textOf(row, QStringLiteral("entryBy"));
    m_editedBy = textOf(row, QStringLiteral("editedBy"));
    m_entryDate = storedOr(row.value(QStringLiteral("entryDate")), now);
    m_editedDate = storedOr(row.value(QStringLiteral("editedDate")), now);
    m_status = storedOr(row.value(QStringLiteral("status")), QStringLiteral("Active"));
    const QString image = textOf(row, QStringLiteral("productImage"));
    m_picture = !image.isEmpty() && QFileInfo::exists(image) ? image : QString();
    showPicture();
    if (editing)
        m_editing = true;
    refreshCaptions();
}

void ProductPage::_clearForm() {
    m_showErrors = false;
    for (StandardTextField* field : {m_name, m_hsn, m_barcode, m_description, m_purchase, m_mrp,
                                     m_selling, m_maxStock, m_minStock, m_reorder}) {
        field->setText(QString());
        field->setErrorFlag(false);
    }
    for (StandardDropdown* field : {m_category, m_uom, m_tax, m_discount, m_supplier}) {
        field->setSelectedValue(QVariant());
        field->setErrorFlag(false);
    }
    m_brand->setErrorFlag(false);
    m_unit.clear();
    m_entryBy.clear();
    m_editedBy.clear();
    m_status.clear();
    m_entryDate = m_editedDate = DBHelper::nowText();
    m_storedNonStock = QVariant();
    m_taxMode = QStringLiteral("exclusive");
    m_location = QStringLiteral("shop");
    m_activeSwitch->setChecked(true);
    m_activeSwitch->setText(QStringLiteral("Active"));
    m_productId = QVariant();
    m_picture.clear();
    showPicture();
    m_editing = false;
    setNonStock(false);
    m_currentStock = QStringLiteral("0");
    reloadBrands();
    refreshCaptions();
    QTimer::singleShot(50, m_name, [name = m_name] { name->setFocus(); });
}

bool ProductPage::checkRequired() {
    bool complete = true;
    for (StandardTextField* field : {m_name, m_hsn, m_barcode, m_purchase, m_mrp, m_selling,
                                     m_maxStock, m_minStock, m_reorder}) {
        const bool missing = field->text().trimmed().isEmpty();
        field->setErrorFlag(m_showErrors && missing);
        complete = complete && !missing;
    }
    for (StandardDropdown* field : {m_category, m_brand, m_uom, m_tax, m_discount, m_supplier}) {
        const bool missing = field->selectedValue().isNull();
        field->setErrorFlag(m_showErrors && missing);
        complete = complete && !missing;
    }
    return complete;
}

void ProductPage::_onSavePressed() {
    m_showErrors = true;
    if (!checkRequired()) {
        m_messages->showMessage(QStringLiteral("Please fill all required fields"), 4000,
                                MessageBar::Tone::Error);
        return;
    }
    m_showErrors = false;
    _saveProducts();
}

void ProductPage::_saveProducts() {
    // Stock records carry the signed-in user, not whoever happens to be first in the table.
    const QString user = m_userName;
    const bool nonStock = m_nonStockSwitch->isChecked();
    if (!m_storedNonStock.isNull()) {
        if (m_storedNonStock.toBool() && !nonStock) {
            m_messages->showMessage(
                QStringLiteral("Non-Stock products cannot be converted to Stock"), 2000,
                MessageBar::Tone::Error);
            return;
        }
        if (!m_storedNonStock.toBool() && nonStock) {
            m_messages->showMessage(
                QStringLiteral("Stock products cannot be converted to Non-Stock"), 2000,
                MessageBar::Tone::Error);
            return;
        }
    }
    if (m_name->text().trimmed().isEmpty() && m_category->selectedValue().isNull() &&
        m_unit.trimmed().isEmpty()) {
        MessageDialog::showMessage(this, QStringLiteral("Empty Fields"),
                                   QStringLiteral("Please fill the fields before saving."));
        return;
    }

    ProductFields product;
    product.productName = m_name->text().trimmed();
    const auto categoryId = wholeNumber(m_category->selectedValue());
    const auto brandId = wholeNumber(m_brand->selectedValue());
    product.categoryId = categoryId ? QVariant(*categoryId) : QVariant();
    product.brandId = brandId ? QVariant(*brandId) : QVariant();
    product.location = m_location;
    product.uom = m_unit.trimmed();
    product.taxMode = m_taxMode;
    product.nonStock = nonStock ? 1 : 0;
    product.description = m_description->text().trimmed();
    product.HSNCode = m_hsn->text().trimmed();
    product.barCodeNumber = m_barcode->text().trimmed();
    product.productImage = m_picture.isEmpty() ? QVariant() : QVariant(m_picture);
    product.activeOrNot = m_active;
    product.taxId = m_tax->selectedValue().toString().trimmed();
    product.discountId = m_discount->selectedValue().toString().trimmed();

    ProductOperations products(m_db);
    const bool isNew = m_productId.isNull();
    qint64 id = 0;
    if (isNew) {
        id = products.insertProduct(product);
    } else {
        id = m_productId.toLongLong();
        products.updateProduct(id, product);
    }
    if (id <= 0)
        return;

    QString link;
    if (const auto supplierId = wholeNumber(m_supplier->selectedValue())) {
        const double purchase = nonStock ? 0.0 : decimalOrZero(m_purchase->text());
        const double mrp = nonStock ? 0.0 : decimalOrZero(m_mrp->text());
        const double selling = decimalOrZero(m_selling->text());
        ProductSupplierOperations links(m_db);
        auto findLink = [&] {
            for (const DbRow& row : links.getAllProductSuppliers())
                if (row.value(kProductId).toLongLong() == id &&
                    row.value(QStringLiteral("supplierId")).toLongLong() == *supplierId)
                    return row.value(kLinkId).toString();
            return QString();
        };
        link = findLink();
        if (!link.isEmpty()) {
            links.updateProductSupplier(link, id, *supplierId, purchase, mrp, selling);
        } else {
            links.insertProductSupplier(id, *supplierId, purchase, mrp, selling);
            link = findLink();
        }
    }
    if (link.isEmpty())
        return;

    InventoryFields stock;
    stock.productId = id;
    stock.productSupplierId = link;
    stock.maximumStock = nonStock ? QStringLiteral("0") : m_maxStock->text();
    stock.minimumStock = nonStock ? QStringLiteral("0") : m_minStock->text();
    stock.reorderLevel = nonStock ? QStringLiteral("0") : m_reorder->text();
    stock.currentStock = nonStock ? 0.0 : decimalOrZero(m_currentStock);
    stock.status = m_status.trimmed();
    const QString now = DBHelper::nowText();
    InventoryOperations inventory(m_db);
    std::optional<DbRow> existing;
    for (const DbRow& row : inventory.getAllInventory())
        if (row.value(kLinkId).toString() == link) {
            existing = row;
            break;
        }
    if (existing) {
        const QVariant storedEntryBy = existing->value(QStringLiteral("entryBy"));
        stock.entryBy = storedEntryBy.isNull() ? QVariant(user) : storedEntryBy;
        stock.entryDate = m_entryDate.trimmed();
        stock.editedBy = user;
        stock.editedDate = now;
        inventory.updateInventory(existing->value(QStringLiteral("inventoryId")).toLongLong(),
                                  stock);
    } else {
        stock.entryBy = user;
        stock.entryDate = now;
        stock.editedBy = user;
        stock.editedDate = now;
        inventory.insertInventory(stock);
    }

    m_messages->showMessage(isNew ? QStringLiteral("Product added successfully")
                                  : QStringLiteral("Product updated successfully"),
                            2000, MessageBar::Tone::Success);
    m_editing = false;
    refreshProducts();
    _clearForm();
}

void ProductPage::_deleteProduct(int shownRow) {
    const std::optional<DbRow> shown = m_list->rowModel()->rowAt(shownRow);
    if (!shown)
        return;
    const DbRow row = *shown;
    const DbRows& rows = m_list->rowModel()->rows();
    const qint64 id = row.value(kProductId).toLongLong();
    QVariant link = row.value(kLinkId);
    const bool otherLine = std::any_of(rows.begin(), rows.end(), [&](const DbRow& other) {
        return other.value(kProductId).toLongLong() == id && other.value(kLinkId) != link;
    });
    if (link.isNull() || !otherLine)
        link = QVariant();
    ConfirmDeleteDialog::ask(
        this, QStringLiteral("Delete Product"),
        QStringLiteral("Are you sure you want to delete this %1?")
            .arg(textOf(row, QStringLiteral("productName"))),
        [this, id, link](ConfirmDeleteDialog* dialog) {
            ProductOperations products(m_db);
            if (!products.canDeleteProduct(id, link)) {
                dialog->reject();
                m_messages->showMessage(
                    QStringLiteral(
                        "Cannot delete this product it exists in purchase/sales records"),
                    1000, MessageBar::Tone::Error);
                return;
            }
            products.deleteProduct(id, link);
            refreshProducts();
            dialog->accept();
        });
}

void ProductPage::_addSupplierLine() {
    m_supplier->setSelectedValue(QVariant());
    for (StandardTextField* field :
         {m_purchase, m_mrp, m_selling, m_maxStock, m_minStock, m_reorder})
        field->setText(QString());
    m_currentStock = QStringLiteral("0");
    m_supplier->setFocus();
}

void ProductPage::_pickImage() {
    auto* dialog = new QDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setObjectName(QStringLiteral("imageSourceDialog"));
    dialog->setWindowTitle(QStringLiteral("Select Image Source"));
    auto* gallery = makeButton(QStringLiteral("Gallery"), dialog);
    gallery->setObjectName(QStringLiteral("galleryButton"));
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(gallery);
    connect(gallery, &QPushButton::clicked, this, [this, dialog] {
        dialog->accept();
        _pickFromGallery();
    });
    dialog->open();
}

void ProductPage::_pickFromGallery() {
    const QString file = ImagePicker::pickImage(this);
    if (!file.isEmpty())
        _saveImage(file);
}

void ProductPage::_saveImage(const QString& file) {
    const QDir folder(QDir(Folders::documents()).filePath(QStringLiteral("prd_images")));
    const QString target = folder.filePath(QFileInfo(file).fileName());
    QString error;
    if (!QDir().mkpath(folder.path())) {
        error = QStringLiteral("Cannot create folder ") + folder.path();
    } else if (!QFileInfo::exists(target) ||
               QFileInfo(file).canonicalFilePath() != QFileInfo(target).canonicalFilePath()) {
        // Replace a picture of the same name, but never lose the old one to a failed copy.
        QFile source(file);
        const QString staging = target + QStringLiteral(".part");
        QFile::remove(staging);
        if (!source.copy(staging)) {
            error = source.errorString();
        } else {
            QFile::remove(target);
            if (!QFile::rename(staging, target)) {
                error = QStringLiteral("Cannot replace ") + target;
                QFile::remove(staging);
            }
        }
    }
    if (!error.isEmpty()) {
        console(QStringLiteral("Error saving image: ") + error);
        m_messages->showMessage(QStringLiteral("Failed to save image: ") + error);
        return;
    }
    m_picture = target;
    console(QStringLiteral("Image saved to: ") + target);
    showPicture();
}

void ProductPage::openManageDialog(const QString& title,
                                   const std::function<QWidget*(std::function<void()>)>& makeScreen,
                                   const std::function<void()>& reload, const QString& updated) {
    openScreenDialog(
        this, title,
        [&makeScreen](QDialog* dialog) {
            const std::function<void()> close = [dialog] { dialog->accept(); };
            return new ShortcutWrapper(makeScreen(close), {}, close);
        },
        [this, reload, updated](bool accepted) {
            if (!accepted)
                return;
            reload();
            m_messages->showMessage(updated);
        });
}

void ProductPage::_addCategory() {
    openManageDialog(
        QStringLiteral("Category"),
        [this](std::function<void()> close) { return new CategoryPage(m_db, std::move(close)); },
        [this] {
            loadLookups();
            reloadBrands();
        },
        QStringLiteral("Categories updated successfully"));
}

void ProductPage::_addBrand() {
    openManageDialog(
        QStringLiteral("Brand"),
        [this](std::function<void()> close) {
            return new BrandPage(m_db, std::move(close), [this] { reloadBrands(); });
        },
        [this] {
            loadLookups();
            reloadBrands();
        },
        QStringLiteral("Brands updated successfully"));
}

void ProductPage::_addSupplier() {
    openManageDialog(
        QStringLiteral("Supplier"),
        [this](std::function<void()> close) {
            return new SupplierPage(m_db, std::move(close), [this] { loadLookups(); });
        },
        [this] { loadLookups(); }, QStringLiteral("Suppliers updated successfully"));
}

void ProductPage::_close() {
    closeScreen(this, true, m_close);
}

} // namespace orvanta
